#include <gtest/gtest.h>

#include "engine/text/ArabicShaping.h"
#include "engine/text/Utf8.h"

using namespace engine;

namespace {

struct ShapingCase {
    const char* name;
    const char* input;
    bool tashkeel, hinduNumbers;
    std::u32string expected;  // display order, left to right
};

// Forms: U+FExx presentation forms, named by the letter and its joining position.
const ShapingCase kCases[] = {
    // seen initial, lam-alef final ligature, meem isolated (alef never joins onward)
    {"LamAlefLigatureInsideWord", "سلام", false, false, U"\uFEE1\uFEFC\uFEB3"},
    {"LamAlefAlone", "لا", false, false, U"\uFEFB"},
    {"LamAlefWithHamzaAbove", "لأ", false, false, U"\uFEF7"},
    {"IsolatedLetter", "ب", false, false, U"\uFE8F"},
    // beh initial, beh medial, beh final
    {"InitialMedialFinal", "ببب", false, false, U"\uFE90\uFE92\uFE91"},
    // dal joins only to the right: ain initial, dal final, dal isolated
    {"RightJoiningOnlyLetters", "عدد", false, false, U"\uFEA9\uFEAA\uFECB"},
    {"TwoWordsReversed", "من هو", false, false, U"\uFEEE\uFEEB \uFEE6\uFEE3"},
    // meem-fatha reh-sukun hah-fatha beh-tanween alef: marks follow their letters
    {"DiacriticsKept", "مَرْحَبًا", true, false,
     U"\uFE8E\uFE92\u064B\uFEA3\u064E\uFEAE\u0652\uFEE3\u064E"},
    {"DiacriticsDropped", "مَرْحَبًا", false, false, U"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
    // a shadda between lam and alef does not stop the ligature once dropped
    {"DroppedShaddaStillLigates", "لّا", false, false, U"\uFEFB"},
    // a vowel on the lam still ligates; the vowel follows the ligature
    {"LamWithFathaStillLigates", "لَا", true, false, U"\uFEFB\u064E"},
    // seen-fatha initial, lam-alef final with the lam's fatha, meem with dammatan
    {"LamMarkInsideWord", "سَلَامٌ", true, false, U"\uFEE1\u064C\uFEFC\u064E\uFEB3\u064E"},
    // the lam's marks go first, then the alef's own
    {"LamAndAlefMarksBothKept", "لًاً", true, false, U"\uFEFB\u064B\u064B"},
    {"LamShaddaFathaAlefMadda", "\u0644\u0651\u064E\u0622", true, false, U"\uFEF5\u0651\u064E"},
    {"EasternDigitsStayLeftToRight", "عدد 123", false, true,
     U"\u0661\u0662\u0663 \uFEA9\uFEAA\uFECB"},
    {"WesternDigitsStayLeftToRight", "عدد 123", false, false, U"123 \uFEA9\uFEAA\uFECB"},
    {"MirroredBrackets", "(سلام)", false, false, U"(\uFEE1\uFEFC\uFEB3)"},
    {"LatinSentenceWithArabicWord", "Hi سلام!", false, false, U"Hi \uFEE1\uFEFC\uFEB3!"},
    {"LatinOnlyUnchanged", "Shoe 42", false, false, U"Shoe 42"},
    {"LinesReorderedOneByOne", "من\nهو", false, false, U"\uFEE6\uFEE3\n\uFEEE\uFEEB"},
    {"Empty", "", true, true, U""},
};

void PrintTo(const ShapingCase& c, std::ostream* os) { *os << c.name; }

class ArabicShapingCases : public ::testing::TestWithParam<ShapingCase> {};

TEST_P(ArabicShapingCases, GivesJoinedFormsInDisplayOrder) {
    const auto& c = GetParam();
    const auto shaped = ArabicShaping::Fix(c.input, c.tashkeel, c.hinduNumbers);
    EXPECT_EQ(DecodeUtf8(shaped).chars, c.expected) << c.input << " -> " << shaped;
}

INSTANTIATE_TEST_SUITE_P(Table, ArabicShapingCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ArabicShaping, DefaultsKeepDiacriticsAndUseEasternDigits) {
    EXPECT_EQ(DecodeUtf8(ArabicShaping::Fix("بَ 7")).chars, U"\u0667 \uFE8F\u064E");
}

}  // namespace
