/*
 * Converts between UTF-8 and UTF-32. Decoding accepts any bytes: broken input becomes U+FFFD, and
 * each char keeps the byte offset where it began. Encoding appends one char at a time and does not
 * check its input.
 */
#include "engine/text/Utf8.h"

namespace engine {

DecodedText DecodeUtf8(std::string_view s) {
    DecodedText out;
    out.chars.reserve(s.size());
    out.offsets.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto start = i;
        const auto b0 = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        if (b0 < 0x80) {
            c = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            // The minimum is the smallest value that needs this length; anything below it is an
            // overlong form.
            c = b0 & 0x1F, extra = 1, minimum = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            c = b0 & 0x0F, extra = 2, minimum = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            c = b0 & 0x07, extra = 3, minimum = 0x10000;
        } else {
            extra = -1;
        }
        ++i;
        bool ok = extra >= 0;
        for (int k = 0; ok && k < extra; ++k, ++i) {
            // The offending byte is not consumed, so it is decoded next on its own: E2 82 41 gives
            // U+FFFD at offset 0 and "A" at offset 2.
            if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
        }
        // Overlong forms and surrogates are as broken as a stray continuation byte.
        if (!ok || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        out.chars.push_back(c);
        out.offsets.push_back(static_cast<std::uint32_t>(start));
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Six bits go into each byte after the first: 0x20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string EncodeUtf8(std::u32string_view chars) {
    std::string out;
    // Only a lower bound, exact for ASCII; the string grows for longer forms.
    out.reserve(chars.size());
    for (char32_t c : chars) AppendUtf8(out, c);
    return out;
}

}  // namespace engine
