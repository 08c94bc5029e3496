// The screens' fades stand in no tap's way (plays/fades.play): a screen takes taps from
// its first frame, and a tap while it fades in ends the fade.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameStart.h"
#include "support/GamePlays.h"
#include "support/HeadlessGame.h"

namespace {

bool ModelBuilt() { return std::filesystem::exists(HEELCRAFT_ASSETS_DIR "/models/shoe.glb"); }

TEST(ScreenFades, TapsAreTakenFromTheFirstFrameAndEndTheFade) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, 1280, 720);
    ASSERT_TRUE(app::StartGame());
    const engine::ScriptResult r = game.Play(testing_support::ReadPlay("fades.play"));
    EXPECT_TRUE(r.ok) << "line " << r.line << ": " << r.message;
    EXPECT_EQ(game.log().Count("Exception in"), 0);
}

}  // namespace
