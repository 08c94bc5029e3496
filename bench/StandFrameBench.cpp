// A steady 1920 x 1080 frame of the shoe stand (the default high-heeled pump in its
// studio) against the bare EGL program drawing the same triangles in as many draws, and
// the allocations of that frame. The two alternate in rounds (the game's frames, then a
// bare run of as many), so both meet the machine as busy; each figure is the median over
// the rounds. The game's frame is the time between two presents with one frame in flight,
// as the display keeps it, and so is the bare program's.
// Counters: ratio (goal <= 1.3), frame_ms, bare_ms, allocs/frame.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "bench/support/HeadlessDisplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/studio/ShoeShowcase.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/Display.h"
#include "engine/platform/GL.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Graphics.h"
#include "game/catalogue/Parser.h"
#include "game/store/SaveMenager.h"

namespace {

using namespace engine;
using bench::allocations;

constexpr int kRounds = 9;
constexpr int kFramesPerRound = 40;

// The bare program's median steady frame in ms; 0 when it cannot run.
double BareFrameMs(int draws, long long triangles) {
    const std::string command = std::string(BARE_EGL) + " --size 1920x1080 --times" + " --frames " +
                                std::to_string(kFramesPerRound + 1) + " --draws " +
                                std::to_string(std::max(draws, 1)) + " --triangles " +
                                std::to_string(std::max(triangles, 2LL));
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return 0;
    double ms = 0;
    if (std::fscanf(pipe, "frame_ms: %lf", &ms) != 1) ms = 0;
    pclose(pipe);
    return ms;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_StandFrame1080p(benchmark::State& state) {
    const std::unique_ptr<Display> display = bench::OpenHeadless(state, 1920, 1080);
    if (!display) return;
    Graphics::Attach();
    {
        Scene scene;
        // As the game starts: the player (in a throw-away data folder), then the catalogue.
        Application::SetPersistentDataPath(std::filesystem::temp_directory_path() /
                                           ("stand_frame_bench_" + std::to_string(getpid())));
        game::SaveMenager::SetPlayer();
        game::Parser::ParseXMLS();
        studio::BuildShoeShowcase("regular/HighHeels", studio::ShoeView::Side);
        for (int i = 0; i < 5; ++i) Runtime::Step(1.0f / 60);
        const Graphics::Stats drawn = Graphics::lastFrame();
        std::vector<double> ms, game, bare, ratio;
        ms.reserve(kFramesPerRound);
        long long allocs = 0, frames = 0;
        for (auto _ : state) {
            const long long before = allocations.load();
            const auto start = std::chrono::steady_clock::now();
            Runtime::Step(1.0f / 60);  // the headless display keeps one frame in flight
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
            allocs += allocations.load() - before;
            ++frames;
            if (static_cast<int>(ms.size()) < kFramesPerRound) continue;
            state.PauseTiming();
            game.push_back(Median(ms));
            ms.clear();
            bare.push_back(BareFrameMs(drawn.drawCalls, drawn.triangles));
            ratio.push_back(bare.back() > 0 ? game.back() / bare.back() : 0);
            state.ResumeTiming();
        }
        state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
        state.counters["rounds"] = static_cast<double>(ratio.size());
        state.counters["frame_ms"] = Median(game);
        state.counters["bare_ms"] = Median(bare);
        state.counters["ratio"] = Median(ratio);
        state.counters["triangles"] = static_cast<double>(drawn.triangles);
        state.counters["draws"] = drawn.drawCalls;
    }
    Graphics::Detach();
    PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(Application::persistentDataPath(), ec);
}
BENCHMARK(BM_StandFrame1080p)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kRounds* kFramesPerRound);

}  // namespace

BENCHMARK_MAIN();
