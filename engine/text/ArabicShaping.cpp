#include "engine/text/ArabicShaping.h"

#include <fribidi.h>

#include <algorithm>
#include <vector>

#include "engine/text/Utf8.h"

namespace engine {

bool ArabicShaping::IsTashkeel(char32_t c) {
    return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) ||
           (c >= 0x06E7 && c <= 0x06E8) || (c >= 0x06EA && c <= 0x06ED);
}

namespace {

bool IsAlef(char32_t c) { return c == 0x0622 || c == 0x0623 || c == 0x0625 || c == 0x0627; }

// FriBidi joins lam and alef only when they touch, but a vowel on the lam (لَا) sits
// between them. Moving the lam's marks behind the alef lets the ligature form; they
// then ride on the ligature, which is where the font's own shaping puts them too.
void MoveLamMarksPastAlef(std::u32string& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != 0x0644) continue;
        std::size_t alef = i + 1;
        while (alef < line.size() && ArabicShaping::IsTashkeel(line[alef])) ++alef;
        if (alef == i + 1 || alef == line.size() || !IsAlef(line[alef])) continue;
        std::rotate(line.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                    line.begin() + static_cast<std::ptrdiff_t>(alef),
                    line.begin() + static_cast<std::ptrdiff_t>(alef) + 1);
        i = alef;
    }
}

std::u32string FixLine(std::u32string line) {
    MoveLamMarksPastAlef(line);
    auto n = static_cast<FriBidiStrIndex>(line.size());
    if (n == 0) return line;
    std::vector<FriBidiChar> str(line.begin(), line.end());
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiLevel> levels(n);
    std::vector<FriBidiArabicProp> joining(n);
    fribidi_get_bidi_types(str.data(), n, types.data());
    fribidi_get_bracket_types(str.data(), n, types.data(), brackets.data());
    FriBidiParType base = FRIBIDI_PAR_ON;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base,
                                             levels.data()))
        return line;
    fribidi_get_joining_types(str.data(), n, joining.data());
    fribidi_join_arabic(types.data(), n, levels.data(), joining.data());
    const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
    fribidi_shape(flags, levels.data(), n, joining.data(), str.data());
    // A ligature leaves a zero-width no-break space where its alef was. Dropped before
    // reordering, so the alef's marks follow the ligature as marks follow their letter.
    FriBidiStrIndex kept = 0;
    for (FriBidiStrIndex i = 0; i < n; ++i) {
        if (str[i] == 0xFEFF) continue;
        str[kept] = str[i], types[kept] = types[i], levels[kept] = levels[i];
        ++kept;
    }
    n = kept;
    if (!fribidi_reorder_line(flags, types.data(), n, 0, base, levels.data(), str.data(), nullptr))
        return line;
    return std::u32string(str.begin(), str.begin() + n);
}

}  // namespace

std::string ArabicShaping::Fix(std::string_view utf8, bool tashkeel, bool hinduNumbers) {
    const auto decoded = DecodeUtf8(utf8);
    std::u32string result;
    std::u32string line;
    auto flush = [&] {
        result += FixLine(std::move(line));
        line.clear();
    };
    for (char32_t c : decoded.chars) {
        if (c == U'\n') {
            flush();
            result += c;
            continue;
        }
        if (!tashkeel && IsTashkeel(c)) continue;
        if (hinduNumbers && c >= U'0' && c <= U'9') c = 0x0660 + (c - U'0');
        line += c;
    }
    flush();
    return EncodeUtf8(result);
}

}  // namespace engine
