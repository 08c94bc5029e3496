// Texture2D on the CPU: pixel formats, PNG and JPEG files, resizing and the quality limit.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/QualitySettings.h"
#include "engine/render/Texture2D.h"

#include "support/StbImage.h"

namespace {

using namespace engine;

// Half has no exact 8-bit value, as 0.5 x 255 = 127.5, so checks on stored alpha allow one step.
const Color kHalfRed{1, 0, 0, 0.5f};

TEST(TextureTest, EachFormatKeepsWhatItCanStore) {
    struct Case {
        TextureFormat format;
        Color expected;
    };
    const Case cases[] = {{TextureFormat::RGBA32, kHalfRed},
                          {TextureFormat::RGB24, {1, 0, 0, 1}},
                          {TextureFormat::Alpha8, {1, 1, 1, 0.5f}}};
    for (const Case& c : cases) {
        Texture2D t(4, 4, c.format);
        t.SetPixel(1, 2, kHalfRed);
        const Color got = t.GetPixel(1, 2);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.expected[i], 1.0f / 255) << i;
        // The 16 pixels take 64, 48 and 16 bytes at four, three and one channels, with no padding
        // between rows.
        EXPECT_EQ(t.GetRawTextureData().size(), 16u * t.channels());
    }
}

TEST(TextureTest, BlocksOutsideTheTextureOrOfTheWrongLengthAreRefused) {
    Texture2D t(4, 4);
    // Columns 2 to 4 are asked for, but the last one is 3. The next two calls bring 3 colours for
    // 4 pixels and 15 for 16.
    EXPECT_THROW(t.GetPixels(2, 2, 3, 1), std::out_of_range);
    EXPECT_THROW(t.SetPixels(0, 0, 2, 2, std::vector<Color>(3)), std::out_of_range);
    EXPECT_THROW(t.SetPixels(std::vector<Color>(15)), std::out_of_range);
    t.SetPixels(1, 1, 2, 1, std::vector<Color>{Colors::red, Colors::green});
    EXPECT_EQ(t.GetPixels(1, 1, 2, 1), (std::vector<Color>{Colors::red, Colors::green}));
    t.SetPixel(-1, 9, Colors::blue);  // ignored, not wrapped into the picture
    // Clamping (-1, 9) to the edges would have put the blue here, at (0, 3). The pixel must still
    // be clear, as in a new texture.
    EXPECT_EQ(t.GetPixel(0, 3), Colors::clear);
}

TEST(TextureTest, PngRoundTripKeepsPixelsAndPutsRowZeroAtTheBottomOfThePicture) {
    Texture2D t(3, 2);
    const std::vector<Color> pixels = {Colors::red,   Colors::green, Colors::blue,
                                       Colors::white, kHalfRed,      Colors::clear};
    t.SetPixels(pixels);
    const std::vector<std::uint8_t> png = t.EncodeToPNG();

    int w = 0, h = 0, n = 0;
    // The final 4 asks stb for four channels whatever the file holds, so each pixel takes 4 bytes
    // and a row of three takes 12.
    stbi_uc* raw = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    // The file's first row is our top row (white first), its second our bottom (red first).
    EXPECT_EQ(std::vector<int>(raw, raw + 4), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(std::vector<int>(raw + 12, raw + 16), (std::vector<int>{255, 0, 0, 255}));
    stbi_image_free(raw);

    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(png));
    EXPECT_EQ(back.format(), TextureFormat::RGBA32);
    // Compared with the stored 8-bit pixels and not with the colours given, because half alpha is
    // already rounded in the texture.
    EXPECT_EQ(back.GetPixels32(), t.GetPixels32());
}

TEST(TextureTest, PicturesWithoutAlphaLoadAsRgbAndJpegDecodes) {
    std::vector<std::uint8_t> jpeg;
    const std::vector<std::uint8_t> orange(8 * 8 * 3, 0);
    std::vector<std::uint8_t> rgb = orange;
    // The buffer starts as 192 zero bytes; each step fills one pixel's three channels.
    for (std::size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 250, rgb[i + 1] = 130, rgb[i + 2] = 20;
    stbi_write_jpg_to_func(
        [](void* ctx, void* data, int size) {
            // stb may hand over the file in several pieces, so each is appended. A C callback
            // cannot capture, so the vector arrives through the context pointer.
            auto* out = static_cast<std::vector<std::uint8_t>*>(ctx);
            out->insert(out->end(), static_cast<std::uint8_t*>(data),
                        static_cast<std::uint8_t*>(data) + size);
        },
        &jpeg, 8, 8, 3, rgb.data(), 95);
    Texture2D t(1, 1);
    ASSERT_TRUE(t.LoadImage(jpeg));
    EXPECT_EQ(t.format(), TextureFormat::RGB24);
    EXPECT_EQ(t.width(), 8);
    const Color32 c = Color32::FromColor(t.GetPixel(4, 4));
    // JPEG is lossy even for a single flat colour, hence the margin of 4 steps.
    EXPECT_NEAR(c.r, 250, 4);
    EXPECT_NEAR(c.g, 130, 4);
    EXPECT_NEAR(c.b, 20, 4);
}

TEST(TextureTest, BytesThatAreNoPictureLeaveTheTextureAsItWas) {
    Texture2D t(2, 2);
    t.SetPixel(0, 0, Colors::red);
    // Begins with the first four bytes of a PNG signature and then departs from it, so a look at
    // the start alone would not refuse it.
    const std::vector<std::uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_FALSE(t.LoadImage(junk));
    EXPECT_FALSE(t.LoadImage({}));
    EXPECT_EQ(t.width(), 2);
    EXPECT_EQ(t.GetPixel(0, 0), Colors::red);
}

TEST(TextureTest, ResizeScalesThePictureBilinearly) {
    // Left half red, right half blue.
    Texture2D t(8, 4, TextureFormat::RGB24);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) t.SetPixel(x, y, x < 4 ? Colors::red : Colors::blue);
    // Each new pixel covers four old columns, all from one half, so no red and blue mix yet.
    ASSERT_TRUE(t.Resize(2, 1));
    EXPECT_EQ(t.GetPixel(0, 0), Colors::red);
    EXPECT_EQ(t.GetPixel(1, 0), Colors::blue);
    ASSERT_TRUE(t.Resize(4, 1));  // up again: the middle mixes
    EXPECT_EQ(t.GetPixel(0, 0), Colors::red);
    // With pixel centres at halves, the new pixel 1 lies at 1.5 / 2 - 0.5 = 0.25 between the two
    // old ones, which gives 0.75 red and 0.25 blue. The limits below leave room for rounding.
    const Color mid = t.GetPixel(1, 0);
    EXPECT_GT(mid.r, 0.5f);
    EXPECT_GT(mid.b, 0.1f);
    EXPECT_FALSE(t.Resize(0, 5));
    EXPECT_EQ(t.width(), 4);
}

TEST(TextureTest, MasterTextureLimitHalvesTheUploadedSizePerStep) {
    Texture2D t(256, 100);
    struct Case {
        int limit, width, height;
    };
    // Each step halves both sides, and neither goes below 1: at limit 8, 256 comes down to exactly
    // 1 while 100 would reach 0 and is held at 1.
    for (const Case c : {Case{0, 256, 100}, Case{1, 128, 50}, Case{2, 64, 25}, Case{8, 1, 1}}) {
        QualitySettings::SetMasterTextureLimit(c.limit);
        EXPECT_EQ(t.uploadWidth(), c.width) << c.limit;
        EXPECT_EQ(t.uploadHeight(), c.height) << c.limit;
        EXPECT_EQ(t.width(), 256);  // the CPU picture keeps its size
    }
    // The limit is global, so it goes back to 0 or later tests would upload smaller textures.
    QualitySettings::SetMasterTextureLimit(0);
}

TEST(TextureTest, BilinearSampleWrapsPerMode) {
    Texture2D t(2, 1);
    t.SetPixels(std::vector<Color>{Colors::black, Colors::white});
    t.SetWrapMode(TextureWrapMode::Clamp);
    EXPECT_EQ(t.GetPixelBilinear(1.2f, 0.5f), Colors::white);
    t.SetWrapMode(TextureWrapMode::Repeat);
    // The two texel centres lie at 0.25 and 0.75. At 1.0 the sample is halfway between the white
    // one and the black one repeated at 1.25, hence 0.5; at 0.25 it hits the black centre exactly.
    EXPECT_NEAR(t.GetPixelBilinear(1.0f, 0.5f).r, 0.5f,
                1e-4f);  // between white and the wrapped black
    EXPECT_EQ(t.GetPixelBilinear(0.25f, 0.5f), Colors::black);
}

}  // namespace
