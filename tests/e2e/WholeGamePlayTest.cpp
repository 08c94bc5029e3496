// The whole game in one recorded play (plays/wholegame.play), from a fresh data folder
// through every screen and overlay, with two restarts. Its pictures of each screen land in
// the build folder's whole-game/ to be looked at.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/HeadlessGame.h"
#include "support/RecordedPlay.h"

namespace {

namespace fs = std::filesystem;

bool ModelBuilt() { return fs::exists(HEELCRAFT_ASSETS_DIR "/models/shoe.glb"); }

TEST(WholeGamePlay, EveryScreenFromAFreshStartThroughTwoRestarts) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, 1280, 720);
    testing_support::PlayRecordedFromColdStart(game, "wholegame.play", "whole-game");
    EXPECT_TRUE(fs::exists(testing_support::BuildFolder() / "whole-game/01-main-menu.png"));
}

}  // namespace
