// The picture codecs: every shipped picture decodes to the pixels stb_image (the decoder
// the game used before) gives, each PNG colour type included; pictures past the size
// limit are refused before their pixels are allocated; encoded files read back whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"

#include "support/StbImage.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the old decoder made of the bytes: stb's pixels, RGBA for pictures with alpha,
// rows turned to run from the bottom.
DecodedImage DecodeWithStb(const std::vector<std::uint8_t>& bytes) {
    DecodedImage image;
    int n = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &image.width,
                               &image.height, &n))
        return image;
    image.channels = (n == 2 || n == 4) ? 4 : 3;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()),
                                          &image.width, &image.height, &n, image.channels);
    if (!data) return image;
    const std::size_t stride = static_cast<std::size_t>(image.width) * image.channels;
    for (int y = image.height - 1; y >= 0; --y)
        image.pixels.insert(image.pixels.end(), data + y * stride, data + (y + 1) * stride);
    stbi_image_free(data);
    return image;
}

// The largest difference of one channel between the two decodings; -1 when their sizes
// or channels differ.
int LargestDifference(const DecodedImage& a, const DecodedImage& b) {
    if (a.width != b.width || a.height != b.height || a.channels != b.channels ||
        a.pixels.size() != b.pixels.size())
        return -1;
    int largest = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        largest = std::max(largest, std::abs(a.pixels[i] - b.pixels[i]));
    return largest;
}

TEST(ImageCodec, EveryShippedPictureDecodesAsBefore) {
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(HEELCRAFT_ASSETS_DIR)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        if (ext != ".png" && ext != ".jpg" && ext != ".jpeg") continue;
        const std::vector<std::uint8_t> bytes = ReadBytes(entry.path());
        DecodedImage now;
        std::string problem;
        ASSERT_TRUE(DecodeImage(bytes, now, problem)) << entry.path() << ": " << problem;
        // PNG is lossless, so the pixels are the same to the bit; JPEG decoders may round
        // their transforms differently.
        const int allowed = ext == ".png" ? 0 : 8;
        const int difference = LargestDifference(now, DecodeWithStb(bytes));
        EXPECT_GE(difference, 0) << entry.path() << ": another size or channel count";
        EXPECT_LE(difference, allowed) << entry.path();
        ++pictures;
    }
    EXPECT_GT(pictures, 100) << "the assets hold the shipped pictures";
}

// Pictures of every channel count the stb writer makes (grey, grey + alpha, RGB, RGBA).
TEST(ImageCodec, EachKindOfPngDecodesAsBefore) {
    for (int n = 1; n <= 4; ++n) {
        const int w = 7, h = 5;
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * n);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint8_t>(i * 37 + 11);
        std::vector<std::uint8_t> png;
        stbi_write_png_to_func(
            [](void* ctx, void* data, int size) {
                auto* out = static_cast<std::vector<std::uint8_t>*>(ctx);
                out->insert(out->end(), static_cast<std::uint8_t*>(data),
                            static_cast<std::uint8_t*>(data) + size);
            },
            &png, w, h, n, pixels.data(), w * n);
        DecodedImage now;
        std::string problem;
        ASSERT_TRUE(DecodeImage(png, now, problem)) << n << " channels: " << problem;
        EXPECT_EQ(LargestDifference(now, DecodeWithStb(png)), 0) << n << " channels";
    }
}

// A PNG header alone: the signature and an IHDR chunk (with its checksum) of a size.
std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height) {
    Texture2D t(1, 1);
    std::vector<std::uint8_t> png = t.EncodeToPNG();
    // Keep the signature and IHDR, then put the size in and fix the checksum.
    png.resize(8 + 8 + 13 + 4);
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    put(16, width);
    put(20, height);
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 12; i < 29; ++i) {
        crc ^= png[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    put(29, ~crc);
    return png;
}

TEST(ImageCodec, PicturesPastTheSizeLimitAreRefusedBeforeDecoding) {
    struct Case {
        std::uint32_t width, height;
        const char* problem;
    };
    const char* kTooLarge = "MB a picture may take";
    // 4096 × 4096 RGBA is exactly the limit (this header has no pixels after it); one row
    // more is past it; a size whose product wraps libspng refuses by itself.
    for (const Case c : {Case{4096, 4096, "PNG: "}, Case{4096, 4097, kTooLarge},
                         Case{1, 0x7fffffff, kTooLarge}, Case{0x7fffffff, 0x7fffffff, "PNG: "}}) {
        DecodedImage out;
        std::string problem;
        EXPECT_FALSE(DecodeImage(PngHeader(c.width, c.height), out, problem));
        EXPECT_NE(problem.find(c.problem), std::string::npos)
            << c.width << " × " << c.height << ": " << problem;
        if (c.problem != kTooLarge) {
            EXPECT_EQ(problem.find(kTooLarge), std::string::npos) << problem;
        }
        EXPECT_TRUE(out.pixels.empty());
    }
}

TEST(ImageCodec, EncodedPicturesOfEveryFormatReadBackWhole) {
    for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24}) {
        Texture2D t(33, 17, format);
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x)
                t.SetPixel(x, y, Color(x / 33.0f, y / 17.0f, 0.25f, (x + y) / 50.0f));
        const std::vector<std::uint8_t> png = t.EncodeToPNG();
        Texture2D back(1, 1);
        ASSERT_TRUE(back.LoadImage(png));
        EXPECT_EQ(back.format(), format);
        EXPECT_EQ(back.GetRawTextureData(), t.GetRawTextureData());
        // Others read the file the same way.
        EXPECT_EQ(
            LargestDifference(DecodeWithStb(png), DecodedImage{t.width(), t.height(), t.channels(),
                                                               t.GetRawTextureData()}),
            0);
    }
}

}  // namespace
