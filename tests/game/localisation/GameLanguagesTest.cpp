// The real game scene in every language: chosen, restarted, and read off the screens.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/text/Font.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/HeadlessGame.h"
#include "tests/game/localisation/LanguageFixture.h"

using namespace engine;
using game::LanguageManager;

namespace {

struct Shown {
    const char* path;  // under UiCanvasMainMenu
    int position;      // in the language document
};

const Shown kLabels[] = {
    {"MainMenu/NewDesignButton/Text", 0},
    {"MainMenu/LoadButton/Text", 1},
    {"BuildMode2/Title", 22},
    {"BuildMode2/SCROLLholder/ScrollMesh/Scroll/ButtonEmpty/Buy/Text", 48},
    {"Options/Background/MenuHolder/MenuGrid/BackgroundButton/Sound/Text", 2},
    {"Options/Background/MenuHolder/MenuGrid/Languages/Title", 4},
    {"Options/Background/MenuHolder/MenuGrid/RateButton/Text", 5},
    {"Options/Background/MenuHolder/MenuGrid/LogInButton/Text", 6},
    {"BuildMode4/ExportButton/Text", 58},
    {"TextShare/Background/MenuHolder/MenuGrid/ShareFacebookButton/Text", 60},
    {"TextShare/Background/MenuHolder/MenuGrid/ShareInstagramButton/Text", 61},
    {"BuildMode4/Title", 62},
    {"Options/Background/Title", 63},
    {"BuildMode1/Choices/BootsButton/Name", 64},
    {"BuildMode1/Choices/RegularButton/Name", 65},
    {"BuildMode1/Choices/SandalsButton/Name", 66},
    {"BuildMode1.5/Choices/HighHeelsButton/Name", 67},
    {"BuildMode1.5/Choices/MediumHeelsButton/Name", 68},
    {"BuildMode1.5/Choices/KittenHeelsButton/Name", 69},
};

// The language cards of Options: only the current one is ringed.
void ExpectOnlyTheCurrentLanguageRinged(const std::string& key) {
    Transform* list = GameObject::FindIncludingInactive(
                          "UiCanvasMainMenu/Options/Background/MenuHolder/MenuGrid/Languages/"
                          "SCROLLholder/ScrollLanguages/Scroll")
                          ->transform();
    int ringed = 0;
    for (Transform* card : list->children()) {
        const bool on = card->Find("Selected")->gameObject()->GetComponent<Image>()->enabled();
        EXPECT_EQ(on, card->gameObject()->name() == key) << card->gameObject()->name();
        ringed += on;
    }
    EXPECT_EQ(ringed, 1);
}

// Most of these panels may be hidden at the time, so inactive objects are searched too. A missing
// object and a missing Text both give null, which the caller asserts on.
Text* TextAt(const std::string& path) {
    GameObject* go = GameObject::FindIncludingInactive("UiCanvasMainMenu/" + path);
    return go ? go->GetComponent<Text>() : nullptr;
}

}  // namespace

TEST(GameLanguages, EachLanguageIsShownAfterARestartWithEveryGlyph) {
    HEADLESS_GAME(game);
    ASSERT_TRUE(game.LoadScene("Game"));
    game.Step(2);
    for (const auto& language : LanguageManager::Languages()) {
        SCOPED_TRACE(language.key);
        ASSERT_TRUE(GameObject::Find("SceneCamera")
                        ->SendMessage("ClickOnLanguage", std::string_view(language.key)));
        PlayerPrefs::Close();  // a quit: the store saves and the next start reads it
        ASSERT_TRUE(game.LoadScene("Game"));
        game.Step(2);
        const auto texts = testing_localisation::DocumentTexts(language.suffix);
        ASSERT_EQ(texts.size(), static_cast<std::size_t>(LanguageManager::kTextCount));
        for (const Shown& s : kLabels) {
            Text* label = TextAt(s.path);
            ASSERT_TRUE(label) << s.path;
            EXPECT_EQ(label->text(), texts[s.position]) << s.path;
            ASSERT_TRUE(label->font()) << s.path;
            EXPECT_TRUE(label->font()->Covers(DecodeUtf8(label->text()).chars)) << s.path;
            EXPECT_EQ(label->layout().missingGlyphs, 0) << s.path;
        }
        Image* flag = GameObject::FindIncludingInactive(
                          "UiCanvasMainMenu/Options/Background/MenuHolder/MenuGrid/Languages/"
                          "CurrentLanguage/Image")
                          ->GetComponent<Image>();
        EXPECT_EQ(flag->sprite, Resources::LoadSprite(std::string("Flags/") + language.key));
        ExpectOnlyTheCurrentLanguageRinged(language.key);
    }
    EXPECT_FALSE(game.log().Contains("LanguageManager:")) << "no label or document missing";
}
