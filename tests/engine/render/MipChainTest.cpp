// The CPU-made mip levels the renderer uploads instead of asking GL to generate them.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/MipChain.h"
#include "engine/render/PixelResize.h"

namespace {

using engine::HalveMipLevel;
using engine::MipLevelsBelow;

// Checks HalveMipLevel and MipLevelsBelow on small made-up pictures: the size a level shrinks to,
// how four pixels become one, agreement with the box filter of ResizePixels, and the refusal of
// bad input. The tests share no state; each builds its own pixels and calls the functions
// directly. Where a mean may fall between two byte values, a tolerance of 1 accepts either
// rounding.
TEST(MipChain, EachSideHalvesDownToOne) {
    struct Case {
        int width, height, halfWidth, halfHeight, levels;
    };
    // An odd side rounds down and a side of 1 stays 1. 5x3 goes to 2x1 and then 1x1, so two levels
    // lie below it; 1x1 has none, though halving it still returns a 1x1 level.
    for (const Case c : {Case{4, 4, 2, 2, 2}, Case{512, 256, 256, 128, 9}, Case{5, 3, 2, 1, 2},
                         Case{1, 7, 1, 3, 2}, Case{1, 1, 1, 1, 0}}) {
        const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.width) * c.height * 3,
                                               90);
        const auto level = HalveMipLevel(pixels, c.width, c.height, 3);
        EXPECT_EQ(level.width, c.halfWidth) << c.width << "x" << c.height;
        EXPECT_EQ(level.height, c.halfHeight) << c.width << "x" << c.height;
        EXPECT_EQ(level.pixels, std::vector<std::uint8_t>(level.pixels.size(), 90));
        EXPECT_EQ(MipLevelsBelow(c.width, c.height), c.levels);
    }
}

TEST(MipChain, APixelAveragesTheFourItCoversChannelByChannel) {
    // 2 x 2 RGBA: alpha is averaged like colour, so a half-transparent edge stays as GL has it.
    const std::vector<std::uint8_t> pixels = {255, 0, 0, 255, 0, 0, 0, 0,  //
                                              255, 0, 0, 255, 0, 0, 0, 0};
    const auto level = HalveMipLevel(pixels, 2, 2, 4);
    ASSERT_EQ(level.pixels.size(), 4u);
    // Red is (255 + 0 + 255 + 0) / 4 = 127.5, so both 127 and 128 pass.
    EXPECT_NEAR(level.pixels[0], 128, 1);
    EXPECT_EQ(level.pixels[1], 0);
    EXPECT_NEAR(level.pixels[3], 128, 1);
}

TEST(MipChain, EvenSidesHalveAsTheGeneralResizerDoes) {
    // Even sides take a shortcut; it must give the means the resizer gives for any size.
    struct Case {
        int width, height, channels;
    };
    // A side of 1 cannot halve, so 16x1 and 1x10 average pairs instead of fours.
    for (const Case c : {Case{8, 6, 4}, Case{16, 1, 3}, Case{1, 10, 4}, Case{6, 2, 3}}) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.width) * c.height * c.channels);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint8_t>((i * 97 + i / 7 * 31) % 256);
        const auto level = HalveMipLevel(pixels, c.width, c.height, c.channels);
        engine::MipLevel wanted;
        wanted.width = level.width, wanted.height = level.height;
        wanted.pixels.resize(level.pixels.size());
        engine::ResizePixels(pixels.data(), c.width, c.height, wanted.pixels.data(), wanted.width,
                             wanted.height, c.channels, -1, engine::ResizeFilter::Box);
        ASSERT_EQ(level.pixels.size(), wanted.pixels.size());
        for (std::size_t i = 0; i < wanted.pixels.size(); ++i)
            ASSERT_NEAR(level.pixels[i], wanted.pixels[i], 1)
                << c.width << "x" << c.height << " byte " << i;
    }
}

TEST(MipChain, PixelsThatDoNotMatchTheSizeAreRefused) {
    const std::vector<std::uint8_t> pixels(10, 0);
    // 2 x 2 pixels of 3 channels need 12 bytes, not 10. The next call has a side of 0.
    EXPECT_THROW(HalveMipLevel(pixels, 2, 2, 3), std::invalid_argument);
    EXPECT_THROW(HalveMipLevel(pixels, 0, 2, 3), std::invalid_argument);
}

}  // namespace
