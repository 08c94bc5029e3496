/*
 * Runs the rich text parser over a table of markup strings and checks the styled spans that come
 * out. Each table row holds a markup string and the spans it should give, and one parameterised
 * test parses the row and compares text, style and colour span by span. A tag that is malformed,
 * unknown or unclosed is expected back as ordinary characters, so those rows list the tag inside a
 * span's text. Separate tests below cover byte offsets, parsing with tags switched off, and the
 * colour parser by itself.
 */
#include <gtest/gtest.h>

#include "engine/text/RichText.h"

using namespace engine;

namespace {

// Holds the same values as the defaults of Span, so a row such as {"a"} means "text in the base
// style". Change one and the other must follow.
const TextStyle kBase{false, false, Colors::black, 20.0f};

// One expected span: its text and style.
struct Span {
    std::string text;
    bool bold = false, italic = false;
    Color color = Colors::black;
    float size = 20.0f;
};

// The name becomes part of the test's name, so it must be unique in the table and made of letters,
// digits or underscores.
struct RichCase {
    const char* name;
    const char* markup;
    std::vector<Span> spans;
};

const Color kRed{1, 0, 0, 1};
// 0x80 is 128, and 128 / 255 is about 0.50196. A plain 0.5 would miss the 1e-6 tolerance used
// below.
const Color kHalfGreen{0, 1, 0, 0x80 / 255.0f};

const RichCase kCases[] = {
    {"PlainText", "SAVE", {{"SAVE"}}},
    {"Bold", "a<b>b</b>c", {{"a"}, {"b", true}, {"c"}}},
    {"NestedBoldItalic", "<b>x<i>y</i></b>", {{"x", true}, {"y", true, true}}},
    {"HexColour", "<color=#ff0000>r</color>", {{"r", false, false, kRed}}},
    {"HexColourWithAlpha", "<color=#00ff0080>g</color>", {{"g", false, false, kHalfGreen}}},
    {"NamedColour", "<color=red>r</color>", {{"r", false, false, kRed}}},
    {"QuotedColour", "<color=\"red\">r</color>", {{"r", false, false, kRed}}},
    {"Size", "<size=32>big</size> small", {{"big", false, false, Colors::black, 32}, {" small"}}},
    {"ColourInsideSizeInsideBold",
     "<b><size=10><color=red>x</color>y</size></b>",
     {{"x", true, false, kRed, 10}, {"y", true, false, Colors::black, 10}}},
    {"SameTagNested",
     "<size=30>a<size=40>b</size>c</size>",
     {{"a", false, false, Colors::black, 30},
      {"b", false, false, Colors::black, 40},
      {"c", false, false, Colors::black, 30}}},
    {"UnknownTagLiteral", "<u>x</u>", {{"<u>x</u>"}}},
    {"UnclosedTagLiteral", "<b>x", {{"<b>x"}}},
    {"StrayClosingTagLiteral", "x</b>", {{"x</b>"}}},
    {"BadColourLiteral", "<color=#12345>x</color>", {{"<color=#12345>x</color>"}}},
    {"UnknownColourNameLiteral", "<color=pinkish>x</color>", {{"<color=pinkish>x</color>"}}},
    {"BadSizeLiteral", "<size=big>x</size>", {{"<size=big>x</size>"}}},
    {"NegativeSizeLiteral", "<size=-4>x</size>", {{"<size=-4>x</size>"}}},
    {"UnterminatedTagLiteral", "a <b x", {{"a <b x"}}},
    {"LessThanSignKept", "1 < 2 <b>ok</b>", {{"1 < 2 "}, {"ok", true}}},
    // </b> closes the outer <b>; the <i> left open inside it is shown as typed.
    {"CrossedTagsKeepTheInnerOpenOneLiteral", "<b><i>x</b></i>", {{"<i>x", true}, {"</i>"}}},
    {"ValueOnBoldLiteral", "<b=1>x</b>", {{"<b=1>x</b>"}}},
    {"TagsAroundArabic", "<color=red>سلام</color>", {{"سلام", false, false, kRed}}},
};

// googletest finds this by argument lookup and shows the markup in its output instead of the
// struct's raw bytes.
void PrintTo(const RichCase& c, std::ostream* os) { *os << c.markup; }

class RichTextCases : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextCases, SplitsIntoStyledSpans) {
    const auto& c = GetParam();
    const StyledText parsed = ParseRichText(c.markup, kBase);
    // Fatal on purpose: the loop indexes parsed.spans by the expected count.
    ASSERT_EQ(parsed.spans.size(), c.spans.size()) << c.markup << " -> " << parsed.plain();
    std::string plain;
    for (std::size_t i = 0; i < c.spans.size(); ++i) {
        const auto& got = parsed.spans[i];
        const auto& want = c.spans[i];
        // start and end index code points in chars, with end exclusive. A temporary StyledText
        // lets plain() turn the slice into UTF-8 for comparison: "a<b>b</b>c" gives the slices
        // [0,1), [1,2) and [2,3).
        StyledText piece;
        piece.chars = parsed.chars.substr(got.start, got.end - got.start);
        EXPECT_EQ(piece.plain(), want.text) << "span " << i;
        EXPECT_EQ(got.style.bold, want.bold) << "span " << i;
        EXPECT_EQ(got.style.italic, want.italic) << "span " << i;
        EXPECT_EQ(got.style.size, want.size) << "span " << i;
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(got.style.color[k], want.color[k], 1e-6) << "span " << i;
        plain += want.text;
    }
    // The joined span texts must equal the whole text, so a character that falls outside every
    // span is caught here.
    EXPECT_EQ(parsed.plain(), plain);
    EXPECT_EQ(parsed.offsets.size(), parsed.chars.size());
}

INSTANTIATE_TEST_SUITE_P(Table, RichTextCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RichText, OffsetsPointIntoTheMarkup) {
    const std::string markup = "<b>é</b>x";
    const StyledText parsed = ParseRichText(markup, kBase);
    ASSERT_EQ(parsed.chars, U"éx");
    // The é starts after the three bytes of <b>. It takes bytes 3 and 4, </b> takes 5 to 8, and x
    // is at byte 9, so offsets count markup bytes and not visible characters.
    EXPECT_EQ(parsed.offsets[0], 3u);
    EXPECT_EQ(parsed.offsets[1], markup.find('x'));
}

TEST(RichText, OffLeavesTagsAsText) {
    const StyledText parsed = ParseRichText("<b>x</b>", kBase, false);
    EXPECT_EQ(parsed.plain(), "<b>x</b>");
    ASSERT_EQ(parsed.spans.size(), 1u);
    EXPECT_FALSE(parsed.spans[0].style.bold);
}

// Short and long hex forms are accepted in either case, with an optional alpha pair. Bad digits, a
// missing # and empty input give a result that tests false.
TEST(RichText, ColourForms) {
    EXPECT_EQ(ParseColor("#fff"), Color(1, 1, 1, 1));
    EXPECT_EQ(ParseColor("#FF000000"), Color(1, 0, 0, 0));
    EXPECT_FALSE(ParseColor("#ggg"));
    EXPECT_FALSE(ParseColor("ff0000"));
    EXPECT_FALSE(ParseColor(""));
}

}  // namespace
