/*
 * Draws small scenes on a headless screen and compares single pixels of the result with expected
 * colours. Each test first builds its whole scene, then samples it; the first sample renders the
 * frame and later ones read the same copy. Canvas units equal screen pixels, with y counted from
 * the bottom, so the numbers given to boxes can be compared directly with those given to the pixel
 * reader.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Display.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMesh.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// A 200 x 100 headless screen with a black camera and a canvas at one pixel per unit.
class UiDraw : public ::testing::Test {
protected:
    // Graphics is attached once the display exists. If creating the display throws, the test is
    // skipped and display_ stays null, which TearDown relies on.
    void SetUp() override {
        try {
            display_ = Display::CreateHeadless(200, 100);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no headless GLES 3 context on this machine: " << e.what();
        }
        Graphics::Attach();
        GameObject* cam = GameObject::Create("Camera");
        cam->transform()->SetPosition({0, 0, -10});
        camera_ = cam->AddComponent<Camera>();
        camera_->backgroundColor = Colors::black;
        GameObject* c = GameObject::Create("Canvas");
        c->AddComponent<RectTransform>();
        c->AddComponent<Canvas>()->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
        canvas_ = c->transform();
    }
    // Runs after a skipped set-up too, when nothing was attached.
    void TearDown() override {
        if (display_) Graphics::Detach();
    }
    // Anchors and pivot are all at the lower left, so r is measured from the parent's lower left
    // corner. With no parent given the canvas is used, and r is then in screen pixels.
    Image* Box(const char* name, Transform* parent, Rect r, const Color& color) {
        auto* go = GameObject::Create(name, parent ? parent : canvas_);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta(r.size());
        rt->SetAnchoredPosition({r.x, r.y});
        auto* image = go->AddComponent<Image>();
        image->color = color;
        return image;
    }
    // Renders and reads back the whole screen on the first call and keeps it for the rest of the
    // test. Changes made to the scene after that call do not show in later samples.
    Color Pixel(int x, int y) {
        if (!frame_) {
            Graphics::RenderFrame();
            frame_ = std::make_unique<Texture2D>(200, 100, TextureFormat::RGBA32, false);
            frame_->ReadPixels({0, 0, 200, 100}, 0, 0);
        }
        return frame_->GetPixel(x, y);
    }

    // Members are destroyed in reverse order: the frame copy goes before the display, and the
    // scene last.
    Scene scene_;
    std::unique_ptr<Display> display_;
    std::unique_ptr<Texture2D> frame_;
    Camera* camera_ = nullptr;
    Transform* canvas_ = nullptr;
};

// Compares red, green and blue; alpha is ignored.
bool Near(const Color& a, const Color& b, float tol = 0.03f) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tol) return false;
    return true;
}

}  // namespace

TEST_F(UiDraw, ImagesMasksAndGroupsReachTheScreen) {
    Box("Red", nullptr, {10, 10, 50, 50}, Colors::red);
    Image* clip = Box("Clip", nullptr, {100, 0, 50, 100}, Colors::black);
    clip->gameObject()->AddComponent<RectMask2D>();
    Box("Green", clip->transform(), {-20, 20, 100, 60}, Colors::green);  // x 80..180
    Image* faded = Box("Faded", nullptr, {160, 70, 30, 20}, Colors::blue);
    faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;

    EXPECT_TRUE(Near(Pixel(30, 30), Colors::red));
    EXPECT_TRUE(Near(Pixel(70, 30), Colors::black));
    EXPECT_TRUE(Near(Pixel(90, 50), Colors::black));   // left of the mask
    EXPECT_TRUE(Near(Pixel(120, 50), Colors::green));  // inside it
    EXPECT_TRUE(Near(Pixel(160, 50), Colors::black));  // right of it
    // Blue at half opacity over the black background leaves 0.5 in the blue channel.
    EXPECT_TRUE(Near(Pixel(175, 80), {0, 0, 0.5f, 1}, 0.05f));
}

TEST_F(UiDraw, SlicedSpriteKeepsItsCornersAndStretchesItsMiddle) {
    // 3 x 3 pixels: red border, blue centre; the border is 1 pixel on every side.
    auto tex = std::make_shared<Texture2D>(3, 3, TextureFormat::RGBA32, false);
    tex->SetFilterMode(FilterMode::Point);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            tex->SetPixel(x, y, x == 1 && y == 1 ? Colors::blue : Colors::red);
    tex->Apply(false);
    Image* image = Box("Panel", nullptr, {20, 20, 60, 60}, Colors::white);
    image->sprite = Sprite::Create(tex, {0, 0, 3, 3}, {0.5f, 0.5f}, 100, Vector4(1));
    image->type = Image::Type::Sliced;
    image->pixelsPerUnitMultiplier = 10;             // borders 10 units wide
    EXPECT_TRUE(Near(Pixel(24, 24), Colors::red));   // corner
    EXPECT_TRUE(Near(Pixel(50, 24), Colors::red));   // bottom edge
    EXPECT_TRUE(Near(Pixel(50, 50), Colors::blue));  // stretched centre
    // The panel spans 20..80, so its left border ends at x 30 and 33 is already blue. Stretching
    // the picture evenly would make each column 20 wide and leave 33 red.
    EXPECT_TRUE(Near(Pixel(33, 50), Colors::blue));
}

// A sprite from a picture file samples clamped: stretched across, a fade's clear end stays
// clear instead of taking in its opaque start (the main menu's fade panel showed a bright
// line at its edge).
TEST_F(UiDraw, APictureSpritesEdgesDoNotTakeInTheOppositeEdge) {
    testing_support::TempFolder assets;
    std::filesystem::create_directories(assets.path() / "UI");
    const std::uint8_t fade[4 * 4] = {255, 255, 255, 255, 255, 255, 255, 160,
                                      255, 255, 255, 80,  255, 255, 255, 0};
    const std::vector<std::uint8_t> png = EncodePng(fade, 4, 1, 4);
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(assets.path() / "UI" / "Fade.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    const std::string saved = Resources::assetsPath();
    Resources::SetAssetsPath(assets.path().string());
    Image* image = Box("Fade", nullptr, {0, 0, 200, 100}, Colors::white);
    image->sprite = Resources::LoadSprite("UI/Fade");
    // The assets path is shared by the whole program. It is put back before the assertion below,
    // which leaves the test when it fails.
    Resources::SetAssetsPath(saved);
    ASSERT_TRUE(image->sprite);
    EXPECT_TRUE(Near(Pixel(0, 50), Colors::white, 0.05f));
    // Four texels over 200 pixels are 50 pixels each. With linear filtering that wrapped round,
    // pixel 199 would take about 49% of the opaque first texel and come out mid-grey; clamped, it
    // stays clear over black.
    EXPECT_TRUE(Near(Pixel(199, 50), Colors::black, 0.05f)) << Pixel(199, 50).r;
}

TEST_F(UiDraw, TextMeshShowsInTheScene) {
    if (!FontLibrary::Get("regular")) GTEST_SKIP() << "fonts are not in the assets folder";
    GameObject* label = GameObject::Create("Label");
    auto* tm = label->AddComponent<TextMesh>();
    tm->SetText("8888");
    tm->fontSize = 40;
    tm->characterSize = 1;  // lines 4 units high, a third of the view
    tm->anchor = TextAnchor::MiddleCenter;
    tm->Rebuild();
    int ink = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) ink += Pixel(x, y).r > 0.5f ? 1 : 0;
    EXPECT_GT(ink, 200);
    // The ink is centred on the object's origin, which the camera sees mid-screen.
    int left = 0, right = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (Pixel(x, y).r > 0.5f) (x < 100 ? left : right)++;
    // Four equal digits have about the same ink in each half. The left share may lie between 0.35
    // and 0.65, so text anchored at one side would fail.
    EXPECT_NEAR(static_cast<float>(left) / static_cast<float>(left + right), 0.5f, 0.15f);
}
