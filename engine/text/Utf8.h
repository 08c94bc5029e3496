// UTF-8 decoding and encoding for the text module.
//
// Decoding never fails: a malformed byte becomes U+FFFD, so a broken string from a file
// still lays out (with a replacement mark) instead of vanishing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct DecodedText {
    std::u32string chars;
    std::vector<std::uint32_t> offsets;  // byte offset in the source of each char
};

DecodedText DecodeUtf8(std::string_view utf8);
void AppendUtf8(std::string& out, char32_t c);
std::string EncodeUtf8(std::u32string_view chars);

}  // namespace engine
