/*
 * Wraps the current scene's passes in hooks that other modules register per phase, with all state
 * in one static object. Step advances the clock first, then alternates hook phases with scene
 * work, and looks the scene up again after hooks that may have changed it. The pause flag and its
 * broadcast change together in SetPaused, while Quit and RequestQuit are independent: one tells
 * the components, the other sets a flag to poll.
 */
#include "engine/core/Runtime.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Hooks are kept per phase in a vector of shared pointers: running them allocates nothing,
// and a hook that adds or removes hooks does not pull the running one out from under it.
struct Hooks {
    // Ids rise with each AddHook and the map is sorted by id, so Rebuild yields hooks of a phase
    // in the order they were added.
    std::map<int, std::pair<Runtime::Phase, std::shared_ptr<Runtime::Hook>>> byId;
    std::vector<std::shared_ptr<Runtime::Hook>> input, animate, render, present;
    int nextId = 1;
    int targetFrameRate = -1;
    bool quitRequested = false;
    bool paused = false;
    bool inFrame = false;

    void Rebuild() {
        input.clear();
        animate.clear();
        render.clear();
        present.clear();
        for (auto& [id, entry] : byId) List(entry.first).push_back(entry.second);
    }
    std::vector<std::shared_ptr<Runtime::Hook>>& List(Runtime::Phase phase) {
        switch (phase) {
            case Runtime::Phase::Input: return input;
            case Runtime::Phase::Animate: return animate;
            case Runtime::Phase::Render: return render;
            case Runtime::Phase::Present: return present;
        }
        return render;
    }
};
// Built on first use, so a hook can be added even during static initialisation of another source
// file.
Hooks& State() {
    static Hooks h;
    return h;
}

const char* PhaseName(Runtime::Phase phase) {
    switch (phase) {
        case Runtime::Phase::Input: return "input";
        case Runtime::Phase::Animate: return "animation";
        case Runtime::Phase::Render: return "render";
        case Runtime::Phase::Present: return "present";
    }
    return "";
}

void RunHooks(Runtime::Phase phase) {
    auto& list = State().List(phase);
    // The size is read again each time because a hook may call AddHook, which rebuilds this same
    // vector; a hook added to the running phase still runs in this frame.
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Once a hook removes itself, this copy is the last reference to it.
        std::shared_ptr<Runtime::Hook> hook = list[i];
        Scene::Contain(nullptr, PhaseName(phase), *hook);
    }
}
}  // namespace

int Runtime::AddHook(Phase phase, Hook hook) {
    const int id = State().nextId++;
    State().byId.emplace(id, std::make_pair(phase, std::make_shared<Hook>(std::move(hook))));
    State().Rebuild();
    return id;
}

void Runtime::RemoveHook(int id) {
    State().byId.erase(id);
    State().Rebuild();
}

void Runtime::Step(float deltaSeconds) {
    State().inFrame = true;
    Time::Advance(deltaSeconds);
    RunHooks(Phase::Input);
    Scene* scene = Scene::Current();
    if (scene) {
        scene->RunStarts();
        scene->RunUpdates();
        scene->RunInvokes();
        scene->RunTasks(false);
    }
    RunHooks(Phase::Animate);
    // Code run since the first lookup may have replaced that scene, so the old pointer is not
    // reused.
    scene = Scene::Current();
    if (scene) {
        scene->RunLateUpdates();
    }
    RunHooks(Phase::Render);
    // The render hooks may have switched scenes (a finished load).
    scene = Scene::Current();
    if (scene) scene->RunTasks(true);
    // After the end-of-frame tasks, which may still read the frame back.
    RunHooks(Phase::Present);
    if (scene) scene->FlushDestroyed();
    State().inFrame = false;
}

bool Runtime::frameInProgress() { return State().inFrame; }

void Runtime::StepFrames(int frames, float deltaSeconds) {
    for (int i = 0; i < frames; ++i) Step(deltaSeconds);
}

void Runtime::StepSeconds(float seconds, float deltaSeconds) {
    // The small margin absorbs rounding: frames adding up to 0.9999999995 count as one second
    // instead of costing an extra frame.
    const double end = Time::unscaledTime() + seconds - 1e-9;
    while (Time::unscaledTime() < end) Step(deltaSeconds);
}

void Runtime::SetPaused(bool paused) {
    if (paused == State().paused) return;
    // Stored before the broadcast, so a handler that asks paused() gets the new value.
    State().paused = paused;
    if (Scene* scene = Scene::Current()) scene->BroadcastPause(paused);
}

bool Runtime::paused() { return State().paused; }

void Runtime::Quit() {
    if (Scene* scene = Scene::Current())
        scene->Broadcast(&Component::OnApplicationQuit, "OnApplicationQuit");
}

bool Runtime::quitRequested() { return State().quitRequested; }
void Runtime::RequestQuit() { State().quitRequested = true; }

int Runtime::targetFrameRate() { return State().targetFrameRate; }
void Runtime::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }

// Hooks and the target frame rate survive, and clearing the pause sends no OnApplicationPause.
void Runtime::ResetClock() {
    Time::Reset();
    State().quitRequested = false;
    State().paused = false;
}

}  // namespace engine
