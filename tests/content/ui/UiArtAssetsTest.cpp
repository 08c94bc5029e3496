// The interface's pictures as the build wrote them, read back the way the UI reads them
// (Resources::LoadSprite with its sidecar): every name the scenes use exists, the
// nine-slice ones carry their borders, shapes are white with their shape in alpha, the
// shadow is black, every icon has ink in the middle of its picture and no two icons match.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace {

using namespace engine;

// A pixel of a sprite's picture, x right and y down from the top left as the file
// shows it (textures hold their rows upwards).
struct Pixel {
    int r, g, b, a;
};
Pixel At(const Texture2D& t, int x, int y) {
    const std::uint8_t* p = t.GetRawTextureData().data() +
                            (static_cast<std::size_t>(t.height() - 1 - y) * t.width() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

struct AlphaProbe {
    int x, y, min, max;
};
struct ShapeCase {
    const char* name;
    int width, height;
    Vector4 border;  // zero: no sidecar
    int rgb;         // every pixel's colour
    std::vector<AlphaProbe> probes;
};

const std::vector<ShapeCase>& Shapes() {
    // One shape a row, its probes beside it.
    // clang-format off
    static const std::vector<ShapeCase> cases = {
        // Filled shapes reach the picture's edge where they are straight, so a sliced
        // edge stays sharp; their rounded corners leave the corner pixel empty.
        {"UI/Panel", 128, 128, {32, 32, 32, 32}, 255,
         {{64, 64, 255, 255}, {0, 0, 0, 0}, {0, 64, 255, 255}, {64, 127, 255, 255},
          {4, 9, 1, 254}}},
        {"UI/PanelShadow", 160, 160, {48, 48, 48, 48}, 0,
         {{80, 80, 74, 79}, {0, 0, 0, 0}, {0, 80, 0, 1}, {16, 80, 30, 46}, {48, 80, 74, 79}}},
        {"UI/Pill", 240, 120, {60, 60, 60, 60}, 255,
         {{120, 60, 255, 255}, {0, 0, 0, 0}, {120, 0, 255, 255}, {0, 60, 120, 255},
          {239, 0, 0, 0}}},
        {"UI/Card", 96, 96, {28, 28, 28, 28}, 255,
         {{48, 48, 255, 255}, {0, 0, 0, 0}, {95, 48, 255, 255}, {95, 95, 0, 0}}},
        {"UI/CardRing", 96, 96, {28, 28, 28, 28}, 255,
         {{48, 48, 0, 0}, {0, 0, 0, 0}, {0, 48, 255, 255}, {5, 48, 255, 255}, {8, 48, 0, 0}}},
        {"UI/Circle", 256, 256, {0, 0, 0, 0}, 255,
         {{128, 128, 255, 255}, {0, 0, 0, 0}, {1, 128, 255, 255}, {255, 255, 0, 0}}},
        {"UI/Ring", 256, 256, {0, 0, 0, 0}, 255,
         {{128, 128, 0, 0}, {0, 0, 0, 0}, {4, 128, 255, 255}, {14, 128, 0, 0}}},
        {"UI/Dot", 32, 32, {0, 0, 0, 0}, 255, {{16, 16, 255, 255}, {0, 0, 0, 0}}},
        // Open at the top left: the gap's middle is empty, the opposite side drawn.
        {"UI/Spinner", 128, 128, {0, 0, 0, 0}, 255,
         {{64, 64, 0, 0}, {24, 24, 0, 0}, {104, 104, 255, 255}, {64, 121, 255, 255},
          {121, 64, 255, 255}, {0, 0, 0, 0}}},
        {"UI/Fade", 4, 256, {0, 0, 0, 0}, 255,
         {{0, 0, 0, 0}, {3, 255, 255, 255}, {2, 128, 120, 136}}},
    };
    // clang-format on
    return cases;
}

bool HasSidecar(const std::string& name) {
    return std::filesystem::exists(std::filesystem::path(Resources::assetsPath()) /
                                   (name + ".sprite"));
}

TEST(UiArtAssets, ShapesHaveTheirSizeBorderColourAndShape) {
    for (const auto& c : Shapes()) {
        SCOPED_TRACE(c.name);
        const auto sprite = Resources::LoadSprite(c.name);
        ASSERT_NE(sprite, nullptr);
        const Texture2D& t = *sprite->texture();
        ASSERT_EQ(t.width(), c.width);
        ASSERT_EQ(t.height(), c.height);
        EXPECT_EQ(sprite->border(), c.border);
        EXPECT_EQ(HasSidecar(c.name), c.border != Vector4(0));
        int off = 0;
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x) {
                const Pixel p = At(t, x, y);
                off += p.r != c.rgb || p.g != c.rgb || p.b != c.rgb;
            }
        EXPECT_EQ(off, 0) << "pixels of another colour";
        for (const auto& probe : c.probes) {
            const int a = At(t, probe.x, probe.y).a;
            EXPECT_GE(a, probe.min) << "at " << probe.x << "," << probe.y;
            EXPECT_LE(a, probe.max) << "at " << probe.x << "," << probe.y;
        }
    }
}

// A slice keeps what the border promises: the edges between the corners are the same
// all along, so stretching them does not smear a corner.
TEST(UiArtAssets, SlicedEdgesRepeatBetweenTheCorners) {
    for (const auto& c : Shapes()) {
        if (c.border == Vector4(0)) continue;
        SCOPED_TRACE(c.name);
        const auto sprite = Resources::LoadSprite(c.name);
        ASSERT_NE(sprite, nullptr);
        const Texture2D& t = *sprite->texture();
        const int left = static_cast<int>(c.border.x), right = t.width() - int(c.border.z);
        const int top = static_cast<int>(c.border.w), bottom = t.height() - int(c.border.y);
        int differ = 0;
        for (int y = 0; y < t.height(); ++y)
            for (int x = left; x < right; ++x) differ += At(t, x, y).a != At(t, left, y).a;
        for (int x = 0; x < t.width(); ++x)
            for (int y = top; y < bottom; ++y) differ += At(t, x, y).a != At(t, x, top).a;
        EXPECT_EQ(differ, 0);
    }
}

TEST(UiArtAssets, FadeGrowsDownwardsAndShadowFadesOutwards) {
    const auto fade = Resources::LoadTexture("UI/Fade");
    const auto shadow = Resources::LoadTexture("UI/PanelShadow");
    ASSERT_NE(fade, nullptr);
    ASSERT_NE(shadow, nullptr);
    for (int y = 1; y < fade->height(); ++y) ASSERT_GE(At(*fade, 1, y).a, At(*fade, 1, y - 1).a);
    for (int x = 1; x <= shadow->width() / 2; ++x)
        ASSERT_GE(At(*shadow, x, 80).a, At(*shadow, x - 1, 80).a) << x;
}

// Ours, as the scenes name them.
// clang-format off
const char* const kIcons[] = {
    "back",      "next",      "settings",  "coin",          "delete",   "copy",
    "undo",      "redo",      "rotate",    "rotate_left",   "rotate_right",
    "zoom_in",   "zoom_out",  "share",     "save",          "sound_on", "sound_off",
    "check",     "close",     "lock",      "home",          "exit",     "gift",
    "star",      "language",  "camera",    "folder",        "add",      "remove",
    "video",     "download",  "public",    "person",        "palette",  "brush",
    "swap",      "refresh",   "event",     "cart",          "heart",    "diamond",
    "ribbon",    "layers",    "clear_all", "size",          "prev",     "chevron_right",
    "expand",    "collapse",  "info",      "touch",
};
// clang-format on

TEST(UiArtAssets, EveryIconIsAWhiteGlyphInTheMiddleOfItsPicture) {
    std::map<std::vector<std::uint8_t>, std::string> seen;
    for (const char* icon : kIcons) {
        const std::string name = std::string("UI/Icons/") + icon;
        SCOPED_TRACE(name);
        const auto sprite = Resources::LoadSprite(name);
        ASSERT_NE(sprite, nullptr);
        const Texture2D& t = *sprite->texture();
        ASSERT_EQ(t.width(), 128);
        ASSERT_EQ(t.height(), 128);
        EXPECT_EQ(sprite->border(), Vector4(0));
        EXPECT_FALSE(HasSidecar(name));
        int ink = 0, coloured = 0, minX = 128, maxX = -1, minY = 128, maxY = -1;
        std::vector<std::uint8_t> alpha;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                const Pixel p = At(t, x, y);
                alpha.push_back(static_cast<std::uint8_t>(p.a));
                coloured += p.r != 255 || p.g != 255 || p.b != 255;
                if (p.a < 128) continue;
                ++ink;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        EXPECT_EQ(coloured, 0);
        EXPECT_GT(ink, 128 * 128 / 40) << "too little ink";
        EXPECT_LT(ink, 128 * 128 * 2 / 3) << "a block, not a glyph";
        // Clear of the picture's edge, and the glyph's box about the middle (the font
        // centres its icons; a few are drawn off-centre by design).
        EXPECT_GE(minX, 4);
        EXPECT_GE(minY, 4);
        EXPECT_LE(maxX, 123);
        EXPECT_LE(maxY, 123);
        EXPECT_NEAR((minX + maxX) / 2.0, 63.5, 8);
        EXPECT_NEAR((minY + maxY) / 2.0, 63.5, 8);
        const auto [it, added] = seen.emplace(alpha, icon);
        EXPECT_TRUE(added) << "the same picture as " << it->second;
    }
}

TEST(UiArtAssets, GoldCoinIsAGoldDiscWithALighterRimAndADarkerMark) {
    const auto coin = Resources::LoadTexture("UI/CoinGold");
    ASSERT_NE(coin, nullptr);
    ASSERT_EQ(coin->width(), 128);
    ASSERT_EQ(coin->height(), 128);
    const auto brightness = [](const Pixel& p) { return p.r + p.g + p.b; };
    const Pixel face = At(*coin, 64, 17);  // between the mark and the rim
    EXPECT_NEAR(face.r, 0xE9, 2);
    EXPECT_NEAR(face.g, 0xB1, 2);
    EXPECT_NEAR(face.b, 0x3C, 2);
    EXPECT_EQ(face.a, 255);
    const Pixel rim = At(*coin, 64, 6);
    EXPECT_EQ(rim.a, 255);
    EXPECT_GT(brightness(rim), brightness(face) + 60);
    EXPECT_EQ(At(*coin, 0, 0).a, 0);
    EXPECT_EQ(At(*coin, 127, 127).a, 0);
    int mark = 0;
    for (int y = 20; y < 108; ++y)
        for (int x = 20; x < 108; ++x) {
            const Pixel p = At(*coin, x, y);
            // Darker gold: still more red than blue.
            mark += brightness(p) < brightness(face) - 120 && p.r > p.b + 60;
        }
    EXPECT_GT(mark, 600) << "no mark on the coin";
}

}  // namespace
