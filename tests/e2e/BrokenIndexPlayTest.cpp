// A player's folder with a design index cut short (plays/brokenindex.play): every design
// on disk is on the Load screen, a new save keeps them, and a restart shows all four. Its
// pictures land in the build folder's broken-index/.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/FileSystem.h"
#include "support/HeadlessGame.h"
#include "support/RecordedPlay.h"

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

    testing_support::PlayRecordedFromColdStart(game, "brokenindex.play", "broken-index");
    EXPECT_TRUE(
        fs::exists(testing_support::BuildFolder() / "broken-index/2-load-after-restart.png"));
}

}  // namespace
