// The animation phase on a scene like the game's: a few dozen panel animators idling or
// crossfading, a few hundred part animations playing, and the allocations per frame.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace {

using bench::allocations;

// Builds a controller with two states driven by one Bool: IsOpen true leads from Closed to Open,
// false leads back, each with a 0.2 transition.
std::shared_ptr<engine::AnimatorController> Panel() {
    using namespace engine;
    // Makes a clip with two keys 0.25 apart. Hide (1 to 0) takes the scale from 1 to 0 and Body's
    // y from 100 to 0; Show does the reverse. The second curve relies on the child named Body that
    // the benchmark creates under each panel.
    auto fade = [](const char* name, float from, float to) {
        auto clip = std::make_shared<AnimationClip>(name);
        clip->AddCurve({"", "", "localScale"}, {{0, {from, from, from}}, {0.25f, {to, to, to}}});
        clip->AddCurve({"Body", "", "localPosition.y"}, {{0, from * 100}, {0.25f, to * 100}});
        return clip;
    };
    auto c = std::make_shared<AnimatorController>("Panel");
    c->AddParameter("IsOpen", AnimatorParameterType::Bool);
    c->AddState("Closed", fade("Hide", 1, 0));
    c->AddState("Open", fade("Show", 0, 1));
    c->AddCondition(c->AddTransition("Closed", "Open", 0.2f), AnimatorConditionMode::If, "IsOpen");
    c->AddCondition(c->AddTransition("Open", "Closed", 0.2f), AnimatorConditionMode::IfNot,
                    "IsOpen");
    return c;
}

// Times one Runtime::Step per iteration with 30 panels sharing a controller and range(0) parts
// sharing a clip.
void BM_AnimationFrame(benchmark::State& state) {
    using namespace engine;
    Scene scene;
    const auto controller = Panel();
    std::vector<Animator*> panels;
    for (int i = 0; i < 30; ++i) {
        GameObject* go = GameObject::Create("Panel" + std::to_string(i));
        GameObject::Create("Body", go->transform());
        auto* a = go->AddComponent<Animator>();
        a->SetController(controller);
        panels.push_back(a);
    }
    // The clip loops so that the parts keep playing however many iterations the benchmark runs.
    auto show = std::make_shared<AnimationClip>("ShoesPartShow", 0, WrapMode::Loop);
    show->AddCurve({"", "", "localScale"}, {{0, {0.9f, 0.9f, 0.9f}}, {0.5f, {1, 1, 1}}});
    show->AddCurve({"", "", "localEulerAngles.y"}, {{0, 0.f}, {0.5f, 20.f}}, Interpolation::Smooth);
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
        auto* a = GameObject::Create("Part" + std::to_string(i))->AddComponent<Animation>();
        a->AddClip(show);
        a->Play("ShoesPartShow");
    }
    // A few frames run before the counter is read, which keeps the allocations of building the
    // scene and of its first frames out of the figure.
    Runtime::StepFrames(3);
    long long before = allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        // Keep some panels crossfading all the time.
        panels[frames % panels.size()]->SetBool("IsOpen", frames % 2 == 0);
        // The step is a fixed 1/60 s, so animation time advances equally per iteration whatever
        // the machine's speed.
        Runtime::Step(1.0f / 60.0f);
        ++frames;
    }
    // An average over the whole loop: a rise of 500 allocations in 100 frames reports 5.
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
}
// The panels stay at 30 in both runs, so the difference between 200 and 1000 shows what the parts
// cost.
BENCHMARK(BM_AnimationFrame)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
