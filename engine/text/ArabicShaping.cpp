#include "engine/text/ArabicShaping.h"

#include <fribidi.h>

#include <vector>

#include "engine/text/Utf8.h"

namespace engine {

bool ArabicShaping::IsTashkeel(char32_t c) {
    return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) ||
           (c >= 0x06E7 && c <= 0x06E8) || (c >= 0x06EA && c <= 0x06ED);
}

namespace {

std::u32string FixLine(std::u32string line) {
    const auto n = static_cast<FriBidiStrIndex>(line.size());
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
    if (!fribidi_reorder_line(flags, types.data(), n, 0, base, levels.data(), str.data(), nullptr))
        return line;
    std::u32string out;
    out.reserve(line.size());
    // A ligature leaves a zero-width no-break space where its second letter was.
    for (FriBidiChar c : str)
        if (c != 0xFEFF) out += static_cast<char32_t>(c);
    return out;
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
