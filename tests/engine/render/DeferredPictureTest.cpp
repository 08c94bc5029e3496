// Pictures taken with their pixels deferred: the header gives what the decode will (size,
// channels) and refuses what the decode refuses; the pixels, decoded on first use or
// ahead on a worker, are those of an immediate decode to the bit; the mip chain made
// beside them is the upload's own and is dropped once the pixels change.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <zlib.h>

#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/MipChain.h"
#include "engine/render/Texture2D.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

std::shared_ptr<const std::string> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::make_shared<const std::string>(std::istreambuf_iterator<char>(in),
                                               std::istreambuf_iterator<char>());
}

std::span<const std::uint8_t> Span(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A picture with some detail in every channel.
std::string Picture(int width, int height, TextureFormat format) {
    Texture2D t(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            t.SetPixel(x, y,
                       Color(x / float(width), y / float(height), ((x * 7 + y * 3) % 11) / 10.0f,
                             ((x + y) % 5) / 4.0f));
    const auto png = t.EncodeToPNG();
    return {png.begin(), png.end()};
}

// Where the first chunk of a type starts (its length field).
std::size_t ChunkAt(const std::string& png, const char* type) { return png.find(type) - 4; }

std::uint32_t Read32(const std::string& s, std::size_t at) {
    return std::uint32_t{std::uint8_t(s[at])} << 24 | std::uint32_t{std::uint8_t(s[at + 1])} << 16 |
           std::uint32_t{std::uint8_t(s[at + 2])} << 8 | std::uint8_t(s[at + 3]);
}

void Put32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

TEST(DeferredPicture, EveryShippedPictureDefersToThePixelsOfAnImmediateDecode) {
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(HEELCRAFT_ASSETS_DIR)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        if (ext != ".png" && ext != ".jpg" && ext != ".jpeg") continue;
        const auto bytes = ReadBytes(entry.path());
        Texture2D now(1, 1), later(1, 1), ahead(1, 1);
        ASSERT_TRUE(now.LoadImage(Span(*bytes))) << entry.path();
        ASSERT_TRUE(later.LoadImageDeferred(bytes)) << entry.path();
        ASSERT_TRUE(ahead.LoadImageDeferred(bytes)) << entry.path();
        EXPECT_TRUE(later.pixelsDeferred());
        // Size and format are known before any pixel is decoded.
        EXPECT_EQ(later.width(), now.width()) << entry.path();
        EXPECT_EQ(later.height(), now.height()) << entry.path();
        EXPECT_EQ(later.format(), now.format()) << entry.path();
        ahead.DecodeAhead();
        EXPECT_EQ(later.GetRawTextureData(), now.GetRawTextureData()) << entry.path();
        EXPECT_EQ(ahead.GetRawTextureData(), now.GetRawTextureData()) << entry.path();
        EXPECT_FALSE(later.pixelsDeferred());
        ++pictures;
    }
    EXPECT_GT(pictures, 100) << "the assets hold the shipped pictures";
}

// Each way a file can be cut or damaged outside its compressed stream: the header refuses
// it exactly when the decode does, so a deferred picture never turns out broken later.
TEST(DeferredPicture, TheHeaderRefusesWhatTheDecodeRefuses) {
    const std::string png = Picture(40, 30, TextureFormat::RGBA32);
    const std::size_t idat = ChunkAt(png, "IDAT"), iend = ChunkAt(png, "IEND");
    struct Case {
        const char* what;
        std::string bytes;
        bool accepted;
    };
    std::string flipped = png;
    flipped[idat + 8 + 5] ^= 0x40;  // inside the compressed data: the checksum no longer fits
    std::string badLength = png;
    Put32(badLength, idat, 0x7fffffffu);
    const std::vector<Case> cases = {
        {"whole", png, true},
        {"cut inside the pixel data", png.substr(0, idat + 20), false},
        {"cut inside a chunk's length", png.substr(0, idat + 2), false},
        {"cut before the pixel data", png.substr(0, idat), false},
        // The decoder stops at the pixel data's end.
        {"cut inside the end chunk", png.substr(0, iend + 6), true},
        {"a byte of the pixel data changed", flipped, false},
        {"a chunk longer than the file", badLength, false},
        {"no bytes but the signature", png.substr(0, 8), false},
    };
    for (const Case& c : cases) {
        ImageHeader header;
        DecodedImage image;
        std::string headerProblem, decodeProblem;
        const bool headerOk = ReadImageHeader(Span(c.bytes), header, headerProblem);
        const bool decodeOk = DecodeImage(Span(c.bytes), image, decodeProblem);
        EXPECT_EQ(decodeOk, c.accepted) << c.what << ": " << decodeProblem;
        EXPECT_EQ(headerOk, c.accepted) << c.what << ": " << headerProblem;
        if (!headerOk) {
            EXPECT_EQ(headerProblem.rfind("PNG: ", 0), 0u) << c.what << ": " << headerProblem;
            Texture2D t(3, 2);
            EXPECT_FALSE(t.LoadImageDeferred(std::make_shared<const std::string>(c.bytes)));
            EXPECT_EQ(t.width(), 3) << c.what << ": a refused picture leaves the texture alone";
        } else {
            EXPECT_EQ(header.width, image.width) << c.what;
            EXPECT_EQ(header.height, image.height) << c.what;
            EXPECT_EQ(header.channels, image.channels) << c.what;
        }
    }
}

// A compressed stream broken inside chunks whose checksums fit is only found by the
// decode: it is logged with the picture's name and leaves transparent black of the
// header's size, never a texture of another size.
TEST(DeferredPicture, AStreamBrokenInsideValidChunksIsLoggedAtDecode) {
    std::string png = Picture(16, 8, TextureFormat::RGBA32);
    const std::size_t idat = ChunkAt(png, "IDAT");
    const std::uint32_t length = Read32(png, idat);
    for (std::size_t i = idat + 8 + 2; i < idat + 8 + length; ++i) png[i] = '\xff';
    Put32(png, idat + 8 + length,
          static_cast<std::uint32_t>(
              crc32(0, reinterpret_cast<const Bytef*>(png.data() + idat + 4), length + 4)));
    for (bool ahead : {false, true}) {
        Texture2D t(1, 1);
        ASSERT_TRUE(t.LoadImageDeferred(std::make_shared<const std::string>(png)));
        t.SetName("Broken");
        LogCapture log;
        if (ahead) t.DecodeAhead();
        const std::vector<std::uint8_t>& pixels = t.GetRawTextureData();
        EXPECT_TRUE(log.Contains("texture 'Broken': PNG: ")) << "ahead " << ahead;
        EXPECT_EQ(pixels, std::vector<std::uint8_t>(16 * 8 * 4, 0)) << "ahead " << ahead;
        EXPECT_EQ(t.TakePreparedMips().size(), 0u);
    }
}

TEST(DeferredPicture, TheChainMadeAheadIsTheUploadsOwnUntilThePixelsChange) {
    const auto png = std::make_shared<const std::string>(Picture(24, 10, TextureFormat::RGB24));
    Texture2D t(1, 1);
    ASSERT_TRUE(t.LoadImageDeferred(png));
    t.DecodeAhead();
    const std::vector<MipLevel> chain = t.TakePreparedMips();
    const std::vector<MipLevel> wanted = MakeMipChain(t.GetRawTextureData(), 24, 10, 3);
    ASSERT_EQ(chain.size(), wanted.size());
    ASSERT_EQ(chain.size(), static_cast<std::size_t>(MipLevelsBelow(24, 10)));
    for (std::size_t i = 0; i < chain.size(); ++i) {
        EXPECT_EQ(chain[i].width, wanted[i].width) << i;
        EXPECT_EQ(chain[i].height, wanted[i].height) << i;
        EXPECT_EQ(chain[i].pixels, wanted[i].pixels) << i;
    }
    EXPECT_TRUE(t.TakePreparedMips().empty()) << "taken once";

    // Written pixels, a new version or a texture without mips leave nothing stale.
    Texture2D written(1, 1), applied(1, 1), flat(1, 1, TextureFormat::RGBA32, false);
    for (Texture2D* x : {&written, &applied, &flat}) {
        ASSERT_TRUE(x->LoadImageDeferred(png));
        x->DecodeAhead();
    }
    written.SetPixel(0, 0, Colors::red);
    applied.GetRawTextureData();
    applied.Apply();
    EXPECT_TRUE(written.TakePreparedMips().empty());
    EXPECT_TRUE(applied.TakePreparedMips().empty());
    EXPECT_TRUE(flat.TakePreparedMips().empty());
    // A copy carries the decoded pixels.
    Texture2D deferred(1, 1);
    ASSERT_TRUE(deferred.LoadImageDeferred(png));
    EXPECT_EQ(Texture2D(deferred).GetRawTextureData(), t.GetRawTextureData());
}

}  // namespace
