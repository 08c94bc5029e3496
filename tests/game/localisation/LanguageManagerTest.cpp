#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/text/Font.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Button.h"
#include "support/TempFolder.h"
#include "tests/game/localisation/LanguageFixture.h"

using namespace engine;
using game::LanguageManager;
using testing_localisation::DocumentTexts;
using testing_localisation::LanguageTest;

namespace {

// Positions of the texts the fixture's labels show.
constexpr int kNewDesign = 0, kLoad = 1, kSoundOn = 2, kSoundOff = 3, kChooseColor = 23,
              kRemoveAll = 35, kFirstMessage = 36, kOk = 44, kBuy = 48, kHeel = 55;

// The game's sounds convert on workers and play from the moment they are ready.
void WaitForTheSounds() {
    // One deadline covers both sounds. When it passes, the wait simply ends, and a check that
    // needs sound fails afterwards on a silent mix.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (const char* path : {"Sounds/Music", "Sounds/Button"})
        if (const auto clip = engine::LoadAudioClip(path))
            while (!clip->ready() && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Pulls samples straight from the mixer, so no time has to pass. Each frame holds two samples:
// 4800 frames fill 9600 floats. The result is the largest absolute sample, and exactly 0 means
// silence.
float Loudest(int frames) {
    // Without the wait, a sound still being converted would look like silence, and the tests for
    // silence would pass for the wrong reason.
    WaitForTheSounds();
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    Audio::mixer().Mix(out.data(), frames);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::abs(v));
    return peak;
}

}  // namespace

TEST_F(LanguageTest, FirstStartShowsBritishEnglishAndTurnsSoundOn) {
    LanguageManager& lm = StartGame();
    const auto uk = DocumentTexts("_uk");
    ASSERT_EQ(uk.size(), static_cast<std::size_t>(LanguageManager::kTextCount));
    EXPECT_EQ(lm.chosenLanguage, "UnitedKingdom");
    EXPECT_EQ(PlayerPrefs::GetString("choosenLanguage"), "UnitedKingdom");
    EXPECT_EQ(LabelText("MainMenu/NewDesign")->text(), uk[kNewDesign]);
    EXPECT_EQ(LabelText("MainMenu/Load")->text(), uk[kLoad]);
    EXPECT_EQ(LabelText("BuildMode3/Title")->text(), "CHOOSE COLOUR");
    EXPECT_EQ(LabelText("Popup/Message")->text(), uk[kFirstMessage]);
    EXPECT_EQ(lm.listOfMessages, std::vector<std::string>(uk.begin() + 36, uk.begin() + 43));
    EXPECT_EQ(PlayerPrefs::GetString("sound"), "true");
    ASSERT_TRUE(music());
    EXPECT_TRUE(music()->isPlaying());
    EXPECT_TRUE(music()->loop());
    EXPECT_GT(Loudest(4800), 0.01f) << "the music reaches the mixer";
}

// No frame is run here, so Start has not loaded a document and the fields still hold their initial
// values. The strings are compared letter for letter as the class spells them.
TEST_F(LanguageTest, DefaultsBeforeAnyDocumentAreTheEnglishOnes) {
    Scene scene;
    GameObject* go = GameObject::Create("Lonely");
    auto* lm = go->AddComponent<LanguageManager>();
    EXPECT_EQ(lm->chosenLanguage, "_eng");
    EXPECT_EQ(lm->placeAccessories, "PLACE ACSESSORIES");
    EXPECT_EQ(lm->shareYourDesignWithFrie, "SHARE YOUR DESIGN WITH FRIENDS");
    // Maps each language key to its document suffix.
    EXPECT_EQ(lm->dicDugmeJezik.size(), 20u);
    EXPECT_EQ(lm->dicDugmeJezik.at("SaudiArabia"), "_sau");
}

struct FontCase {
    const char* key;
    const char* font;
};

// The font follows the suffix: listed in badLanguages, in badLanguages2, or neither
// ("_ger" and "_szh": a suffix inside a longer one must not match by accident, and
// "_zh" does sit inside "_szh").
const FontCase kFonts[] = {
    {"Russian", "fallback"},      {"Turkey", "fallback"},   {"Serbia", "fallback"},
    {"Germany", "regular"},       {"China", "fallback"},    {"SimplifiedChinese", "fallback"},
    {"Spain", "regular"},         {"Greece", "fallback"},   {"SaudiArabia", "fallback"},
    {"UnitedKingdom", "regular"}, {"Sweden", "regular"},    {"Japan", "fallback"},
    {"Poland", "fallback"},       {"Indonesia", "regular"}, {"France", "regular"},
    {"SouthKorea", "korean"},     {"Portugal", "regular"},  {"America", "regular"},
    {"Italy", "regular"},         {"Malesia", "regular"},
};

TEST_F(LanguageTest, EveryLanguageSurvivesARestartWithItsTextsAndFont) {
    for (const FontCase& c : kFonts) {
        SCOPED_TRACE(c.key);
        StartGame().ClickOnLanguage(c.key);
        StartGame();
        const LanguageManager::Language* row = LanguageManager::FindLanguage(c.key);
        ASSERT_TRUE(row);
        const auto texts = DocumentTexts(row->suffix);
        ASSERT_EQ(texts.size(), static_cast<std::size_t>(LanguageManager::kTextCount));
        const std::pair<const char*, int> labels[] = {
            {"MainMenu/NewDesign", kNewDesign}, {"MainMenu/Load", kLoad},
            {"BuildMode3/Title", kChooseColor}, {"BuildMode3/Heel", kHeel},
            {"BuildMode3/Buy", kBuy},           {"Alert/Ok", kOk},
            {"Popup/Message", kFirstMessage}};
        for (const auto& [path, position] : labels) {
            Text* label = LabelText(path);
            EXPECT_EQ(label->text(), texts[position]) << path;
            EXPECT_EQ(label->fontName(), c.font) << path;
            EXPECT_EQ(label->language, row->tag) << path;
            ASSERT_TRUE(label->font());
            EXPECT_TRUE(label->font()->Covers(DecodeUtf8(label->text()).chars)) << path;
        }
        EXPECT_EQ(At<Text>(std::string(kGrid) + "BackgroundButton/Sound/Text")->text(),
                  texts[kSoundOn]);
    }
}

// The unknown name arrives by two routes: from the store at a start, where the default replaces
// it, and from a click, where the current choice and texts stay.
TEST_F(LanguageTest, UnknownStoredLanguageFallsBackAndIsNotKept) {
    PlayerPrefs::SetString("choosenLanguage", "Atlantis");
    // Set up before the start, because the complaint is logged while the scene comes up.
    LogCapture log;
    LanguageManager& lm = StartGame();
    EXPECT_TRUE(log.Contains("Atlantis"));
    EXPECT_EQ(lm.chosenLanguage, "UnitedKingdom");
    EXPECT_EQ(PlayerPrefs::GetString("choosenLanguage"), "UnitedKingdom");
    EXPECT_EQ(LabelText("BuildMode3/Title")->text(), "CHOOSE COLOUR");

    lm.ClickOnLanguage("Atlantis");
    EXPECT_EQ(PlayerPrefs::GetString("choosenLanguage"), "UnitedKingdom") << "not stored";
    EXPECT_EQ(LabelText("BuildMode3/Title")->text(), "CHOOSE COLOUR") << "texts kept";
}

TEST_F(LanguageTest, SoundToggleFlipsTheStoreTheButtonAndTheMusic) {
    LanguageManager& lm = StartGame();
    // With German chosen, the on and off texts must come from the loaded document, not from the
    // English defaults.
    lm.ClickOnLanguage("Germany");
    const auto de = DocumentTexts("_ger");
    Text* label = At<Text>(std::string(kGrid) + "BackgroundButton/Sound/Text");
    Image* icon = At<Image>(std::string(kGrid) + "BackgroundButton/Sound/Image");
    Button* soundButton = At<Button>(std::string(kGrid) + "BackgroundButton/Sound");
    AudioSource* click = At<AudioSource>("AudioSources/Button");
    ASSERT_TRUE(label && icon && soundButton && click && music());
    EXPECT_EQ(label->text(), de[kSoundOn]);
    // These are the sprites that the fixture scene gives as enabledSound and disabledSound.
    const auto on = Resources::LoadSprite("Flags/Sweden"),
               off = Resources::LoadSprite("Flags/Poland");

    struct Step {
        const char* stored;
        int text;
        std::shared_ptr<Sprite> sprite;
        bool heard;
    };
    // Twice back to the start, and once more: each toggle writes the key.
    const Step steps[] = {{"false", kSoundOff, off, false},
                          {"true", kSoundOn, on, true},
                          {"false", kSoundOff, off, false}};
    // The sound is on after the first start, so the first toggle turns it off. The checks cover a
    // full cycle and then off again.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.stored);
        lm.EnableSound();
        EXPECT_EQ(PlayerPrefs::GetString("sound"), s.stored);
        EXPECT_EQ(label->text(), de[s.text]);
        EXPECT_EQ(icon->sprite, s.sprite);
        EXPECT_EQ(music()->isPlaying(), s.heard);
        // A click from the previous round may still be playing and would hide whether this one was
        // heard.
        click->Stop();
        // The fixture's button has no action of its own, so invoking it makes only the click and
        // does not toggle the sound again.
        soundButton->onClick.Invoke();  // every button clicks through AudioMenager
        EXPECT_EQ(click->isPlaying(), s.heard);
        // A short mix is enough to find some sound, while silence has to hold exactly over a much
        // longer one.
        if (s.heard) EXPECT_GT(Loudest(2400), 0.01f);
        else EXPECT_EQ(Loudest(48000), 0.0f) << "no sample reaches the mixer";
    }
}

TEST_F(LanguageTest, SoundOffStaysSilentAcrossARestart) {
    StartGame().EnableSound();
    EXPECT_EQ(PlayerPrefs::GetString("sound"), "false");
    // Sounds left in the mixer from the first start are cleared, so the mix below measures only
    // what the second start plays.
    Audio::mixer().StopAll();
    StartGame();
    EXPECT_FALSE(music()->isPlaying());
    At<Button>(std::string(kGrid) + "BackgroundButton/Sound")->onClick.Invoke();  // a click
    EXPECT_EQ(Loudest(48000), 0.0f);
}

// Options' choices reach the file when made, not at a quit a phone may never send.
TEST_F(LanguageTest, TheLanguageAndTheSoundAreCommittedWhenChosen) {
    LanguageManager& lm = StartGame();
    // The entries run in order on the same manager. The two sound entries are one toggle each,
    // giving "false" and then "true".
    const struct {
        const char* key;
        std::function<void()> choose;
        const char* stored;
    } choices[] = {
        {"choosenLanguage", [&] { lm.ClickOnLanguage("Germany"); }, "Germany"},
        {"sound", [&] { lm.EnableSound(); }, "false"},
        {"sound", [&] { lm.EnableSound(); }, "true"},
        {"choosenLanguage", [&] { lm.ClickOnLanguage("Japan"); }, "Japan"},
    };
    for (const auto& c : choices) {
        SCOPED_TRACE(std::string(c.key) + " " + c.stored);
        c.choose();
        // Checked straight after the choice, with no close or restart between, so a value that was
        // only waiting to be saved would fail.
        EXPECT_EQ(PlayerPrefs::StoredText(c.key), c.stored);
    }
}

TEST_F(LanguageTest, CurrentLanguageFlagIsThatOfTheStoredLanguage) {
    // Stored before the start, so the flag has to follow the store and not a click.
    PlayerPrefs::SetString("choosenLanguage", "Italy");
    StartGame();
    Image* flag = At<Image>(std::string(kGrid) + "Languages/CurrentLanguage/Image");
    ASSERT_TRUE(flag && flag->sprite);
    const std::string list = std::string(kGrid) + "Languages/SCROLLholder/ScrollLanguages/Scroll/";
    // Compared with the flag on the list's own button as well as with the loaded sprite, so the
    // panel and the list cannot drift apart.
    EXPECT_EQ(flag->sprite, At<Image>(list + "Italy/Flag")->sprite);
    EXPECT_EQ(flag->sprite, Resources::LoadSprite("Flags/Italy"));
    // The flag changes at once, without another start.
    manager()->ClickOnLanguage("Germany");
    EXPECT_EQ(flag->sprite, Resources::LoadSprite("Flags/Germany"));
}

TEST_F(LanguageTest, SwitchAsksTheListsToRebuildAndSkipsAbsentOnes) {
    StartGame();
    // The component is looked up by its registered name and the flag by its field name, so the
    // test does not depend on which C++ type stands behind them.
    Component* materials = GameObject::Find("ShoeStandScene/HolderCamera/SceneCamera")
                               ->GetComponent("MaterialMenager");
    ASSERT_TRUE(materials);
    const FieldInfo* refresh = materials->type()->FindField("refresh");
    ASSERT_TRUE(refresh);
    // The start may already have raised the flag, so it is lowered to show that the click raises
    // it.
    refresh->set(*materials, false);
    LogCapture log;
    manager()->ClickOnLanguage("France");
    EXPECT_EQ(refresh->GetAsString(*materials), "true");
    // A list that the scene lacks must be passed over without an error in the log.
    for (const auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// Documents of the wrong shape, from an assets folder of the test's own.
class ShortDocuments : public LanguageTest {
protected:
    // Prepares four cases: British is whole, German has 40 of the 56 texts, Italian is not
    // well-formed XML, and any other language has no file at all.
    ShortDocuments() {
        // Must be read before the assets path changes, because afterwards the shipped document is
        // out of reach.
        const auto uk = Resources::LoadText("XML/Language/Language_uk");
        Resources::SetAssetsPath(assets_.path().string());
        FileSystem::EnsureFolder(assets_.path() / "XML/Language");
        Write("_uk", *uk);
        std::string forty = "<language>";
        // Fills positions 0 to 39, each text naming its own position, so "de35" can only have come
        // from position 35.
        for (int i = 0; i < 40; ++i) forty += "<xml>de" + std::to_string(i) + "</xml>";
        Write("_ger", forty + "</language>");
        Write("_ita", "<language><xml>broken</language>");
    }
    // Runs before the member folder is deleted, so later tests do not look for assets in a folder
    // that is gone.
    ~ShortDocuments() override { Resources::SetAssetsPath({}); }
    // The suffix "_ger" ends up as XML/Language/Language_ger.xml, the name the manager's document
    // prefix leads to.
    void Write(const std::string& suffix, const std::string& text) const {
        FileSystem::WriteFileAtomic(assets_.path() / ("XML/Language/Language" + suffix + ".xml"),
                                    text);
    }
    testing_support::TempFolder assets_;
};

// The British texts are loaded first, then German overwrites the positions it has. The document
// ends in the middle of the messages, so both sides of the cut are checked.
TEST_F(ShortDocuments, FortyElementsReplaceWhatTheyHaveAndLog) {
    LanguageManager& lm = StartGame();
    LogCapture log;
    lm.ClickOnLanguage("Germany");
    EXPECT_TRUE(log.Contains("Error XML parssing...."));
    EXPECT_EQ(PlayerPrefs::GetString("choosenLanguage"), "Germany");
    EXPECT_EQ(lm.newDesign, "de0");
    EXPECT_EQ(lm.removeAll, "de" + std::to_string(kRemoveAll));
    // The message list is replaced as a whole: the four texts found at 36 to 39 stand alone, with
    // no English ones added to make seven.
    EXPECT_EQ(lm.listOfMessages, (std::vector<std::string>{"de36", "de37", "de38", "de39"}));
    EXPECT_EQ(lm.cancel, "CANCEL") << "later texts keep the English of before";
    // The heel text is at position 55, beyond the last German element.
    EXPECT_EQ(lm.heel, "HEEL");
    EXPECT_EQ(LabelText("MainMenu/NewDesign")->text(), "de0");
    EXPECT_EQ(LabelText("BuildMode3/Heel")->text(), "HEEL");
    EXPECT_EQ(LabelText("Popup/Message")->text(), "de36");
    EXPECT_EQ(LabelText("Popup/Message")->fontName(), "regular");
}

// A document that gives no texts leaves labels, messages and font alone, yet the choice is stored.
// An unknown key differs, since that is not stored.
TEST_F(ShortDocuments, MissingOrBrokenDocumentChangesNoText) {
    LanguageManager& lm = StartGame();
    const std::pair<const char*, const char*> cases[] = {{"Japan", "no language document"},
                                                         {"Italy", "Language_ita"}};
    for (const auto& [key, logged] : cases) {
        SCOPED_TRACE(key);
        LogCapture log;
        lm.ClickOnLanguage(key);
        EXPECT_TRUE(log.Contains(logged));
        EXPECT_EQ(PlayerPrefs::GetString("choosenLanguage"), key) << "the choice is stored";
        EXPECT_EQ(LabelText("BuildMode3/Title")->text(), "CHOOSE COLOUR");
        // Japanese would normally switch the labels to "fallback", so "regular" shows that the
        // font is kept along with the old texts.
        EXPECT_EQ(LabelText("BuildMode3/Title")->fontName(), "regular");
        // The seven British messages remain, so the list was not emptied before the document
        // failed to load.
        EXPECT_EQ(lm.listOfMessages.size(), 7u);
    }
}
