#include "engine/core/Runtime.h"

#include <map>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
struct Hooks {
    std::map<int, std::pair<Runtime::Phase, Runtime::Hook>> hooks;
    int nextId = 1;
    int targetFrameRate = -1;
    bool quitRequested = false;
};
Hooks& State() {
    static Hooks h;
    return h;
}

void RunHooks(Runtime::Phase phase) {
    // Copy: a hook may add or remove hooks.
    std::vector<Runtime::Hook> list;
    for (auto& [id, entry] : State().hooks)
        if (entry.first == phase) list.push_back(entry.second);
    const char* what = phase == Runtime::Phase::Input     ? "input"
                       : phase == Runtime::Phase::Animate ? "animation"
                                                          : "render";
    for (auto& hook : list) Scene::Contain(nullptr, what, hook);
}
}  // namespace

int Runtime::AddHook(Phase phase, Hook hook) {
    const int id = State().nextId++;
    State().hooks.emplace(id, std::make_pair(phase, std::move(hook)));
    return id;
}

void Runtime::RemoveHook(int id) { State().hooks.erase(id); }

void Runtime::Step(float deltaSeconds) {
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
    scene = Scene::Current();
    if (scene) {
        scene->RunLateUpdates();
    }
    RunHooks(Phase::Render);
    // The render hooks may have switched scenes (a finished load).
    scene = Scene::Current();
    if (scene) {
        scene->RunTasks(true);
        scene->FlushDestroyed();
    }
}

void Runtime::StepFrames(int frames, float deltaSeconds) {
    for (int i = 0; i < frames; ++i) Step(deltaSeconds);
}

void Runtime::StepSeconds(float seconds, float deltaSeconds) {
    const double end = Time::unscaledTime() + seconds - 1e-9;
    while (Time::unscaledTime() < end) Step(deltaSeconds);
}

void Runtime::SetPaused(bool paused) {
    if (Scene* scene = Scene::Current()) scene->BroadcastPause(paused);
}

void Runtime::Quit() {
    if (Scene* scene = Scene::Current())
        scene->Broadcast(&Component::OnApplicationQuit, "OnApplicationQuit");
}

bool Runtime::quitRequested() { return State().quitRequested; }
void Runtime::RequestQuit() { State().quitRequested = true; }

int Runtime::targetFrameRate() { return State().targetFrameRate; }
void Runtime::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }

void Runtime::ResetClock() {
    Time::Reset();
    State().quitRequested = false;
}

}  // namespace engine
