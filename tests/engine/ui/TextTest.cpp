#include <gtest/gtest.h>

#include "engine/core/Registry.h"
#include "engine/render/Mesh.h"
#include "engine/text/Font.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "support/UiFixture.h"

using namespace engine;
using testing_ui::UiFixture;

namespace {

class Texts : public UiFixture {
public:
    // A skip here makes GoogleTest leave out the test body, so nothing is measured without the
    // font. The base set-up has already run by then.
    void SetUp() override {
        UiFixture::SetUp();
        if (!FontLibrary::Get("regular")) GTEST_SKIP() << "fonts are not in the assets folder";
    }
    Text* Label(const std::string& s, Vector2 size, int fontSize = 30) {
        auto* rt = Element("Label", nullptr, {0.5f, 0.5f}, {0, 0}, size);
        auto* t = rt->gameObject()->AddComponent<Text>();
        t->SetText(s);
        t->fontSize = fontSize;
        return t;
    }
};

}  // namespace

TEST_F(Texts, TheStringIsSetByTheFieldNamedText) {
    Text* t = Label("", {300, 50});
    const FieldInfo* f = Registry::Of(*t)->FindField("text");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->SetFromString(*t, "1250"));
    EXPECT_EQ(t->text(), "1250");
    EXPECT_EQ(t->layout().quads.size(), 4u);
    ASSERT_TRUE(Registry::Of(*t)->FindField("font")->SetFromString(*t, "korean"));
    EXPECT_EQ(t->font()->name(), "korean");
}

TEST_F(Texts, RichTextColoursItsSpanAndAlignmentPlacesTheLine) {
    Text* t = Label("<color=#ff0000>red</color> plain", {600, 100});
    t->color = Colors::black;
    t->alignment = TextAnchor::MiddleCenter;
    const TextLayoutResult& l = t->layout();
    // Three letters of the red word and five of the plain one make 8; the space gets no quad.
    ASSERT_EQ(l.quads.size(), 8u);  // the tags are not drawn
    EXPECT_EQ(l.quads[0].color, Colors::red);
    EXPECT_EQ(l.quads[7].color, Colors::black);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_NEAR(l.lines[0].x, (600 - l.lines[0].width) / 2, 1);
    EXPECT_NEAR(l.lines[0].y, (100 - l.lines[0].height) / 2, 1);

    t->supportRichText = false;
    // As typed, the string has 31 characters besides its space.
    EXPECT_GT(t->layout().quads.size(), 20u);  // tags drawn as typed
}

TEST_F(Texts, OverflowModesWrapTruncateAndSpill) {
    const std::string words = "one two three four five six seven eight nine ten";
    Text* t = Label(words, {200, 80});
    t->verticalOverflow = Text::VerticalWrapMode::Overflow;
    const std::size_t lines = t->layout().lines.size();
    EXPECT_GE(lines, 3u);
    // The full count is taken while nothing is cut off, as the measure for the modes below.
    const std::size_t all = t->layout().quads.size();
    t->verticalOverflow = Text::VerticalWrapMode::Truncate;
    EXPECT_LT(t->layout().quads.size(), all);  // lines below 80 units are left out
    EXPECT_GT(t->layout().quads.size(), 0u);
    // Truncate is still on, but one unwrapped line fits in 80 units, so the full count is back.
    t->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    EXPECT_EQ(t->layout().lines.size(), 1u);
    EXPECT_EQ(t->layout().quads.size(), all);
}

TEST_F(Texts, BestFitPicksTheLargestSizeThatFits) {
    Text* t = Label("A rather long label for a small box", {240, 80}, 60);
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 8;
    t->resizeTextMaxSize = 60;
    const float size = t->usedFontSize();
    EXPECT_LT(size, 60);
    EXPECT_GE(size, 8);
    EXPECT_LE(t->layout().preferredHeight, 80.5f);
    // One size larger would not fit.
    Text* bigger = Label(t->text(), {240, 80}, static_cast<int>(size) + 1);
    bigger->verticalOverflow = Text::VerticalWrapMode::Overflow;
    EXPECT_GT(bigger->layout().preferredHeight, 80);
    // The label still asks for size 60, so a result of 40 comes from the upper limit and not from
    // fontSize.
    t->SetText("Hi");
    t->resizeTextMaxSize = 40;
    EXPECT_EQ(t->usedFontSize(), 40);  // short text: the largest allowed
}

// A long word in a box tall enough for two lines: best fit must not take the size at
// which the word is cut across them, but the smaller one at which it stands whole.
TEST_F(Texts, BestFitShrinksALongWordRatherThanCuttingIt) {
    const std::string words[] = {"INNENSOHLE", "ПОДКЛАДКА", "ΑΠΟΘΗΚΕΥΣΗ", "СОХРАНИТЬ ДИЗАЙН"};
    for (const std::string& word : words) {
        SCOPED_TRACE(word);
        Text* t = Label(word, {200, 120}, 50);
        t->resizeTextForBestFit = true;
        t->resizeTextMinSize = 10;
        t->resizeTextMaxSize = 50;
        const TextLayoutResult& r = t->layout();
        EXPECT_EQ(r.wordBreaks, 0);
        for (const TextLine& line : r.lines) EXPECT_LE(line.width, 200.5f);
        EXPECT_LT(t->usedFontSize(), 50);
    }
}

// Best fit down to its floor and still too tall: the label shows its text past the box
// rather than leaving out every line.
TEST_F(Texts, BestFitAtItsFloorStillShowsTheText) {
    Text* t = Label("REMOVE THE LAST ONE", {120, 30}, 26);
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 16;
    t->resizeTextMaxSize = 26;
    EXPECT_EQ(t->usedFontSize(), 16);
    EXPECT_GT(t->layout().preferredHeight, 30) << "the case: two lines do not fit";
    int shown = 0;
    for (const TextLine& line : t->layout().lines) shown += line.quadCount > 0;
    EXPECT_EQ(shown, static_cast<int>(t->layout().lines.size()));
}

TEST_F(Texts, ALabelSizedByItsTextGrowsWithIt) {
    Text* t = Label("1000", {10, 10});
    auto* fit = t->gameObject()->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Canvas::UpdateAll();
    const float narrow = t->rectTransform()->rect().width;
    EXPECT_GT(narrow, 40);
    EXPECT_GT(t->rectTransform()->rect().height, 30);
    t->SetText("1000000");
    Canvas::UpdateAll();
    // Seven digits against four are about 1.75 times as wide if all digits have the same width.
    EXPECT_GT(t->rectTransform()->rect().width, narrow * 1.5f);
}

TEST_F(Texts, GlyphsAreDrawnFromTheTopOfTheRectangle) {
    Text* t = Label("Hg", {400, 200}, 40);
    UiMesh mesh;
    t->PopulateMesh(mesh);
    ASSERT_EQ(mesh.vertices.size(), 8u);
    ASSERT_FALSE(mesh.sections.empty());
    EXPECT_NE(mesh.sections[0].texture, nullptr);
    float top = -1e9f;
    for (const UiVertex& v : mesh.vertices) top = std::max(top, v.position.y);
    EXPECT_LT(top, 100);       // inside the rectangle (local y up to +100)
    EXPECT_GT(top, 100 - 45);  // near its top edge
    // Texture coordinates: the glyph's top edge samples the top of its atlas cell.
    const UiVertex& bl = mesh.vertices[0];
    const UiVertex& tl = mesh.vertices[1];
    // Corner 0 is the bottom left and corner 1 the top left. Positions grow upwards while atlas
    // rows grow downwards, so the higher corner has the smaller v; otherwise glyphs would appear
    // upside down.
    EXPECT_GT(tl.position.y, bl.position.y);
    EXPECT_LT(tl.uv.y, bl.uv.y);
}

TEST_F(Texts, TextMeshPlacesItsBlockByTheAnchor) {
    auto* go = GameObject::Create("Price");
    auto* tm = go->AddComponent<TextMesh>();
    tm->SetText("250");
    tm->characterSize = 1;
    tm->fontSize = 20;
    struct Case {
        TextAnchor anchor;
        Vector2 origin;  // where the block's origin lies, as a fraction of it
    } cases[] = {{TextAnchor::UpperLeft, {0, 1}},
                 {TextAnchor::MiddleCenter, {0.5f, 0.5f}},
                 {TextAnchor::LowerRight, {1, 0}}};
    for (const Case& c : cases) {
        tm->anchor = c.anchor;
        tm->Rebuild();
        const Rect b = tm->bounds();
        EXPECT_GT(b.width, 2);  // about 3 characters of 2 units
        EXPECT_NEAR(b.height, 2 * 1.2f, 1.2f);
        // The anchored point of the block must land on the object's origin. For a block 6 wide,
        // b.x is 0 for the left anchor, -3 for the centre and -6 for the right.
        EXPECT_NEAR(b.x + b.width * c.origin.x, 0, 1e-3f);
        EXPECT_NEAR(b.y + b.height * c.origin.y, 0, 1e-3f);
    }
    EXPECT_EQ(tm->mesh()->vertices().size(), 12u);
    EXPECT_EQ(tm->missingGlyphs(), 0);
    ASSERT_TRUE(Registry::Of(*tm)->FindField("text")->SetFromString(*tm, "7"));
    // One digit must leave 4 vertices in place of the earlier 12, so a rebuild replaces the old
    // glyphs and does not add to them.
    tm->Rebuild();
    EXPECT_EQ(tm->mesh()->vertices().size(), 4u);
}
