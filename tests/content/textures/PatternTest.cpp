// Procedural surfaces: they tile, their normal maps match their relief, and the
// pictures are written the way up the engine reads them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "TestFiles.h"
#include "content/textures/Image.h"
#include "content/textures/MaterialMaps.h"
#include "content/textures/Noise.h"
#include "content/textures/Patterns.h"
#include "content/textures/TextureKind.h"

namespace content::textures {
namespace {

using namespace textures_test;

PatternContext Context(float tile, bool oneColor = false) {
    PatternContext ctx;
    ctx.spanX = ctx.spanY = 62.5f / tile;
    ctx.seed = 7;
    ctx.oneColor = oneColor;
    return ctx;
}

void ExpectSameTexel(const Texel& a, const Texel& b) {
    EXPECT_NEAR(a.height, b.height, 2e-3f);
    EXPECT_NEAR(a.mix, b.mix, 2e-3f);
    EXPECT_NEAR(a.shade, b.shade, 2e-3f);
    EXPECT_NEAR(a.gloss, b.gloss, 2e-3f);
    EXPECT_NEAR(a.alpha, b.alpha, 2e-3f);
    EXPECT_NEAR(a.tilt.x, b.tilt.x, 2e-3f);
    EXPECT_NEAR(a.tilt.y, b.tilt.y, 2e-3f);
}

// One repeat further along either axis is the same surface, for every kind, so a
// texture's opposite edges join without a seam.
TEST(Patterns, EveryKindRepeatsExactlyOverOneTile) {
    for (int k = 0; k < kTextureKindCount; ++k) {
        const auto kind = static_cast<TextureKind>(k);
        SCOPED_TRACE(std::string(KindName(kind)));
        for (float tile : {1.0f, 3.0f}) {
            const PatternContext ctx = Context(tile);
            for (int i = 0; i < 40; ++i) {
                // Points near the edges and inside, off any cell boundary.
                const glm::vec2 uv(Random01(i, 1, 3) * 0.999f + 0.0003f,
                                   Random01(i, 2, 3) * 0.999f + 0.0003f);
                const Texel here = SamplePattern(kind, uv, ctx);
                ExpectSameTexel(here, SamplePattern(kind, uv + glm::vec2(1, 0), ctx));
                ExpectSameTexel(here, SamplePattern(kind, uv - glm::vec2(0, 1), ctx));
            }
        }
    }
}

// A picture drawn half a repeat further on has the edge of the first in its middle: the
// pixels on both sides of the edge, normals included, are the ones found there.
TEST(Patterns, DrawnTilesHaveNoSeamAtTheirEdges) {
    struct Case {
        TextureKind kind;
        float tile;
    };
    const Case cases[] = {{TextureKind::Leather, 1},     {TextureKind::Snake, 2},
                          {TextureKind::Croc, 2},        {TextureKind::Denim, 3},
                          {TextureKind::Lace, 5},        {TextureKind::Wood, 2},
                          {TextureKind::BrushedMetal, 1}};
    constexpr int n = 96;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(KindName(c.kind)));
        const PatternContext ctx = Context(c.tile);
        const SurfaceGrid grid = SampleSurface(c.kind, ctx, n);
        SurfaceGrid shifted = grid;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                shifted.texels[static_cast<std::size_t>(y * n + x)] =
                    SamplePattern(c.kind, {(x + 0.5f) / n + 0.5f, (y + 0.5f) / n + 0.5f}, ctx);
        const Image images[] = {DiffuseImage(grid), NormalImage(grid, BumpOf(c.kind))};
        const Image moved[] = {DiffuseImage(shifted), NormalImage(shifted, BumpOf(c.kind))};
        for (int k = 0; k < 2; ++k) {
            const Image& a = images[k];
            const Image& b = moved[k];
            // A pixel centre exactly on a cell border may round to either cell; a seam
            // would show along the whole edge.
            int compared = 0, differ = 0;
            for (int i = 0; i < n; ++i)
                for (int ch = 0; ch < a.channels; ++ch)
                    // Edge columns and rows of a sit in the middle of b.
                    for (auto [ax, ay, bx, by] :
                         {std::array{0, i, n / 2, (i + n / 2) % n},
                          std::array{n - 1, i, n / 2 - 1, (i + n / 2) % n},
                          std::array{i, 0, (i + n / 2) % n, n / 2},
                          std::array{i, n - 1, (i + n / 2) % n, n / 2 - 1}}) {
                        ++compared;
                        differ += std::abs(int(a.at(ax, ay)[ch]) - int(b.at(bx, by)[ch])) > 2;
                    }
            EXPECT_LE(differ, compared / 50) << (k ? "normal map" : "diffuse");
        }
    }
}

SurfaceGrid GridOf(int size, float (*height)(float u, float v)) {
    SurfaceGrid grid;
    grid.size = size;
    grid.texels.resize(static_cast<std::size_t>(size * size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            grid.texels[static_cast<std::size_t>(y * size + x)].height =
                height((x + 0.5f) / size, (y + 0.5f) / size);
    return grid;
}

TEST(NormalMaps, FlatReliefGivesTheStraightUpNormal) {
    const Image n = NormalImage(GridOf(16, [](float, float) { return 0.25f; }), 5.0f);
    for (int y = 0; y < n.height; ++y)
        for (int x = 0; x < n.width; ++x) {
            EXPECT_EQ(n.at(x, y)[0], 128);
            EXPECT_EQ(n.at(x, y)[1], 128);
            EXPECT_EQ(n.at(x, y)[2], 255);
        }
}

// Normals lean away from rising ground: against u where height grows with u, against
// v (up the picture) where it grows with v; every normal is of unit length.
TEST(NormalMaps, NormalsLeanDownhillAndHaveUnitLength) {
    constexpr float kTwoPi = 6.2831853f;
    const Image alongU =
        NormalImage(GridOf(64, [](float u, float) { return std::sin(kTwoPi * u); }), 40.0f);
    const Image alongV =
        NormalImage(GridOf(64, [](float, float v) { return std::sin(kTwoPi * v); }), 40.0f);
    auto decode = [](const Image& img, int x, int y) {
        const std::uint8_t* p = img.at(x, y);
        return glm::vec3(p[0], p[1], p[2]) / 255.0f * 2.0f - 1.0f;
    };
    // Rising at the start (sin' > 0 near 0), falling at the middle.
    EXPECT_LT(decode(alongU, 2, 10).x, -0.1f);
    EXPECT_GT(decode(alongU, 32, 10).x, 0.1f);
    EXPECT_NEAR(decode(alongU, 2, 10).y, 0.0f, 0.01f);
    EXPECT_LT(decode(alongV, 10, 2).y, -0.1f);
    EXPECT_GT(decode(alongV, 10, 32).y, 0.1f);
    for (const Image* img : {&alongU, &alongV})
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) EXPECT_NEAR(glm::length(decode(*img, x, y)), 1.0f, 0.02f);
}

TEST(NormalMaps, CatalogueNormalMapsAreUnitLength) {
    for (int k = 0; k < kTextureKindCount; ++k) {
        const auto kind = static_cast<TextureKind>(k);
        SCOPED_TRACE(std::string(KindName(kind)));
        const Image n = NormalImage(SampleSurface(kind, Context(2), 64), BumpOf(kind));
        for (int y = 0; y < n.height; ++y)
            for (int x = 0; x < n.width; ++x) {
                const std::uint8_t* p = n.at(x, y);
                const glm::vec3 v = glm::vec3(p[0], p[1], p[2]) / 255.0f * 2.0f - 1.0f;
                ASSERT_NEAR(glm::length(v), 1.0f, 0.02f) << x << "," << y;
                ASSERT_GT(v.z, 0.0f);
            }
    }
}

// Pictures are kept with v up; the file starts with the top row.
TEST(Pictures, PngFilesStartWithTheTopRow) {
    Image image(4, 3, 4);
    for (int x = 0; x < 4; ++x) image.at(x, 2)[0] = 255;  // top row red
    const auto bytes = EncodePng(image);
    const Png png = DecodePng(std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.at(0, 0)[0], 255);
    EXPECT_EQ(png.at(0, 2)[0], 0);
}

// Alpha goes only where every pixel is fully opaque, and the colours stay as they were.
TEST(Pictures, OnlyAnAlphaOfFullOpacityEverywhereIsDropped) {
    const struct {
        const char* name;
        int channels;
        int alphaAt;  // the pixel given alpha 254, -1 for none
        int expectedChannels;
    } cases[] = {
        {"opaque RGBA", 4, -1, 3},
        {"one pixel short of opaque, first", 4, 0, 4},
        {"one pixel short of opaque, last", 4, 5, 4},
        {"RGB", 3, -1, 3},
    };
    for (const auto& c : cases) {
        Image image(3, 2, c.channels);
        for (std::size_t i = 0; i < image.pixels.size(); ++i)
            image.pixels[i] = static_cast<std::uint8_t>(
                i % static_cast<std::size_t>(c.channels) == 3 ? 255 : 10 + i);
        if (c.alphaAt >= 0) image.pixels[static_cast<std::size_t>(4 * c.alphaAt + 3)] = 254;
        const Image out = WithoutOpaqueAlpha(image);
        EXPECT_EQ(out.channels, c.expectedChannels) << c.name;
        ASSERT_EQ(out.pixels.size(), 6u * static_cast<std::size_t>(out.channels)) << c.name;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                for (int ch = 0; ch < out.channels; ++ch)
                    EXPECT_EQ(out.at(x, y)[ch], image.at(x, y)[ch]) << c.name;
    }
}

TEST(TextureKinds, LabelsPickTheirSurfaceAndGroupsTheFallback) {
    struct Case {
        const char* label;
        const char* group;
        TextureKind kind;
    };
    const Case cases[] = {
        {"Smooth leather", "OtherParts", TextureKind::Leather},
        {"Leather sole", "Sole", TextureKind::LeatherSole},
        {"Metallic leather", "OtherParts", TextureKind::MetallicLeather},
        {"Lace", "OtherParts", TextureKind::Lace},
        {"Lacquer", "Sole", TextureKind::Lacquer},
        {"SNAKESKIN", "OtherParts", TextureKind::Snake},
        {"", "Metal", TextureKind::BrushedMetal},
        {"Mystery", "Sole", TextureKind::Rubber},
        {"", "OtherParts", TextureKind::Leather},
    };
    for (const auto& c : cases) {
        MaterialEntry m;
        m.name = c.label;
        m.group = c.group;
        EXPECT_EQ(KindFor(m), c.kind) << c.label << " / " << c.group;
    }
}

}  // namespace
}  // namespace content::textures
