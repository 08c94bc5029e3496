// Twenty restarts in one process hold the memory of the second start: what a game's scene
// leaves free in the workers' heaps goes back after each start, as after the first.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/GameStart.h"
#include "app/LargeBlocks.h"
#include "support/HeadlessGame.h"
#include "support/ResidentMemory.h"

namespace {

TEST(RestartMemory, TwentyRestartsHoldTheMemoryOfTheSecondStart) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator is its own";
#endif
    if (!std::filesystem::exists(HEELCRAFT_ASSETS_DIR "/models/shoe.glb"))
        GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, 1280, 720);
    app::KeepLargeBlocksOffTheHeapAfterTheStart();
    game.SetRestart([] { app::StartGame(); });
    ASSERT_TRUE(app::StartGame());
    // Each start up to the main menu and a second and a half on it, its heaps given back.
    auto started = [&] {
        const auto r = game.Play("wait-for /UiCanvasMainMenu/MainMenu 20\nseconds 1.5");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return r.ok;
    };
    ASSERT_TRUE(started());
    ASSERT_EQ(game.Restart(), "");
    ASSERT_TRUE(started());
    const double second = static_cast<double>(testing_support::ResidentBytes());
    double most = second;
    for (int i = 3; i <= 20; ++i) {
        ASSERT_EQ(game.Restart(), "");
        ASSERT_TRUE(started());
        most = std::max(most, static_cast<double>(testing_support::ResidentBytes()));
    }
    EXPECT_LE(most, second * 1.05)
        << "second start " << second / 1e6 << " MB, most since " << most / 1e6 << " MB";
}

}  // namespace
