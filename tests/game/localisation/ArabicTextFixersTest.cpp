/*
 * Checks that the Arabic fixer components hand shaped text to the screen and 3D text components
 * and switch off the engine's own reordering, since doing both would turn the text round twice.
 * Each component test sets the source text, runs one frame and compares the result with
 * ArabicShaping::Fix. A separate test compares drawn glyphs to show that the shaped form and the
 * plain word look alike.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/text/ArabicShaping.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "game/localisation/ArabicTextFixers.h"

using namespace engine;

namespace {

// The digits give the hinduNumbers setting something to act on.
constexpr const char* kWord = "سَلَامٌ 12";

// The glyphs as drawn, left to right: where each sits in the atlas.
std::vector<Rect> GlyphsLeftToRight(const std::string& text, bool bidi) {
    TextSettings settings;
    settings.font = FontLibrary::Get("fallback");
    settings.size = 32;
    settings.bidi = bidi;
    auto quads = LayoutText(text, settings, Text::atlas()).quads;
    // Layout order may differ between the two ways of drawing, so the glyphs are ordered by their
    // left edge. The stable sort keeps glyphs with equal edges in layout order.
    std::stable_sort(quads.begin(), quads.end(),
                     [](const auto& a, const auto& b) { return a.rect.xMin() < b.rect.xMin(); });
    std::vector<Rect> uvs;
    for (const auto& q : quads) uvs.push_back(q.uv);
    return uvs;
}

}  // namespace

TEST(ArabicTextFixers, ScreenAnd3dTextsShowTheShapedFormOnce) {
    Scene scene;
    GameObject* screen = GameObject::Create("Screen");
    auto* text = screen->AddComponent<Text>();
    screen->AddComponent<game::FixGUITextCS>()->text = kWord;
    GameObject* world = GameObject::Create("World");
    auto* mesh = world->AddComponent<TextMesh>();
    auto* fix3d = world->AddComponent<game::Fix3dTextCS>();
    fix3d->text = kWord;
    // The screen fixer keeps its default, so the last argument of Fix below is true for one and
    // false for the other.
    fix3d->hinduNumbers = false;
    Runtime::Step(1.0f / 60);
    EXPECT_EQ(text->text(), ArabicShaping::Fix(kWord, true, true));
    EXPECT_EQ(mesh->text(), ArabicShaping::Fix(kWord, true, false));
    EXPECT_FALSE(text->bidi) << "already in display order: not turned round again";
    EXPECT_FALSE(mesh->bidi);
}

// What the fixers rely on: shaped text drawn in display order gives the very glyphs the
// text engine draws for the plain word.
TEST(ArabicTextFixers, ShapedTextInDisplayOrderDrawsLikeThePlainWord) {
    const char* plain = "مرحبا بالعالم";
    // Only atlas places and their order are compared, not exact positions.
    EXPECT_EQ(GlyphsLeftToRight(ArabicShaping::Fix(plain, false, false), false),
              GlyphsLeftToRight(plain, true));
}

TEST(ArabicTextFixers, ExampleShowsTheTextBeforeAndAfter) {
    Scene scene;
    GameObject* go = GameObject::Create("Example");
    auto* text = go->AddComponent<Text>();
    go->AddComponent<game::SetArabicTextExample>()->text = kWord;
    Runtime::Step(1.0f / 60);
    EXPECT_EQ(text->text(), std::string("This sentence (wrong display):\n") + kWord +
                                "\n\nWill appear correctly as:\n" +
                                ArabicShaping::Fix(kWord, false, false));
}
