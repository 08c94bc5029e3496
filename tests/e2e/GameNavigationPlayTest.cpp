// The game from its cold start, played through its screens by a play script, and a
// picture of every screen and overlay at the three screen shapes the game is laid out
// for (written into the build folder to be looked at).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameStart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/Texture2D.h"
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
    for (const LogLine& line : game.log().lines())
        if (line.level != LogLevel::Info) problems.push_back(line.text);
    EXPECT_TRUE(problems.empty()) << problems.size() << " warnings, the first: " << problems[0];
}

// Each screen is opened as the player would reach it; overlays over the parts screen.
struct Shot {
    const char* name;
    const char* open;  // script lines that bring it up
};

const std::vector<Shot>& Shots() {
    static const std::vector<Shot> shots = {
        {"MainMenu", ""},
        {"Load", "tap-object /UiCanvasMainMenu/MainMenu/LoadButton\n"},
        {"BuildMode1",
         "key Escape\nwait-for /UiCanvasMainMenu/MainMenu\nseconds 0.5\n"
         "tap-object /UiCanvasMainMenu/MainMenu/NewDesignButton\n"},
        {"BuildMode1.5", "tap-object /UiCanvasMainMenu/BuildMode1/Choices/RegularButton\n"},
        {"BuildMode2", "tap-object /UiCanvasMainMenu/BuildMode1.5/Choices/HighHeelsButton\n"},
        {"BuildMode3.5", "tap-object /UiCanvasMainMenu/BuildMode2/NextButton\n"},
        {"BuildMode3", "tap-object /UiCanvasMainMenu/BuildMode3.5/NextButton\n"},
        {"BuildMode4", "tap-object /UiCanvasMainMenu/BuildMode3/NextButton\n"},
        {"InAppAndroid", "tap-object /UiCanvasMainMenu/Panel/Panel1/HolderMoneyAndroid\n"},
        {"Options",
         "key Escape\nseconds 0.5\ntap-object /UiCanvasMainMenu/Panel/Panel1/OptionsButton\n"},
        {"DailyReward",  // back to the main menu, where one more would ask to exit
         "key Escape\nseconds 0.5\nkey Escape\nseconds 0.5\nkey Escape\nseconds 0.5\n"
         "key Escape\nseconds 0.5\nkey Escape\nseconds 0.5\nkey Escape\nseconds 0.5\n"
         "key Escape\nseconds 0.5\n"
         "advance-clock 90000\npause\nresume\n"},  // a day later, a reward waits
    };
    return shots;
}

// The sanitizer build draws several times slower: there one shape shows the screens work.
std::vector<std::pair<int, int>> ScreenShapes() {
#if defined(__SANITIZE_ADDRESS__)
    return {{1280, 720}};
#else
    return {{1920, 1080}, {1280, 720}, {1024, 768}};
#endif
}

TEST(GameScreens, EveryScreenIsDrawnAtEachScreenShape) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    for (const auto& [w, h] : ScreenShapes()) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        const std::filesystem::path folder =
            std::filesystem::path(HEELCRAFT_ASSETS_DIR).parent_path() / "screens" / size;
        std::filesystem::create_directories(folder);
        HEADLESS_GAME(game, w, h);
        ASSERT_TRUE(app::StartGame());
        ASSERT_TRUE(game.Play("wait-for /UiCanvasMainMenu/MainMenu 20").ok);
        for (const Shot& shot : Shots()) {
            const std::string file = (folder / (std::string(shot.name) + ".png")).string();
            const ScriptResult r =
                game.Play(std::string(shot.open) + "wait-for /UiCanvasMainMenu/" + shot.name +
                          "\nseconds 0.35\nscreenshot " + file + "\n");
            ASSERT_TRUE(r.ok) << shot.name << " line " << r.line << ": " << r.message;
            EXPECT_TRUE(std::filesystem::exists(file));
        }
    }
}

// A second alert and the popup over a build screen, drawn for the eye as well.
TEST(GameScreens, TheAlertAndThePopupAreDrawnOverAScreen) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, 1920, 1080);
    ASSERT_TRUE(app::StartGame());
    const std::filesystem::path folder =
        std::filesystem::path(HEELCRAFT_ASSETS_DIR).parent_path() / "screens" / "1920x1080";
    std::filesystem::create_directories(folder);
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
