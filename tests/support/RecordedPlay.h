// A recorded play of tests/e2e/plays/ run from the game's cold start, restarts included,
// with the build folder as the current folder so its pictures land in <build>/<pictures>/,
// which is emptied first. The end-to-end plays that walk whole sessions share it.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/GameStart.h"
#include "engine/automation/Script.h"
#include "support/HeadlessGame.h"
#include "support/InFolder.h"

namespace testing_support {

// The build folder, where the plays' picture folders go.
inline std::filesystem::path BuildFolder() {
    return std::filesystem::path(HEELCRAFT_ASSETS_DIR).parent_path();
}

// Plays `play`; a failed line, a failed start or an exception in the game fails the test.
inline void PlayRecordedFromColdStart(HeadlessGame& game, const std::string& play,
                                      const std::string& pictures) {
    const std::filesystem::path build = BuildFolder();
    std::filesystem::remove_all(build / pictures);
    std::filesystem::create_directories(build / pictures);
    std::string error;
    const auto script =
        engine::Script::Load(std::string(HEELCRAFT_SOURCE_DIR) + "/tests/e2e/plays/" + play, error);
    ASSERT_TRUE(script) << error;
    game.SetRestart([] { app::StartGame(); });
    ASSERT_TRUE(app::StartGame());
    const InFolder inBuild(build);
    const engine::ScriptResult r = script->Run(game.driver());
    EXPECT_TRUE(r.ok) << play << ": line " << r.line << ": " << r.message;
    EXPECT_EQ(game.log().Count("Exception in"), 0);
}

}  // namespace testing_support
