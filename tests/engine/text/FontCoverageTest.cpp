/*
 * Checks that the named fonts can draw a sentence in each listed language, and how a font chooses
 * among its families. A parameterised suite lays out each sentence with three fonts, while the
 * single tests cover missing characters, failed loads, late opening of families and styled faces.
 * FamilyFor turns a character into a family index, or -1 when none has it, and Resolve turns that
 * index plus the wanted style into a face and flags for faked bold or italic.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

using namespace engine;

namespace {

// The language also becomes part of a test name, so it may hold only letters, digits and
// underscores.
struct Sample {
    const char* language;  // the game's language key
    const char* sentence;
};

// One sentence per shipped language, with the letters that set its script apart.
const Sample kSamples[] = {
    {"Russian", "Создай туфли своей мечты: ёжик, Щука, ЪЭЮЯ!"},
    {"Turkey", "Hayalinizdeki ayakkabıyı tasarlayın: ğüşöç İĞŞ"},
    {"Serbia", "Направите ципелу својих снова: ђ ћ џ љ њ ј Ђ Ћ Џ"},
    {"Germany", "Entwirf deinen Traumschuh: Größe, Fußbett, ÄÖÜ"},
    {"China", "設計你夢想中的鞋子，選擇顏色與材質。"},
    {"SimplifiedChinese", "设计你梦想中的鞋子，选择颜色与材质。"},
    {"Spain", "Diseña el zapato de tus sueños: ¿tacón alto? ¡Sí!"},
    {"Greece", "Σχεδιάστε το παπούτσι των ονείρων σας· ΑΒΓΔ άέήίόύώ ϊΰ"},
    {"SaudiArabia", "صمّم حذاء أحلامك، واختر الألوان ١٢٣؟"},
    {"UnitedKingdom", "Design the shoe of your dreams: colour, heel & sole."},
    {"Sweden", "Designa dina drömskor: klack, sula och färg – åäö ÅÄÖ"},
    {"Japan", "夢の靴をデザインしよう！ヒールの高さを選んでください。"},
    {"Poland", "Zaprojektuj buty swoich marzeń: ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ"},
    {"Indonesia", "Rancang sepatu impianmu dan pilih warnanya."},
    {"France", "Créez la chaussure de vos rêves : talon, œillet, « à bientôt » !"},
    {"SouthKorea", "꿈의 신발을 디자인하세요! 굽 높이를 선택하세요."},
    {"Portugal", "Crie o sapato dos seus sonhos: salto, sola e coração."},
    {"America", "Design the shoe of your dreams: color, heel and sole."},
    {"Italy", "Disegna la scarpa dei tuoi sogni: è già pronta!"},
    {"Malesia", "Reka kasut impian anda dan pilih warnanya."},
};

// GoogleTest prints a parameter through this, which keeps the whole sentence out of its messages.
void PrintTo(const Sample& s, std::ostream* os) { *os << s.language; }

// The order matters: the sample comes first and the font name second, both in the test body and in
// the name generator.
class EveryLanguage : public ::testing::TestWithParam<std::tuple<Sample, const char*>> {};

// Every named font must draw every language: the game picks one per language, and a
// player can still meet other scripts (names, mixed texts).
TEST_P(EveryLanguage, HasAGlyphForEveryCharacter) {
    const auto& [sample, fontName] = GetParam();
    const auto font = FontLibrary::Get(fontName);
    ASSERT_TRUE(font);
    // Asks about the characters as written; the layout below checks the same sentence by the
    // glyphs it failed to find.
    EXPECT_TRUE(font->Covers(DecodeUtf8(sample.sentence).chars));

    TextSettings settings;
    settings.font = font;
    settings.size = 24;
    GlyphAtlas atlas(512);
    const auto layout = LayoutText(sample.sentence, settings, atlas);
    EXPECT_EQ(layout.missingGlyphs, 0);
    // Guards against a layout that reports nothing missing because it placed nothing.
    EXPECT_GT(layout.quads.size(), 10u);
}

// Twenty sentences times three fonts give sixty tests.
INSTANTIATE_TEST_SUITE_P(Samples, EveryLanguage,
                         ::testing::Combine(::testing::ValuesIn(kSamples),
                                            ::testing::Values("regular", "fallback", "korean")),
                         [](const auto& info) {
                             // Joins both parts to keep names unique, for example Japan_korean.
                             return std::string(std::get<0>(info.param).language) + "_" +
                                    std::get<1>(info.param);
                         });

TEST(FontCoverage, MissingCharacterIsCounted) {
    TextSettings settings;
    settings.font = FontLibrary::Get("regular");
    ASSERT_TRUE(settings.font);
    // A Linear B syllable: no Noto face of ours has it.
    EXPECT_FALSE(settings.font->Covers(U"\U00010000"));
    // \U takes exactly eight hex digits, so the final b is a separate letter: three characters, of
    // which only the middle one is missing.
    EXPECT_EQ(MeasureText("a\U00010000b", settings).missingGlyphs, 1);
    EXPECT_EQ(MeasureText("a\tb\n", settings).missingGlyphs, 0) << "controls need no glyph";
}

TEST(FontCoverage, UnknownFontOrMissingFileIsNullAndLogged) {
    EXPECT_EQ(FontLibrary::Get("comic"), nullptr);
    EXPECT_EQ(FontFace::Load("/nonexistent/font.ttf"), nullptr);
    // A chain whose only file can't be opened gives no font at all, whereas the next test still
    // gets one because a later family opens.
    EXPECT_EQ(Font::FromFiles("none", {{"nothing.ttf", {}, {}, {}, 0}}, "/nonexistent"), nullptr);
}

// A chain's later families (the CJK collections are 20 MB each) open when a text first
// needs one of their characters, not when the font is made.
TEST(FontCoverage, LaterFamiliesOpenWhenATextFirstNeedsThem) {
    // Capturing has to begin before the font is made, since the lead's failure is logged during
    // that call.
    LogCapture log;
    const auto font = Font::FromFiles("lazy",
                                      {{"missing-lead.ttf", {}, {}, {}, 0},
                                       {"NotoSans-Regular.ttf", {}, {}, {}, 0},
                                       {"missing-cjk.ttf", {}, {}, {}, 0}},
                                      FontLibrary::FontsFolder());
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(log.Count("missing-lead.ttf"), 1) << "the lead is opened at once, and skipped";
    // Noto Sans is second in the list yet has index 0, so a skipped lead takes up no index.
    EXPECT_EQ(font->FamilyFor(U'A'), 0);
    EXPECT_FALSE(log.Contains("missing-cjk.ttf")) << "not opened for Latin text";
    EXPECT_EQ(font->FamilyFor(U'\u4E2D'), -1);
    // Asked again on purpose: the count below stays at one only if a failed open is remembered and
    // not retried.
    EXPECT_EQ(font->FamilyFor(U'\u4E2D'), -1);
    EXPECT_EQ(log.Count("missing-cjk.ttf"), 1) << "tried at the first need, once";
}

TEST(FontCoverage, StyledFacesAreRealWhereTheFamilyHasThem) {
    const auto font = FontLibrary::Get("regular");
    ASSERT_TRUE(font);
    const int latin = font->FamilyFor(U'a');
    const int arabic = font->FamilyFor(U'\u0628');
    const int cjk = font->FamilyFor(U'\u9774');
    // A -1 from FamilyFor is no valid family, so the test stops before passing one to Resolve.
    ASSERT_TRUE(latin >= 0 && arabic >= 0 && cjk >= 0);
    EXPECT_NE(latin, arabic);
    EXPECT_NE(arabic, cjk);

    // The last two arguments are bold, then italic.
    const auto boldItalic = font->Resolve(latin, U'a', true, true);
    EXPECT_TRUE(boldItalic.face->isBold() && boldItalic.face->isItalic());
    // With a real bold italic face both flags must stay off, or the style would be applied a
    // second time on top of it.
    EXPECT_FALSE(boldItalic.fakeBold || boldItalic.fakeItalic);
    // Arabic has a bold face but no italic: slant the bold one.
    const auto arabicBoldItalic = font->Resolve(arabic, U'\u0628', true, true);
    EXPECT_TRUE(arabicBoldItalic.face->isBold());
    EXPECT_TRUE(arabicBoldItalic.fakeItalic);
    EXPECT_FALSE(arabicBoldItalic.fakeBold);
    // Only italic is wanted here, and this family has no slanted face for it, so the slant is
    // faked.
    const auto cjkItalic = font->Resolve(cjk, U'\u9774', false, true);
    EXPECT_TRUE(cjkItalic.fakeItalic);
}

}  // namespace
