// The whole game in one recorded play (plays/wholegame.play), from a fresh data folder
// through every screen and overlay, with two restarts. Its pictures of each screen land in
// the build folder's whole-game/ to be looked at.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameStart.h"
#include "engine/automation/Script.h"
#include "support/HeadlessGame.h"
#include "support/InFolder.h"

namespace {

namespace fs = std::filesystem;

bool ModelBuilt() { return fs::exists(HEELCRAFT_ASSETS_DIR "/models/shoe.glb"); }

TEST(WholeGamePlay, EveryScreenFromAFreshStartThroughTwoRestarts) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, 1280, 720);
    const fs::path build = fs::path(HEELCRAFT_ASSETS_DIR).parent_path();
    fs::remove_all(build / "whole-game");
    fs::create_directories(build / "whole-game");
    std::string error;
    const auto script = engine::Script::Load(
        std::string(HEELCRAFT_SOURCE_DIR) + "/tests/e2e/plays/wholegame.play", error);
    ASSERT_TRUE(script) << error;

    game.SetRestart([] { app::StartGame(); });
    ASSERT_TRUE(app::StartGame());
    const testing_support::InFolder inBuild(build);
    const engine::ScriptResult r = script->Run(game.driver());
    EXPECT_TRUE(r.ok) << "line " << r.line << ": " << r.message;
    EXPECT_EQ(game.log().Count("Exception in"), 0);
    EXPECT_TRUE(fs::exists(build / "whole-game/01-main-menu.png"));
}

}  // namespace
