// The UI's glyph atlas stays within its page limit over a long play: once texts no
// longer shown have filled it past the limit, it starts over before the next UI draw and
// the texts on screen draw exactly as before; it starts over at most once in a while.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture2D.h"
#include "engine/text/Font.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class GlyphAtlasBound : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FontLibrary::Get("regular")) GTEST_SKIP() << "fonts are not in the assets folder";
        try {
            display_ = Display::CreateHeadless(320, 120);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no headless GLES 3 context on this machine: " << e.what();
        }
        Runtime::ResetClock();
        Graphics::Attach();
        GameObject* cam = GameObject::Create("Camera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->backgroundColor = Colors::black;
        GameObject* c = GameObject::Create("Canvas");
        c->AddComponent<RectTransform>();
        c->AddComponent<Canvas>()->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
        canvas_ = c->transform();
        limit_ = Text::atlas().pageLimit();
        Text::atlas().SetPageLimit(1);
    }
    void TearDown() override {
        if (!display_) return;
        Text::atlas().SetPageLimit(limit_);
        Graphics::Detach();
    }
    Text* Label(const char* name, const std::string& s, int fontSize, Rect r) {
        auto* go = GameObject::Create(name, canvas_);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta(r.size());
        rt->SetAnchoredPosition({r.x, r.y});
        auto* t = go->AddComponent<Text>();
        t->SetText(s);
        t->fontSize = fontSize;
        t->color = Colors::white;
        return t;
    }
    std::vector<std::uint8_t> Frame() {
        Graphics::RenderFrame();
        Texture2D frame(320, 120, TextureFormat::RGBA32, false);
        frame.ReadPixels({0, 0, 320, 120}, 0, 0);
        return frame.GetRawTextureData();
    }
    // More ideographs than one page holds at this size.
    static std::string ManyIdeographs() {
        std::u32string s;
        for (char32_t c = 0x4E00; c < 0x4E00 + 1200; ++c) s += c;
        return EncodeUtf8(s);
    }

    std::unique_ptr<Display> display_;
    Scene scene_;
    Transform* canvas_ = nullptr;
    int limit_ = 4;
};

TEST_F(GlyphAtlasBound, PastItsLimitTheAtlasStartsOverAndTheTextsShownDrawTheSame) {
    Label("Shown", "Heel 42 — ¡Sí!", 28, {10, 40, 300, 40});
    const std::vector<std::uint8_t> before = Frame();
    Text* many = Label("Many", ManyIdeographs(), 40, {0, 0, 40000, 60});
    Frame();
    ASSERT_GT(Text::atlas().pageCount(), 1) << "the ideographs take more than one page";
    const auto generation = Text::atlas().generation();

    many->gameObject()->SetActive(false);
    EXPECT_EQ(Frame(), before) << "the text shown draws the same from the new atlas";
    EXPECT_EQ(Text::atlas().pageCount(), 1);
    EXPECT_EQ(Text::atlas().generation(), generation + 1);
    EXPECT_LT(Text::atlas().glyphCount(), 20u) << "only the shown text's glyphs were made again";

    // Filled again at once, it keeps its pages for a while rather than start over each frame.
    many->gameObject()->SetActive(true);
    Frame();
    many->gameObject()->SetActive(false);
    Frame();
    EXPECT_GT(Text::atlas().pageCount(), 1);
    Runtime::StepSeconds(11.0f);
    EXPECT_EQ(Text::atlas().pageCount(), 1);
    EXPECT_EQ(Frame(), before);
}

}  // namespace
