// The engine's per-frame path on a scene the size of the game's (a few thousand objects,
// a few hundred components with work to do), and how many allocations a steady frame makes.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"

namespace {

using bench::allocations;

class Spinner : public engine::Component {
public:
    void Update() override { transform()->Rotate({0, 1, 0}); }
};

class Waiter : public engine::Component {
public:
    engine::Task Loop() {
        for (;;) co_await engine::NextFrame();
    }
    void Start() override { StartCoroutine(Loop()); }
};

void BuildScene(int objects) {
    using engine::GameObject;
    GameObject* root = GameObject::Create("Root");
    for (int i = 0; i < objects; ++i) {
        GameObject* go = GameObject::Create("Part" + std::to_string(i), root->transform());
        if (i % 10 == 0) go->AddComponent<Spinner>();
        if (i % 50 == 0) go->AddComponent<Waiter>();
    }
}

void BM_SteadyFrame(benchmark::State& state) {
    engine::Scene scene;
    BuildScene(static_cast<int>(state.range(0)));
    engine::Runtime::StepFrames(3);
    long long before = allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        engine::Runtime::Step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_SteadyFrame)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
