#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine::detail {

namespace {

struct Animated {
    Component* component;
    AdvanceFn advance;
};

struct System {
    std::vector<Animated> live;
    std::vector<std::pair<Ref<Component>, AdvanceFn>> frame;  // kept to avoid allocating
    int hook = 0;
};

System& State() {
    // Never destroyed: components may outlive static destruction order.
    static System* s = new System;
    return *s;
}

void AdvanceAll() {
    System& s = State();
    // A snapshot: an animation event may enable, disable or destroy components.
    s.frame.clear();
    for (const Animated& a : s.live) s.frame.emplace_back(a.component, a.advance);
    Scene* scene = Scene::Current();
    // Not a structured binding: clang before 16 cannot capture one in the lambda.
    for (auto& entry : s.frame) {
        Component* c = entry.first.get();
        if (!c || !c->isActiveAndEnabled() || c->gameObject()->scene() != scene) continue;
        Scene::Contain(c, "animation", [&] { entry.second(*c); });
    }
    s.frame.clear();
}

}  // namespace

void StartAnimating(Component& component, AdvanceFn advance) {
    System& s = State();
    if (!s.hook) s.hook = Runtime::AddHook(Runtime::Phase::Animate, AdvanceAll);
    for (const Animated& a : s.live)
        if (a.component == &component) return;
    s.live.push_back({&component, advance});
}

void StopAnimating(Component& component) {
    auto& live = State().live;
    live.erase(std::remove_if(live.begin(), live.end(),
                              [&](const Animated& a) { return a.component == &component; }),
               live.end());
}

}  // namespace engine::detail
