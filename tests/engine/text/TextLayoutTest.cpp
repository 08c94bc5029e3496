#include <gtest/gtest.h>

#include <algorithm>

#include "engine/text/TextLayout.h"

using namespace engine;

namespace {

// googletest builds a new fixture for each test, so settings and cached glyphs do not carry over
// from one test to the next.
class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings.font = FontLibrary::Get("regular");
        // A fatal failure in SetUp keeps the test body from running without a font.
        ASSERT_TRUE(settings.font);
        settings.size = 20;
    }

    // Reads the settings as they are at the moment of the call. All calls in one test share the
    // atlas, so glyph counts add up and uv rectangles can be compared between results.
    TextLayoutResult Lay(std::string_view text) { return LayoutText(text, settings, atlas); }

    // Byte offsets of the drawn chars, left to right on screen.
    static std::vector<std::uint32_t> VisualOrder(const TextLayoutResult& r) {
        auto quads = r.quads;
        // Quads at the same x keep the order in which the layout produced them, which keeps the
        // result repeatable.
        std::stable_sort(quads.begin(), quads.end(), [](const GlyphQuad& a, const GlyphQuad& b) {
            return a.rect.x < b.rect.x;
        });
        std::vector<std::uint32_t> order;
        for (const auto& q : quads) order.push_back(q.textIndex);
        return order;
    }

    // Cuts each line out of the source by its byte range. Trailing spaces are dropped, so a test
    // does not depend on which side of a break the space was put.
    static std::vector<std::string> LineTexts(std::string_view text, const TextLayoutResult& r) {
        std::vector<std::string> out;
        for (const auto& l : r.lines) {
            std::string s(text.substr(l.textStart, l.textEnd - l.textStart));
            while (!s.empty() && s.back() == ' ') s.pop_back();
            out.push_back(s);
        }
        return out;
    }

    TextSettings settings;
    GlyphAtlas atlas{512};
};

// Spaces have no quad and so no entry in visual. In "(سلام)" the brackets are bytes 0 and 9 and
// the letters start at 1, 3, 5 and 7. The lam-alef pair is one glyph carrying the lam's offset 3,
// so right-to-left order reads 9, 7, 3, 1, 0 from the left.
struct BidiCase {
    const char* name;
    const char* text;
    TextDirection direction;
    std::vector<std::uint32_t> visual;  // byte offsets left to right
};

// س=0 ل=2 ا=4 (joined into ل's lam-alef glyph) م=6 in the Arabic-first texts.
const BidiCase kBidiCases[] = {
    // Digits after Arabic belong to its run, yet still read left to right.
    {"LatinFirstThenArabicAndDigits",
     "abc سلام 123",
     TextDirection::Auto,
     {0, 1, 2, 13, 14, 15, 10, 6, 4}},
    {"ArabicFirstPutsLatinOnTheLeft", "سلام abc", TextDirection::Auto, {9, 10, 11, 6, 2, 0}},
    {"ForcedLeftToRight", "سلام abc", TextDirection::LeftToRight, {6, 2, 0, 9, 10, 11}},
    {"ForcedRightToLeftOnLatin", "ab!", TextDirection::RightToLeft, {2, 0, 1}},
    {"BracketsAroundArabic", "(سلام)", TextDirection::Auto, {9, 7, 3, 1, 0}},
};

void PrintTo(const BidiCase& c, std::ostream* os) { *os << c.text; }

// Joins the fixture with the parameter interface, so TEST_P can use settings and Lay as well as
// GetParam.
class BidiCases : public TextLayoutTest, public ::testing::WithParamInterface<BidiCase> {};

TEST_P(BidiCases, PutsRunsInDisplayOrder) {
    const auto& c = GetParam();
    settings.direction = c.direction;
    EXPECT_EQ(VisualOrder(Lay(c.text)), c.visual) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Table, BidiCases, ::testing::ValuesIn(kBidiCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextLayoutTest, TextInDisplayOrderIsNotReorderedAgain) {
    settings.bidi = false;
    // These are presentation forms already stored left to right. Each takes three bytes in UTF-8,
    // so an untouched order is 0, 3, 6.
    EXPECT_EQ(VisualOrder(Lay("\uFEE1\uFEFC\uFEB3")), (std::vector<std::uint32_t>{0, 3, 6}));
}

TEST_F(TextLayoutTest, ArabicStaysJoinedAcrossAColourTag) {
    const auto plain = Lay("سلام");
    const auto tagged = Lay("<color=red>س</color>لام");
    ASSERT_EQ(plain.quads.size(), tagged.quads.size());
    // The seen is drawn last (leftmost); its initial form has the same bitmap either way.
    const auto& a = plain.quads.back();
    const auto& b = tagged.quads.back();
    // Both results come from the same atlas, so equal uv means one shared bitmap. Had the tag
    // split the word for shaping, the seen would take its isolated form and a different place in
    // the atlas.
    EXPECT_EQ(a.uv, b.uv);
    EXPECT_EQ(b.color, Color(1, 0, 0, 1));
    EXPECT_EQ(plain.lines[0].width, tagged.lines[0].width);
}

TEST_F(TextLayoutTest, WrapsLatinAtSpaces) {
    // Measured while the settings are still at their defaults. The extra pixel absorbs rounding
    // but leaves no room for a third word.
    const float twoWords = MeasureText("aaa bbb", settings).preferredWidth;
    settings.width = twoWords + 1;
    const std::string text = "aaa bbb ccc ddd e";
    const auto r = Lay(text);
    EXPECT_EQ(LineTexts(text, r), (std::vector<std::string>{"aaa bbb", "ccc ddd", "e"}));
    for (const auto& line : r.lines) EXPECT_LE(line.width, settings.width);
}

TEST_F(TextLayoutTest, CutsAWordWiderThanTheLine) {
    settings.width = MeasureText("abc", settings).preferredWidth + 0.5f;
    const std::string text = "abcdefgh";
    const auto r = Lay(text);
    EXPECT_EQ(LineTexts(text, r), (std::vector<std::string>{"abc", "def", "gh"}));
    EXPECT_EQ(r.wordBreaks, 2) << "each cut inside the word is counted";
    EXPECT_EQ(Lay("abc def gh").wordBreaks, 0) << "breaks between words are not";
}

// Unlike the Latin case above, a word that is too wide stays whole and overflows the line, because
// cutting it would break the joins between its letters.
TEST_F(TextLayoutTest, NeverTearsAJoinedArabicWord) {
    const std::string text = "السلام عليكم ورحمة";
    settings.width = MeasureText("عل", settings).preferredWidth;  // narrower than any word
    EXPECT_EQ(LineTexts(text, Lay(text)), (std::vector<std::string>{"السلام", "عليكم", "ورحمة"}));
}

TEST_F(TextLayoutTest, WrapsBetweenIdeographsKeepingPunctuationOffTheLineStart) {
    const std::string text = "设计你梦想中的鞋子，选择颜色与材质。日本語の靴、ヒール。";
    const float ideograph = MeasureText("中", settings).preferredWidth;
    // Different widths move the breaks, so a mark lands on the limit in some of them. Nine
    // ideographs come before the first comma, so at 3 or 9 per line a plain count would start a
    // line with it.
    for (int perLine = 2; perLine <= 9; ++perLine) {
        settings.width = ideograph * perLine + 0.5f;
        const auto r = Lay(text);
        EXPECT_GT(r.lines.size(), 1u);
        for (const auto& line : r.lines) {
            EXPECT_LE(line.width, settings.width + ideograph)
                << perLine;  // a held-back mark may hang
            // The ideographs, kana and marks in this text take three bytes each in UTF-8, so three
            // bytes are exactly the first character of the line.
            const std::string start = text.substr(line.textStart, 3);
            EXPECT_TRUE(start != "，" && start != "。" && start != "、")
                << perLine << " starts with " << start;
        }
    }
}

TEST_F(TextLayoutTest, NoWrapKeepsOneLinePerParagraph) {
    // Far narrower than "aaa bbb" at size 20, so the first paragraph would wrap if the flag were
    // ignored.
    settings.width = 10;
    settings.wrap = false;
    const auto r = Lay("aaa bbb\nccc\n\nd");
    ASSERT_EQ(r.lines.size(), 4u);
    EXPECT_EQ(r.lines[2].quadCount, 0);
    EXPECT_GT(r.lines[2].height, 0) << "an empty line still takes its height";
}

TEST_F(TextLayoutTest, AlignsInTheRectangle) {
    settings.width = 300;
    settings.height = 100;
    // Laid out before the alignment is touched, as the reference for the quad offsets below. Its
    // width and height do not depend on the anchor.
    const auto natural = Lay("SAVE");
    const float w = natural.lines[0].width, h = natural.preferredHeight;
    // The free space is split as none, half or all. A text 60 wide would start at 0, 120 or 240 in
    // the 300 wide rectangle, and one 24 high at 0, 38 or 76 in the height of 100.
    const float left = 0, center = (300 - w) / 2, right = 300 - w;
    const float upper = 0, middle = (100 - h) / 2, lower = 100 - h;
    const struct {
        TextAnchor anchor;
        float x, y;
    } cases[] = {
        {TextAnchor::UpperLeft, left, upper},       {TextAnchor::UpperCenter, center, upper},
        {TextAnchor::UpperRight, right, upper},     {TextAnchor::MiddleLeft, left, middle},
        {TextAnchor::MiddleCenter, center, middle}, {TextAnchor::MiddleRight, right, middle},
        {TextAnchor::LowerLeft, left, lower},       {TextAnchor::LowerCenter, center, lower},
        {TextAnchor::LowerRight, right, lower},
    };
    for (const auto& c : cases) {
        settings.alignment = c.anchor;
        const auto r = Lay("SAVE");
        const int id = static_cast<int>(c.anchor);
        EXPECT_NEAR(r.lines[0].x, c.x, 0.01) << id;
        EXPECT_NEAR(r.lines[0].y, c.y, 0.01) << id;
        // Quads move with the line (within the one-pixel snap).
        EXPECT_NEAR(r.quads[0].rect.x - natural.quads[0].rect.x, c.x, 1.0) << id;
        EXPECT_NEAR(r.quads[0].rect.y - natural.quads[0].rect.y, c.y, 1.0) << id;
    }
}

TEST_F(TextLayoutTest, CentresEachLineOnItsOwn) {
    settings.width = 400;
    settings.alignment = TextAnchor::UpperCenter;
    const auto r = Lay("a\nlonger line");
    ASSERT_EQ(r.lines.size(), 2u);
    // Both midpoints must be 400 / 2. Centring the block as a whole with a shared left edge would
    // put the short line's midpoint well to the left.
    EXPECT_NEAR(r.lines[0].x + r.lines[0].width / 2, 200, 0.01);
    EXPECT_NEAR(r.lines[1].x + r.lines[1].width / 2, 200, 0.01);
}

TEST_F(TextLayoutTest, LineSpacingWidensTheGapsOnly) {
    const auto single = Lay("A");
    const float h = single.preferredHeight;
    settings.lineSpacing = 1.5f;
    const auto r = Lay("A\nB\nC");
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_NEAR(r.lines[1].y - r.lines[0].y, 1.5f * h, 0.01);
    // Baselines get a full pixel of tolerance where line tops get 0.01, which leaves room for
    // baselines rounded to whole pixels.
    EXPECT_NEAR(r.lines[2].baseline - r.lines[1].baseline, 1.5f * h, 1.0);
    // Three lines have two gaps of 1.5 h, and the last line adds its plain height: 4 h in all, or
    // 96 for h = 24. Spacing applied to the last line too would give 4.5 h.
    EXPECT_NEAR(r.preferredHeight, 2 * 1.5f * h + h, 0.01);
}

TEST_F(TextLayoutTest, PreferredSizes) {
    const auto unwrapped = Lay("aaa bbb ccc");
    // Half the natural width forces at least one break, and the wrapped height must then exceed
    // one and a half lines.
    settings.width = unwrapped.preferredWidth / 2;
    const auto wrapped = Lay("aaa bbb ccc");
    EXPECT_FLOAT_EQ(wrapped.preferredWidth, unwrapped.preferredWidth)
        << "preferred width ignores wrapping";
    EXPECT_GT(wrapped.preferredHeight, unwrapped.preferredHeight * 1.5f);
    EXPECT_FLOAT_EQ(Lay("ab  ").preferredWidth, Lay("ab").preferredWidth)
        << "trailing spaces are not ink";
    // Empty text still gives one line with a height, which differs from the result without a font,
    // where there are no lines at all.
    EXPECT_EQ(Lay("").lines.size(), 1u);
    EXPECT_GT(Lay("").preferredHeight, 0);
}

TEST_F(TextLayoutTest, RichTextStylesTheGlyphs) {
    const auto plain = Lay("mmm");
    const auto bold = Lay("<b>mmm</b>");
    EXPECT_GT(bold.lines[0].width, plain.lines[0].width);
    const auto big = Lay("m<size=40>m</size>m");
    // 40 is twice the base size of 20, so the tallest piece sets the height of the line. The
    // factor 1.8 instead of 2 leaves room for rounding.
    EXPECT_GT(big.lines[0].height, plain.lines[0].height * 1.8f);
    EXPECT_GT(big.quads[1].rect.height, plain.quads[1].rect.height * 1.8f);
    // All three stand on one baseline: their bottoms line up.
    EXPECT_NEAR(big.quads[0].rect.yMax(), big.quads[1].rect.yMax(), 1.5f);
    const auto coloured = Lay("a<color=#0000ff80>b</color>c");
    ASSERT_EQ(coloured.quads.size(), 3u);
    EXPECT_EQ(coloured.quads[0].color, settings.color);
    EXPECT_EQ(coloured.quads[1].color, Color(0, 0, 1, 128 / 255.0f));
    EXPECT_EQ(coloured.quads[2].color, settings.color);
    // Synthetic italic (CJK has no italic face) leans the bitmap: wider than upright.
    const auto upright = Lay("中");
    const auto slanted = Lay("<i>中</i>");
    EXPECT_GT(slanted.quads[0].rect.width, upright.quads[0].rect.width);
}

TEST_F(TextLayoutTest, MalformedTagsAreDrawn) {
    // The unclosed tag is drawn as <, b and > in front of the x, which makes four quads. The
    // closed pair leaves only the x.
    EXPECT_EQ(Lay("<b>x").quads.size(), 4u);
    EXPECT_EQ(Lay("<b>x</b>").quads.size(), 1u);
}

TEST_F(TextLayoutTest, PixelScaleRasterisesFinerAtTheSameLayoutSize) {
    const auto one = Lay("Hg");
    settings.pixelScale = 2;
    const auto two = Lay("Hg");
    EXPECT_NEAR(two.lines[0].width, one.lines[0].width, 0.01);
    ASSERT_EQ(one.quads.size(), two.quads.size());
    const auto& page = atlas.page(two.quads[0].page);
    // uv times the page width gives texels. A glyph 12 texels wide at scale 1 should take about 24
    // at scale 2, while its rectangle stays about 12 wide. The tolerances cover rounding to whole
    // pixels.
    EXPECT_NEAR(two.quads[0].uv.width * page.width, 2 * one.quads[0].uv.width * page.width, 2.0);
    EXPECT_NEAR(two.quads[0].rect.width, one.quads[0].rect.width, 1.0);
}

TEST_F(TextLayoutTest, LanguageHintPicksRegionalGlyphForms) {
    // The same ideographs are drawn differently in Japanese and in Chinese.
    settings.font = FontLibrary::Get("fallback");
    ASSERT_TRUE(settings.font);
    settings.language = "zh-Hans";
    Lay("直骨");
    const auto chinese = atlas.glyphCount();
    Lay("直骨");
    // The repeat must add nothing. This shows that the later growth comes from the language and
    // not from laying the text out again.
    EXPECT_EQ(atlas.glyphCount(), chinese);
    settings.language = "ja";
    Lay("直骨");
    // Both ideographs need a new bitmap, so exactly two are added.
    EXPECT_EQ(atlas.glyphCount(), chinese + 2);
}

TEST_F(TextLayoutTest, KeptShapingGivesTheSameQuadsAsFreshShaping) {
    const std::string text = "Größe سلام 中文 <b>bold</b>";
    settings.width = 120;
    const auto first = Lay(text);
    const auto kept = Lay(text);
    // Drops only the shaping results. The atlas keeps its bitmaps, so the fresh layout must find
    // the same uv as well as the same positions.
    ClearShapeCache();
    const auto fresh = Lay(text);
    ASSERT_EQ(first.quads.size(), fresh.quads.size());
    for (std::size_t i = 0; i < fresh.quads.size(); ++i) {
        EXPECT_EQ(kept.quads[i].rect, fresh.quads[i].rect) << i;
        EXPECT_EQ(kept.quads[i].uv, fresh.quads[i].uv) << i;
    }
    // The same letters in another font are shaped anew, not taken from the first font.
    const float regularWidth = Lay("abc").lines[0].width;
    settings.font = FontLibrary::Get("korean");
    ASSERT_TRUE(settings.font);
    // Compares advances and not bitmaps: a width equal to the first font's would point to shaping
    // results reused without regard to the font.
    EXPECT_NE(Lay("abc").lines[0].width, regularWidth);
}

TEST_F(TextLayoutTest, NoFontGivesAnEmptyLayout) {
    settings.font = nullptr;
    const auto r = Lay("abc");
    EXPECT_TRUE(r.quads.empty());
    EXPECT_TRUE(r.lines.empty());
}

TEST(GlyphAtlasTest, RasterisesOnceAndMarksPagesDirty) {
    GlyphAtlas atlas(256);
    TextSettings settings;
    settings.font = FontLibrary::Get("regular");
    ASSERT_TRUE(settings.font);
    settings.size = 30;
    LayoutText("Heelcraft", settings, atlas);
    // With a single page, the checks on page 0 cover the whole atlas.
    ASSERT_EQ(atlas.pageCount(), 1);
    EXPECT_TRUE(atlas.page(0).dirty);
    EXPECT_GT(atlas.page(0).dirtyX1, atlas.page(0).dirtyX0);
    const auto glyphs = atlas.glyphCount();
    // Must come before the second layout, or the flag left by the first one would hide whether
    // anything new was written.
    atlas.ClearDirty();

    const auto again = LayoutText("Heelcraft", settings, atlas);
    EXPECT_EQ(atlas.glyphCount(), glyphs);
    EXPECT_FALSE(atlas.page(0).dirty) << "a warm layout uploads nothing";
    // Every quad samples ink that was really written.
    for (const auto& q : again.quads) {
        // Turns the uv rectangle back into texels and adds up their coverage. A sum of zero would
        // mean the quad points at an empty part of the page.
        const auto& page = atlas.page(q.page);
        int ink = 0;
        const int x0 = static_cast<int>(q.uv.x * page.width),
                  y0 = static_cast<int>(q.uv.y * page.height);
        for (int y = 0; y < static_cast<int>(q.uv.height * page.height); ++y)
            for (int x = 0; x < static_cast<int>(q.uv.width * page.width); ++x)
                ink += page.at(x0 + x, y0 + y);
        EXPECT_GT(ink, 0);
    }

    settings.size = 31;
    LayoutText("H", settings, atlas);
    // H is already stored at size 30, so the one added glyph can only come from the change of
    // size.
    EXPECT_EQ(atlas.glyphCount(), glyphs + 1) << "another size is another glyph";
    EXPECT_TRUE(atlas.page(0).dirty);
}

TEST(GlyphAtlasTest, OpensPagesAsItFills) {
    // At size 24 only a few ideographs fit on a page 64 texels wide, so the 16 different ones
    // below have to spread over several pages.
    GlyphAtlas atlas(64);
    TextSettings settings;
    settings.font = FontLibrary::Get("fallback");
    ASSERT_TRUE(settings.font);
    settings.size = 24;
    const auto r = LayoutText("设计你梦想中的鞋子选择颜色与材质", settings, atlas);
    EXPECT_GT(atlas.pageCount(), 2);
    EXPECT_EQ(r.quads.size(), 16u);
    // Quads on different pages never overlap inside their own page.
    for (std::size_t i = 0; i < r.quads.size(); ++i)
        for (std::size_t j = i + 1; j < r.quads.size(); ++j) {
            const auto &a = r.quads[i].uv, &b = r.quads[j].uv;
            // Rectangles on different pages may coincide, and equal ones on the same page are one
            // stored glyph used twice. Neither counts as an overlap.
            if (r.quads[i].page != r.quads[j].page || r.quads[i].uv == r.quads[j].uv) continue;
            // Two rectangles are apart when one ends before or exactly where the other begins on
            // either axis, so touching edges are allowed.
            const bool apart =
                a.xMax() <= b.x || b.xMax() <= a.x || a.yMax() <= b.y || b.yMax() <= a.y;
            EXPECT_TRUE(apart) << i << " " << j;
        }
    settings.size = 200;
    EXPECT_TRUE(LayoutText("W", settings, atlas).quads.empty())
        << "too big for a page: skipped, not crashed";
}

}  // namespace
