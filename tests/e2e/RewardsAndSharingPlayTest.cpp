// The recorded play of rewards, gifts, sharing and the privacy panel, from the loading
// scene as the app starts the game, with a restart in the middle.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/Parser.h"
#include "game/shell/Input.h"
#include "game/store/SaveMenager.h"
#include "support/HeadlessGame.h"

namespace {

// What the app does after reading its command line (app/GameStart.cpp).
void StartTheGame() {
    game::GlobalVariables::Reset();
    game::SaveMenager::Reset();
    game::Input::Reset();
    game::SaveMenager::SetPlayer();
    game::Parser::ParseXMLS();
    engine::SceneManager::SetBuildList({"Loading", "Game"});
    ASSERT_TRUE(engine::SceneManager::LoadScene("Loading"));
}

}  // namespace

TEST(RewardsAndSharingPlay, TheRecordedPlayPassesFromTheLoadingScene) {
    HEADLESS_GAME(game, 1280, 720);
    const std::filesystem::path data = engine::Application::persistentDataPath();
    engine::FileSystem::WriteFileAtomic(
        data / "SaveForShareInstagram.png",
        engine::FileSystem::ReadFile(engine::Resources::assetsPath() + "/UI/Icons/gift.png"));
    game.SetRestart(StartTheGame);
    StartTheGame();

    std::string error;
    const auto script = engine::Script::Load(
        std::string(HEELCRAFT_SOURCE_DIR) + "/tests/e2e/RewardsAndSharing.play", error);
    ASSERT_TRUE(script) << error;
    const engine::ScriptResult r = script->Run(game.driver());
    EXPECT_TRUE(r.ok) << "line " << r.line << ": " << r.message;
    EXPECT_FALSE(game.log().Contains("Exception in"));
    engine::SceneManager::SetBuildList({});
}
