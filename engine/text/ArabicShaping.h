// Arabic letters turned into their joined presentation forms, in display order.
//
// For text drawn by something that neither shapes nor reorders (plain glyph-by-glyph
// labels, 3D text): each line comes out as the characters to draw left to right, with
// initial/medial/final/isolated forms and the lam-alef ligatures. The UI text layout
// shapes by itself and must be given logical text, not this.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class ArabicShaping {
public:
    // tashkeel: keep the diacritics (harakat); hinduNumbers: write 0-9 as the
    // Arabic-Indic digits U+0660..U+0669. Lines split at '\n' are reordered one by one.
    static std::string Fix(std::string_view utf8, bool tashkeel = true, bool hinduNumbers = true);

    // True for the harakat and the other Arabic marks dropped when tashkeel is off.
    static bool IsTashkeel(char32_t c);
};

}  // namespace engine
