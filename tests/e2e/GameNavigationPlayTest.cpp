// The game from its cold start, played through its screens by a play script, and a
// picture of every screen and overlay at the four screen shapes the game is laid out for,
// and of the main screens in six languages (written into the build folder's screens/ to be
// looked at).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameStart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/GamePlays.h"
#include "support/HeadlessGame.h"

namespace {

using namespace engine;
using testing_support::ReadPlay;

bool ModelBuilt() { return std::filesystem::exists(HEELCRAFT_ASSETS_DIR "/models/shoe.glb"); }

TEST(GameNavigation, ANewPlayerWalksTheBuildStepsAndBack) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, 1280, 720);
    game.SetRestart([] { app::StartGame(); });
    ASSERT_TRUE(app::StartGame());
    const ScriptResult r = game.Play(ReadPlay("navigation.play"));
    EXPECT_TRUE(r.ok) << "line " << r.line << ": " << r.message;
    EXPECT_EQ(game.log().Count("Exception in"), 0);
}

TEST(GameNavigation, TheGameSceneLoadsWithoutAWarning) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, 1280, 720);
    ASSERT_TRUE(app::StartGame());
    ASSERT_TRUE(game.Play("wait-for /UiCanvasMainMenu/MainMenu 20").ok);
    std::vector<std::string> problems;
    // Everything above Info is collected, errors as well as warnings, from the cold start until
    // the menu has appeared.
    for (const LogLine& line : game.log().lines())
        if (line.level != LogLevel::Info) problems.push_back(line.text);
    // The message is only evaluated when the expectation fails, so problems[0] is never read from
    // an empty list.
    EXPECT_TRUE(problems.empty()) << problems.size() << " warnings, the first: " << problems[0];
}

// Each screen and overlay is opened as the player would reach it, from the one before.
struct Shot {
    const char* name;   // the picture's file, without .png
    const char* open;   // script lines that bring it up
    const char* shown;  // what is on screen then, under UiCanvasMainMenu
};

const std::vector<Shot>& Shots() {
    static const std::vector<Shot> shots = {
        {"MainMenu", "", "MainMenu"},
        {"ExitQuestion", "key Escape\n", "Alert"},
        {"Load",
         "tap-object /UiCanvasMainMenu/Alert/Panel/CancelButton\nseconds 0.5\n"
         "tap-object /UiCanvasMainMenu/MainMenu/LoadButton\n",
         "Load"},
        {"DeleteQuestion",
         "seconds 0.5\ntap-object /UiCanvasMainMenu/Load/GRID/VerticalGrid/"
         "LoadHolder/Image/Panel/Panel/Button_-1/DeleteButton\n",
         "Alert"},
        {"BuildMode1",
         "tap-object /UiCanvasMainMenu/Alert/Panel/CancelButton\nseconds 0.5\n"
         "key Escape\nwait-for /UiCanvasMainMenu/MainMenu\nseconds 0.5\n"
         "tap-object /UiCanvasMainMenu/MainMenu/NewDesignButton\n",
         "BuildMode1"},
        {"BuildMode1.5", "tap-object /UiCanvasMainMenu/BuildMode1/Choices/RegularButton\n",
         "BuildMode1.5"},
        {"BuildMode2", "tap-object /UiCanvasMainMenu/BuildMode1.5/Choices/HighHeelsButton\n",
         "BuildMode2"},
        {"BuildMode2-list",
         "seconds 0.5\ntap-object /UiCanvasMainMenu/BuildMode2/FrontShoe\n"
         "seconds 1\n",
         "BuildMode2/SCROLLholder"},
        {"BuildMode3.5", "tap-object /UiCanvasMainMenu/BuildMode2/NextButton\n", "BuildMode3.5"},
        {"BuildMode3", "tap-object /UiCanvasMainMenu/BuildMode3.5/NextButton\n", "BuildMode3"},
        {"BuildMode3-cards",
         "seconds 0.5\ntap-object /UiCanvasMainMenu/BuildMode3/HolderColorButtons2/OutsideButton\n"
         "seconds 1.5\n",
         "BuildMode3"},
        {"BuildMode4", "tap-object /UiCanvasMainMenu/BuildMode3/NextButton\n", "BuildMode4"},
        {"SharePicture",
         "seconds 0.5\ntap-object /UiCanvasMainMenu/BuildMode4/ShareButton\n"
         "seconds 1.5\n",
         "BuildMode4/SharePicture"},
        {"TextShare", "tap-object /UiCanvasMainMenu/BuildMode4/SharePicture/Panel/ShareNowButton\n",
         "TextShare"},
        {"InAppAndroid",
         "key Escape\nseconds 0.5\ntap-object /UiCanvasMainMenu/Panel/Panel1/HolderMoneyAndroid\n",
         "InAppAndroid"},
        {"Options",
         "key Escape\nseconds 0.5\ntap-object /UiCanvasMainMenu/Panel/Panel1/OptionsButton\n",
         "Options"},
        {"PrivacyPolicy",
         "seconds 0.5\n"
         "tap-object /UiCanvasMainMenu/Options/Background/PrivacyButton\nseconds 0.5\n",
         "PrivacyPolicy"},
        {"DailyReward",  // back to the main menu, then a day later a reward waits
         "tap-object /UiCanvasMainMenu/PrivacyPolicy/Background/CloseButton\nseconds 0.5\n"
         "key Escape\nseconds 0.5\n"
         "tap-object /UiCanvasMainMenu/BuildMode4/MainMenuButton\n"
         "wait-for /UiCanvasMainMenu/MainMenu\nseconds 0.5\n"
         "advance-clock 90000\npause\nresume\n",
         "DailyReward"},
    };
    return shots;
}

// The sanitizer build draws several times slower: there one shape shows the screens work.
std::vector<std::pair<int, int>> ScreenShapes() {
#if defined(__SANITIZE_ADDRESS__)
    return {{1280, 720}};
#else
    return {{1920, 1080}, {1280, 720}, {1024, 768}, {2400, 1080}};
#endif
}

std::filesystem::path ScreensFolder(const std::string& below) {
    const std::filesystem::path folder =
        std::filesystem::path(HEELCRAFT_ASSETS_DIR).parent_path() / "screens" / below;
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(GameScreens, EveryScreenAndOverlayIsDrawnAtEachScreenShape) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    for (const auto& [w, h] : ScreenShapes()) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        const std::filesystem::path folder = ScreensFolder(size);
        HEADLESS_GAME(game, w, h);
        ASSERT_TRUE(app::StartGame());
        ASSERT_TRUE(game.Play("clock 2026-03-01 10:00:00\n"
                              "wait-for /UiCanvasMainMenu/MainMenu 20")
                        .ok);
        for (const Shot& shot : Shots()) {
            const std::string file = (folder / (std::string(shot.name) + ".png")).string();
            const ScriptResult r =
                game.Play(std::string(shot.open) + "wait-for /UiCanvasMainMenu/" + shot.shown +
                          "\nseconds 0.35\nscreenshot " + file + "\n");
            ASSERT_TRUE(r.ok) << shot.name << " line " << r.line << ": " << r.message;
            EXPECT_TRUE(std::filesystem::exists(file));
        }
        EXPECT_EQ(game.log().Count("Exception in"), 0);
    }
}

// The screens where the texts are longest or in other scripts, in six languages that show
// them: German, Russian, Greek, Arabic, Japanese and Korean.
TEST(GameScreens, TheMainScreensAreDrawnInSixLanguages) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the plain build draws these";
#endif
    const char* const names[] = {"MainMenu",   "BuildMode2-list", "BuildMode3.5",
                                 "BuildMode3", "BuildMode4",      "Options"};
    for (const char* language :
         {"Germany", "Russian", "Greece", "SaudiArabia", "Japan", "SouthKorea"}) {
        SCOPED_TRACE(language);
        const std::filesystem::path folder = ScreensFolder(language);
        HEADLESS_GAME(game, 1920, 1080);
        ASSERT_TRUE(app::StartGame());
        ASSERT_TRUE(game.Play("wait-for /UiCanvasMainMenu/MainMenu 20").ok);
        ASSERT_TRUE(GameObject::Find("SceneCamera")
                        ->SendMessage("ClickOnLanguage", std::string_view(language)));
        for (const Shot& shot : Shots()) {
            const bool wanted =
                std::find_if(std::begin(names), std::end(names), [&](const char* n) {
                    return std::string(n) == shot.name;
                }) != std::end(names);
            std::string play = std::string(shot.open) + "wait-for /UiCanvasMainMenu/" + shot.shown +
                               "\nseconds 0.35\n";
            if (wanted)
                play +=
                    "screenshot " + (folder / (std::string(shot.name) + ".png")).string() + "\n";
            const ScriptResult r = game.Play(play);
            ASSERT_TRUE(r.ok) << shot.name << " line " << r.line << ": " << r.message;
            if (std::string(shot.name) != "Options") continue;
            // The current language shows ringed in the list's view, wherever it stands.
            const std::string list =
                "UiCanvasMainMenu/Options/Background/MenuHolder/MenuGrid/Languages/SCROLLholder/"
                "ScrollLanguages";
            const auto* view = dynamic_cast<RectTransform*>(GameObject::Find(list)->transform());
            const auto* card = dynamic_cast<RectTransform*>(
                GameObject::Find(list + "/Scroll/" + language)->transform());
            ASSERT_TRUE(view && card);
            EXPECT_TRUE(card->Find("Selected")->gameObject()->GetComponent<Image>()->enabled());
            const Rect v = view->worldRect(), c = card->worldRect();
            EXPECT_TRUE(c.xMin() >= v.xMin() - 1 && c.xMax() <= v.xMax() + 1)
                << "the current language's card is out of view";
            break;
        }
        EXPECT_EQ(game.log().Count("Exception in"), 0);
    }
}

// A second alert and the popup over a build screen, drawn for the eye as well.
TEST(GameScreens, TheAlertAndThePopupAreDrawnOverAScreen) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, 1920, 1080);
    ASSERT_TRUE(app::StartGame());
    const std::filesystem::path folder = ScreensFolder("1920x1080");
    ASSERT_TRUE(game.Play("wait-for /UiCanvasMainMenu/MainMenu 20").ok);
    GameObject* canvas = GameObject::Find("UiCanvasMainMenu");
    Component* menus = canvas->GetComponent("MenuManager");
    ASSERT_NE(menus, nullptr);
    Registry::Call(*menus, "ShowAlert", Value(3));
    ASSERT_TRUE(
        game.Play(
                "seconds 0.6\nexpect-text /UiCanvasMainMenu/Alert/Panel/Panel/Message REMOVE ALL?\n"
                "screenshot " +
                (folder / "Alert.png").string() +
                "\n"
                "tap-object /UiCanvasMainMenu/Alert/Panel/CancelButton\nseconds 0.6\n"
                "expect-inactive /UiCanvasMainMenu/Alert\n")
            .ok);
    Registry::Call(*menus, "ShowMessageOnPopup", Value(5));
    EXPECT_TRUE(game.Play("seconds 0.5\nscreenshot " + (folder / "Popup.png").string() + "\n").ok);
}

}  // namespace
