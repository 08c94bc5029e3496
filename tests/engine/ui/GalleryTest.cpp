#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Display.h"
#include "engine/platform/Resources.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// The gallery scene drawn headless at 1280 x 720, as the command line draws it.
class Gallery : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            display_ = Display::CreateHeadless(1280, 720);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no headless GLES 3 context on this machine: " << e.what();
        }
        Graphics::Attach();
        SceneLoader loader;
        ASSERT_TRUE(loader.Open(Resources::assetsPath() + "/scenes/gallery.xml"));
        loader.Finish();
        // Every element and attribute of the file names a registered type or field.
        EXPECT_EQ(loader.errorCount(), 0);
        Graphics::RenderFrame();
        frame_ = std::make_unique<Texture2D>(1280, 720, TextureFormat::RGBA32, false);
        frame_->ReadPixels({0, 0, 1280, 720}, 0, 0);
        frame_->SetName("gallery");
        const auto png = frame_->EncodeToPNG();
        if (FILE* f = std::fopen("gallery_test.png", "wb")) {  // for a look by eye
            std::fwrite(png.data(), 1, png.size(), f);
            std::fclose(f);
        }
    }
    void TearDown() override {
        if (display_) Graphics::Detach();
    }

    static RectTransform* Find(const char* path) {
        GameObject* go = GameObject::Find(path);
        return go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
    }
    Color At(Vector2 p) const {
        return frame_->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // Pixels of a screen rectangle that differ clearly from `background`.
    int InkIn(const Rect& r, const Color& background) const {
        int ink = 0;
        for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x) {
                const Color c = frame_->GetPixel(x, y);
                if (std::abs(c.r - background.r) + std::abs(c.g - background.g) +
                        std::abs(c.b - background.b) >
                    0.6f)
                    ++ink;
            }
        return ink;
    }

    Scene scene_;
    std::unique_ptr<Display> display_;
    std::unique_ptr<Texture2D> frame_;
};

}  // namespace

TEST_F(Gallery, EveryLanguageLineIsSetWithoutMissingGlyphsAndDrawn) {
    RectTransform* languages = Find("/Gallery/Languages");
    ASSERT_NE(languages, nullptr);
    ASSERT_EQ(languages->childCount(), 20);
    const Color panel =
        At(languages->worldRect().center() + Vector2(languages->worldRect().width * 0.45f, 0));
    for (Transform* child : languages->children()) {
        SCOPED_TRACE(child->gameObject()->name());
        auto* text = child->gameObject()->GetComponent<Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->layout().missingGlyphs, 0);
        ASSERT_EQ(text->layout().lines.size(), 1u);  // nothing wrapped or cut
        // The phrase after the "Key: " label left ink where its glyphs were placed.
        const Rect r = dynamic_cast<RectTransform*>(child)->worldRect();
        const float scale = text->canvas()->scaleFactor();
        const std::size_t label = child->gameObject()->name().size() + 2;
        float x0 = 1e9f, x1 = -1e9f;
        for (const GlyphQuad& q : text->layout().quads)
            if (q.textIndex >= label) {
                x0 = std::min(x0, q.rect.xMin());
                x1 = std::max(x1, q.rect.xMax());
            }
        ASSERT_LT(x0, x1);
        EXPECT_GT(InkIn({r.x + x0 * scale, r.y, (x1 - x0) * scale, r.height}, panel), 100);
    }
}

TEST_F(Gallery, WidgetsShowTheirState) {
    // Slider at 6 of 10: pink fill left of the handle, track colour right of it.
    const Rect slider = Find("/Gallery/Slider")->worldRect();
    const Color fill = At({slider.x + slider.width * 0.3f, slider.center().y});
    const Color track = At({slider.x + slider.width * 0.9f, slider.center().y});
    EXPECT_GT(fill.r, 0.8f);
    EXPECT_LT(track.r, 0.45f);

    // The disabled button is tinted darker than the live one of the same colour.
    const Color ok = At(Find("/Gallery/Buttons/OK")->worldRect().center() + Vector2(0, 12));
    const Color off = At(Find("/Gallery/Buttons/Disabled")->worldRect().center() + Vector2(0, 12));
    EXPECT_GT(ok.r, off.r + 0.2f);
    EXPECT_FALSE(
        Find("/Gallery/Buttons/Disabled")->gameObject()->GetComponent<Button>()->IsInteractable());

    // Masks: the grid runs on below its view and the list below its viewport; neither
    // shows outside.
    const Rect gridView = Find("/Gallery/GridView")->worldRect();
    EXPECT_GT(Find("/Gallery/GridView/Grid")->worldRect().height, gridView.height);
    const Color below = At({gridView.center().x, gridView.yMin() - 6});
    const Color background = At({5, 5});
    EXPECT_NEAR(below.r, background.r, 0.02f);
    const Rect viewport = Find("/Gallery/ScrollView/Viewport")->worldRect();
    const Rect lastItem = Find("/Gallery/ScrollView/Viewport/Content/Item12")->worldRect();
    EXPECT_LT(lastItem.yMax(), viewport.yMin());
    // The list was scrolled: the top items are above the viewport, cut off.
    EXPECT_GT(Find("/Gallery/ScrollView/Viewport/Content/Item1")->worldRect().yMin(),
              viewport.yMax());

    // The faded panel shows its blue at 45 %.
    const Color faded = At(Find("/Gallery/Faded")->worldRect().center() + Vector2(-250, 0));
    EXPECT_NEAR(faded.b, 0.173f * 0.55f + 0.835f * 0.45f, 0.03f);
}
