// The steady frame of the main menu at 1920 x 1080, the game as it starts (the loading
// scene, then the game scene): the menu over the shoe on its stand, the camera drifting,
// and the allocations of that frame. Counters: frame_ms, allocs/frame.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "bench/support/HeadlessDisplay.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/GameStart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/Display.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Graphics.h"
#include "engine/scene/SceneManager.h"

namespace {

using namespace engine;
using bench::allocations;

void BM_MainMenuFrame(benchmark::State& state) {
    const std::unique_ptr<Display> display = bench::OpenHeadless(state, 1920, 1080);
    if (!display) return;
    Graphics::Attach();
    Application::SetPersistentDataPath(std::filesystem::temp_directory_path() /
                                       ("main_menu_bench_" + std::to_string(getpid())));
    if (!app::StartGame()) {
        state.SkipWithError("the game does not start");
        return;
    }
    // Until the menu shows and its opening animations have settled.
    for (int i = 0; i < 600 && !GameObject::Find("MainMenu"); ++i) Runtime::Step(1.0f / 60);
    for (int i = 0; i < 90; ++i) Runtime::Step(1.0f / 60);
    if (!GameObject::Find("MainMenu")) {
        state.SkipWithError("the main menu never showed");
        return;
    }
    long long allocs = 0, frames = 0;
    for (auto _ : state) {
        const long long before = allocations.load();
        Runtime::Step(1.0f / 60);
        allocs += allocations.load() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    SceneManager::UnloadAll();
    Graphics::Detach();
    PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(Application::persistentDataPath(), ec);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(120);

}  // namespace

BENCHMARK_MAIN();
