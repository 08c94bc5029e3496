// A player's folder with a design index cut short (plays/brokenindex.play): every design
// on disk is on the Load screen, a new save keeps them, and a restart shows all four. Its
// pictures land in the build folder's broken-index/.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameStart.h"
#include "engine/automation/Script.h"
#include "engine/platform/FileSystem.h"
#include "support/HeadlessGame.h"
#include "support/InFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(BrokenIndexPlay, EveryDesignOnDiskIsListedAndStaysAfterTheNextSave) {
    if (!fs::exists(HEELCRAFT_ASSETS_DIR "/models/shoe.glb")) GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, 1280, 720);
    // Three designs (copies of samples) with their thumbnails, and an index cut short.
    const fs::path samples = HEELCRAFT_ASSETS_DIR "/XML/SAVED_DESIGNS";
    const fs::path designs = game.dataFolder() / "SAVED_DESIGNS";
    fs::create_directories(designs / "thumbnails");
    for (int n = 1; n <= 3; ++n) {
        const std::string sample = "sample_-" + std::to_string(n),
                          mine = "guest_" + std::to_string(n);
        fs::copy_file(samples / (sample + ".xml"), designs / (mine + ".xml"));
        fs::copy_file(samples / "thumbnails" / (sample + ".png"),
                      designs / "thumbnails" / (mine + ".png"));
    }
    engine::FileSystem::WriteFileAtomic(designs / "StartSave.xml",
                                        "<saves><saveItem indexName=\"1\" user");

    const fs::path build = fs::path(HEELCRAFT_ASSETS_DIR).parent_path();
    fs::remove_all(build / "broken-index");
    fs::create_directories(build / "broken-index");
    std::string error;
    const auto script = engine::Script::Load(
        std::string(HEELCRAFT_SOURCE_DIR) + "/tests/e2e/plays/brokenindex.play", error);
    ASSERT_TRUE(script) << error;
    game.SetRestart([] { app::StartGame(); });
    ASSERT_TRUE(app::StartGame());
    const testing_support::InFolder inBuild(build);
    const engine::ScriptResult r = script->Run(game.driver());
    EXPECT_TRUE(r.ok) << "line " << r.line << ": " << r.message;
    EXPECT_EQ(game.log().Count("Exception in"), 0);
    EXPECT_TRUE(fs::exists(build / "broken-index/2-load-after-restart.png"));
}

}  // namespace
