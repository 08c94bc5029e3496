// A steady 1920 x 1080 frame of the shoe stand (the default high-heeled pump in its
// studio) against the bare EGL program drawing the same triangles in as many draws, and
// the allocations of that frame. The two alternate in rounds (the game's frames, then a
// bare run of as many), so both meet the machine as busy; each figure is the median over
// the rounds. The game's frame is the time between two presents with one frame in flight,
// as the display keeps it, and so is the bare program's.
// Counters: ratio (goal <= 1.3), frame_ms, bare_ms, allocs/frame.
// Then the slot shader's share of that frame (below).
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "bench/support/HeadlessDisplay.h"
#include "bench/support/StandScene.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Display.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace {

using namespace engine;
using bench::allocations;
using bench::Median;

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

void BM_StandFrame1080p(benchmark::State& state) {
    const std::unique_ptr<Display> display = bench::OpenHeadless(state, 1920, 1080);
    if (!display) return;
    Graphics::Attach();
    {
        const bench::StandScene stand;
        const Graphics::Stats drawn = Graphics::lastFrame();
        std::vector<double> ms, game, bare, ratio;
        ms.reserve(kFramesPerRound);
        long long allocs = 0, frames = 0;
        for (auto _ : state) {
            const long long before = allocations.load();
            ms.push_back(bench::TimedStep());  // the headless display keeps one frame in flight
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
}
BENCHMARK(BM_StandFrame1080p)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kRounds* kFramesPerRound);

// The slot shader's own cost in the stand frame: the same frame with every slot drawn by a
// constant-colour shader instead, the two alternating in rounds. Counters: slot_ms,
// flat_ms, slot_cost_ms (their difference).
constexpr const char* kFlatVertex = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
uniform mat4 engine_Model;
uniform mat4 engine_ViewProjection;
void main() { gl_Position = engine_ViewProjection * (engine_Model * vec4(a_Position, 1.0)); }
)";
constexpr const char* kFlatFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(0.6, 0.3, 0.3, 1.0); }
)";

void BM_StandSlotShaderCost(benchmark::State& state) {
    const std::unique_ptr<Display> display = bench::OpenHeadless(state, 1920, 1080);
    if (!display) return;
    Graphics::Attach();
    {
        const bench::StandScene stand;
        std::vector<std::pair<Material*, std::shared_ptr<Shader>>> slots;
        for (Renderer* r : Renderer::registered())
            for (const auto& m : r->sharedMaterials())
                if (m && m->shader() && m->shader()->name() == "ShoeSlot")
                    slots.emplace_back(m.get(), m->shader());
        if (slots.empty()) return state.SkipWithError("no slot drawn by the slot shader");
        const auto flat = std::make_shared<Shader>("Flat", kFlatVertex, kFlatFragment);
        auto drawWith = [&](bool flatShaded) {
            for (auto& [material, shader] : slots) material->SetShader(flatShaded ? flat : shader);
            for (int i = 0; i < 3; ++i) Runtime::Step(1.0f / 60);  // its programs made
        };
        std::vector<double> ms, slot, flatMs, cost;
        for (auto _ : state) {
            ms.push_back(bench::TimedStep());
            if (static_cast<int>(ms.size()) < kFramesPerRound) continue;
            state.PauseTiming();
            slot.push_back(Median(ms));
            ms.clear();
            drawWith(true);
            for (int i = 0; i < kFramesPerRound; ++i) ms.push_back(bench::TimedStep());
            flatMs.push_back(Median(ms));
            ms.clear();
            cost.push_back(slot.back() - flatMs.back());
            drawWith(false);
            state.ResumeTiming();
        }
        state.counters["slot_ms"] = Median(slot);
        state.counters["flat_ms"] = Median(flatMs);
        state.counters["slot_cost_ms"] = Median(cost);
    }
    Graphics::Detach();
}
BENCHMARK(BM_StandSlotShaderCost)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kRounds* kFramesPerRound);

}  // namespace

BENCHMARK_MAIN();
