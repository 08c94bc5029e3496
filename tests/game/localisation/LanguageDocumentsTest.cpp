// The shipped language documents: complete, translated, in capitals, and drawable.
#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <set>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"
#include "tests/game/localisation/LanguageFixture.h"

using namespace engine;
using game::LanguageManager;
using testing_localisation::DocumentTexts;

namespace {

// Texts a language writes exactly as English does; anything else equal to the British
// document is English left over.
const std::set<std::pair<std::string, int>> kSameAsEnglish = {
    {"_ger", 44}, {"_fr", 44},  {"_ita", 44}, {"_por", 44},
    {"_swe", 44}, {"_pol", 44}, {"_ms", 44},  {"_jp", 44},  // "OK"
    {"_spa", 45}, {"_ita", 45},                             // "NO"
    {"_spa", 29}, {"_ita", 29}, {"_por", 29}, {"_id", 29},  // "ZOOM"
};

class EveryDocument : public ::testing::TestWithParam<LanguageManager::Language> {};

TEST_P(EveryDocument, HasEveryTextTranslatedAndNoneEmpty) {
    const auto& language = GetParam();
    const auto texts = DocumentTexts(language.suffix);
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(LanguageManager::kTextCount));
    const auto english = DocumentTexts("_uk");
    ASSERT_EQ(english.size(), texts.size());
    const bool isEnglish =
        language.suffix == std::string("_uk") || language.suffix == std::string("_usa");
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_FALSE(texts[i].find_first_not_of(" \t\n") == std::string::npos) << "position " << i;
        if (!isEnglish && !kSameAsEnglish.contains({language.suffix, static_cast<int>(i)})) {
            EXPECT_NE(texts[i], english[i]) << "position " << i << " left in English";
        }
    }
}

TEST_P(EveryDocument, IsInCapitalsWhereTheScriptHasThem) {
    for (const auto& text : DocumentTexts(GetParam().suffix))
        for (char32_t c : DecodeUtf8(text).chars)
            EXPECT_FALSE(u_islower(static_cast<UChar32>(c))) << text;
}

// Every glyph in the font the game picks for the language, laid out with its tag.
TEST_P(EveryDocument, EveryGlyphIsInTheFontOfItsLanguage) {
    Scene scene;
    auto* lm = GameObject::Create("SceneCamera")->AddComponent<LanguageManager>();
    const auto font = lm->GetFont(GetParam().suffix);
    ASSERT_TRUE(font);
    TextSettings settings;
    settings.font = font;
    settings.language = GetParam().tag;
    for (const auto& text : DocumentTexts(GetParam().suffix)) {
        EXPECT_TRUE(font->Covers(DecodeUtf8(text).chars)) << text;
        EXPECT_EQ(MeasureText(text, settings).missingGlyphs, 0) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryDocument, ::testing::ValuesIn(LanguageManager::Languages()),
                         [](const auto& info) { return std::string(info.param.key); });

TEST(LanguageDocuments, AmericanAndBritishKeepTheirOwnSpelling) {
    const auto uk = DocumentTexts("_uk"), us = DocumentTexts("_usa");
    ASSERT_EQ(uk.size(), static_cast<std::size_t>(LanguageManager::kTextCount));
    ASSERT_EQ(us.size(), static_cast<std::size_t>(LanguageManager::kTextCount));
    EXPECT_EQ(uk[23], "CHOOSE COLOUR");
    EXPECT_EQ(us[23], "CHOOSE COLOR");
}

// The UI text shapes and reorders by itself: the Arabic document is plain text in
// reading order, with no presentation forms baked in.
TEST(LanguageDocuments, ArabicIsStoredInLogicalOrder) {
    for (const auto& text : DocumentTexts("_sau"))
        for (char32_t c : DecodeUtf8(text).chars) {
            EXPECT_FALSE(c >= 0xFB50 && c <= 0xFDFF) << text;
            EXPECT_FALSE(c >= 0xFE70 && c <= 0xFEFF) << text;
        }
}

}  // namespace
