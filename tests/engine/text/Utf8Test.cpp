/*
 * Checks UTF-8 decoding of valid and broken bytes, the byte offset kept for each character, and
 * encoding back.
 */
#include <gtest/gtest.h>

#include "engine/text/Utf8.h"

using namespace engine;

TEST(Utf8, BrokenBytesBecomeReplacementCharacters) {
    const struct {
        std::string bytes;
        std::u32string chars;
    } cases[] = {
        {"a\xC3\xA9z", U"aéz"},
        {"\xF0\x9F\x91\xA0", U"\U0001F460"},
        {"\xC3", U"\uFFFD"},              // cut short at the end
        {"\xC3z", U"\uFFFDz"},            // cut short before an ASCII byte
        {"\xC0\xAF", U"\uFFFD"},          // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD"},      // a surrogate
        {"\x80x", U"\uFFFDx"},            // stray continuation byte
        {"\xF4\x90\x80\x80", U"\uFFFD"},  // above U+10FFFF
    };
    for (const auto& c : cases) {
        const auto decoded = DecodeUtf8(c.bytes);
        // Each broken sequence gives one replacement character, not one per byte, and a following
        // ASCII byte survives. PrintToString keeps invalid bytes readable in the failure message.
        EXPECT_EQ(decoded.chars, c.chars) << testing::PrintToString(c.bytes);
        EXPECT_EQ(decoded.offsets.size(), decoded.chars.size());
    }
}

TEST(Utf8, OffsetsAndRoundTrip) {
    const std::string text = "aé中\U0001F460";
    const auto decoded = DecodeUtf8(text);
    // The characters take 1, 2, 3 and 4 bytes, so they start at 0, 1, 3 and 6.
    EXPECT_EQ(decoded.offsets, (std::vector<std::uint32_t>{0, 1, 3, 6}));
    EXPECT_EQ(EncodeUtf8(decoded.chars), text);
}
