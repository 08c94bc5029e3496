// The pictures the build drew for the shipped catalogue: every name the game loads exists
// and carries what the shaders and the decorations list expect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>

#include "TestFiles.h"
#include "content/textures/Catalogue.h"
#include "content/textures/Shadows.h"
#include "content/textures/TextureKind.h"

namespace content::textures {
namespace {

using namespace textures_test;

// Reads the finished pictures from the assets folder and holds them against the catalogue they
// were drawn from, so the build must have drawn them before these tests run. Materials lead to
// their diffuse and normal textures by id, shadow shapes and decorations to their files by name.
// Pixels are then read through Png::at, whose channel order the checks rely on: mix, shade and
// opacity for textures, colour and alpha for shadows. Each picture is first checked with ok()
// where a test goes on to assert about its contents, except in the darkArea helper.
TEST(TextureAssets, EveryMaterialHasItsDiffuseAndNormalTexture) {
    const auto materials = LoadMaterials(kXml / "SavedMaterials.xml");
    ASSERT_FALSE(materials.empty());
    for (const auto& m : materials) {
        SCOPED_TRACE("material " + std::to_string(m.id) + " " + m.name);
        const Png diffuse = LoadPng(
            kAssets / ("Textures/thumb_diffuse_" + std::to_string(m.diffuseTexture) + ".png"));
        const Png normal = LoadPng(
            kAssets / ("Textures/thumb_normal_" + std::to_string(m.normalTexture) + ".png"));
        ASSERT_TRUE(diffuse.ok());
        ASSERT_TRUE(normal.ok());
        // Alpha only where there are holes to cut.
        EXPECT_EQ(diffuse.channels, KindFor(m) == TextureKind::Lace ? 4 : 3);
        EXPECT_EQ(normal.channels, 3);
        EXPECT_EQ(diffuse.width, diffuse.height);
        EXPECT_EQ(normal.width, diffuse.width);
    }
}

// R mixes the two colours, A is opacity: one-colour materials never ask for the second
// colour, only lace has holes, and every texture shows some shading.
TEST(TextureAssets, DiffuseChannelsFollowTheMaterial) {
    for (const auto& m : LoadMaterials(kXml / "SavedMaterials.xml")) {
        SCOPED_TRACE("material " + std::to_string(m.id) + " " + m.name);
        const Png png = LoadPng(
            kAssets / ("Textures/thumb_diffuse_" + std::to_string(m.diffuseTexture) + ".png"));
        ASSERT_TRUE(png.ok());
        // Each value starts at the end it moves away from, so the first pixel already replaces 255
        // as the darkest shade.
        int maxMix = 0, holes = 0, minShade = 255;
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x) {
                maxMix = std::max<int>(maxMix, png.at(x, y)[0]);
                minShade = std::min<int>(minShade, png.at(x, y)[1]);
                // The channel test comes first because a three-channel pixel has no fourth byte to
                // read. Less than half opacity counts as a hole.
                holes += png.channels == 4 && png.at(x, y)[3] < 128;
            }
        // One mixed pixel is enough to fail a one-colour material, while a two-colour one needs
        // just one pixel above the middle.
        if (m.oneColor) EXPECT_EQ(maxMix, 0);
        else EXPECT_GT(maxMix, 128) << "the second colour shows nowhere";
        if (KindFor(m) == TextureKind::Lace) {
            // Holes must take between a tenth and three quarters of the picture: for 64 by 64
            // pixels, more than 409 and fewer than 3072.
            EXPECT_GT(holes, png.width * png.height / 10);
            EXPECT_LT(holes, png.width * png.height * 3 / 4);
        } else {
            EXPECT_EQ(holes, 0);
        }
        EXPECT_GT(minShade, 40) << "too dark to show the player's colour";
    }
}

TEST(TextureAssets, ShadowsAreBlackWithTheShadowInAlpha) {
    for (const auto& shape : kShadowShapes) {
        SCOPED_TRACE(std::string(shape.name));
        const Png png = LoadPng(kAssets / "Shadows" / (std::string(shape.name) + ".png"));
        ASSERT_TRUE(png.ok());
        ASSERT_EQ(png.channels, 4);
        int maxAlpha = 0, maxRgb = 0, borderAlpha = 0;
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x) {
                const auto* p = png.at(x, y);
                maxAlpha = std::max<int>(maxAlpha, p[3]);
                maxRgb = std::max({maxRgb, int(p[0]), int(p[1]), int(p[2])});
                // True on the outermost row or column of all four sides, where the shadow must
                // have faded to almost nothing.
                if (x == 0 || y == 0 || x == png.width - 1 || y == png.height - 1)
                    borderAlpha = std::max<int>(borderAlpha, p[3]);
            }
        // Fully transparent pixels count as well: texture filtering may blend their colour into
        // visible neighbours.
        EXPECT_EQ(maxRgb, 0);
        EXPECT_GT(maxAlpha, 150);
        EXPECT_LT(borderAlpha, 3) << "the shadow is cut off at the picture's edge";
    }
}

// Sole contact: a kitten heel stands on more of its sole than a high heel.
TEST(TextureAssets, KittenShadowsCoverMoreGroundThanHighOnes) {
    // Counts pixels with alpha above 140, the darkest part of the shadow. The result is a number
    // of pixels and not a share, so it compares pictures of equal size.
    auto darkArea = [](const char* name) {
        const Png png = LoadPng(kAssets / "Shadows" / (std::string(name) + ".png"));
        int n = 0;
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x) n += png.at(x, y)[3] > 140;
        return n;
    };
    EXPECT_GT(darkArea("ShadowKittenSole"), darkArea("ShadowHighSole"));
    EXPECT_GT(darkArea("ShadowKittenSolePointy"), darkArea("ShadowHighSolePointy"));
}

TEST(TextureAssets, EveryDecorationHasAnIconAndAnAtlasRectangle) {
    const auto decorations = LoadDecorations(kXml / "Decorations.xml");
    ASSERT_FALSE(decorations.empty());
    for (const char* folder : {"Textures/RhineStones", "Textures/Ribbons"}) {
        SCOPED_TRACE(folder);
        const auto atlas =
            nlohmann::json::parse(ReadBytes(kAssets / (std::string(folder) + ".json")));
        const Png sheet = LoadPng(kAssets / (std::string(folder) + ".png"));
        ASSERT_TRUE(sheet.ok());
        EXPECT_EQ(atlas["width"], sheet.width);
        EXPECT_EQ(atlas["height"], sheet.height);
        const std::string kind =
            std::string(folder) == "Textures/RhineStones" ? "rhinestones" : "ribbons";
        for (const auto& d : decorations) {
            // The catalogue mixes both kinds, but each atlas holds just its own.
            if (d.kind != kind) continue;
            SCOPED_TRACE(d.name);
            const Png icon = LoadPng(kAssets / folder / (d.name + ".png"));
            ASSERT_TRUE(icon.ok());
            EXPECT_EQ(icon.channels, 4);
            const auto& sprites = atlas["sprites"];
            const auto it = std::find_if(sprites.begin(), sprites.end(),
                                         [&](const auto& s) { return s["name"] == d.name; });
            // Has to stop the test, as the iterator is dereferenced next.
            ASSERT_NE(it, sprites.end());
            const int x = (*it)["x"], y = (*it)["y"], w = (*it)["w"], h = (*it)["h"];
            EXPECT_EQ(w, icon.width);
            EXPECT_EQ(h, icon.height);
            // Keeps the pixel reads below inside the sheet.
            ASSERT_TRUE(x >= 0 && y >= 0 && x + w <= sheet.width && y + h <= sheet.height);
            // The rectangle counts y from the bottom: it holds the same pixels as the icon.
            const int top = sheet.height - (y + h);
            // Samples every seventh pixel both ways, which is 100 pixels of a 64 by 64 icon; a
            // rectangle that is shifted or flipped shows up without comparing them all.
            for (int py = 0; py < h; py += 7)
                for (int px = 0; px < w; px += 7)
                    ASSERT_EQ(0, std::memcmp(sheet.at(x + px, top + py), icon.at(px, py), 4));
        }
    }
}

}  // namespace
}  // namespace content::textures
