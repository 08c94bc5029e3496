// A steady 1920 x 1080 frame of the shoe stand (the default high-heeled pump in its
// studio) against the bare EGL program drawing the same triangles in as many draws, and
// the allocations of that frame. Counters: ratio (goal <= 1.3), bare_ms, allocs/frame.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"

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

// The bare program's median steady frame in ms; 0 when it cannot run.
double BareFrameMs(int draws, long long triangles) {
    const std::string command = std::string(BARE_EGL) + " --size 1920x1080 --frames 61 --times" +
                                " --draws " + std::to_string(std::max(draws, 1)) + " --triangles " +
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
    std::unique_ptr<Display> display;
    try {
        display = Display::CreateHeadless(1920, 1080);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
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
        std::vector<double> ms;
        ms.reserve(100000);
        const long long before = allocations.load();
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            Runtime::Step(1.0f / 60);  // the headless display waits for each frame
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
        const double allocs = static_cast<double>(allocations.load() - before);
        const double frame = Median(ms);
        // The bare program runs after the game's frames, on a machine as busy.
        const double bare = BareFrameMs(drawn.drawCalls, drawn.triangles);
        state.counters["allocs/frame"] = allocs / static_cast<double>(ms.size());
        state.counters["triangles"] = static_cast<double>(drawn.triangles);
        state.counters["draws"] = drawn.drawCalls;
        state.counters["frame_ms"] = frame;
        state.counters["bare_ms"] = bare;
        state.counters["ratio"] = bare > 0 ? frame / bare : 0;
    }
    Graphics::Detach();
    PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(Application::persistentDataPath(), ec);
}
BENCHMARK(BM_StandFrame1080p)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
