// The browser's data folder: emscripten's IDBFS mounted on it, read from IndexedDB before
// the game starts and written back after each frame in which something changed. One copy
// runs at a time; a change during one is copied by the next. A copy that fails is logged
// and tried again a second later, until one succeeds: nothing is dropped silently.
#include "engine/platform/Persistence.h"

#include <emscripten.h>

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine::Persistence {

namespace {

struct State {
    std::function<void()> ready;
    bool changed = false;
    bool copying = false;
    double retryAt = 0;  // emscripten_get_now() ms; 0: no failure waiting
    int failures = 0;
};

State& S() {
    static State state;
    return state;
}

// clang-format off
EM_JS(void, MountAndRead, (const char* path), {
    var folder = UTF8ToString(path);
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
    FS.syncfs(true, function(error) {
        if (error) console.warn("heelcraft: reading the saved data failed: " + error);
        Module._heelcraft_persistence_read(error ? 1 : 0);
    });
    // A tab that closes or hides copies what is left at once.
    var leave = function() { Module._heelcraft_persistence_flush(); };
    window.addEventListener("pagehide", leave);
    document.addEventListener("visibilitychange", function() {
        if (document.visibilityState === "hidden") leave();
    });
});
// clang-format on

// clang-format off
EM_JS(void, WriteBack, (), {
    FS.syncfs(false, function(error) {
        if (error) console.warn("heelcraft: saving the data failed: " + error);
        Module._heelcraft_persistence_written(error ? 1 : 0);
    });
});
// clang-format on

void StartCopy() {
    State& s = S();
    if (s.copying || !s.changed) return;
    if (s.retryAt > 0 && emscripten_get_now() < s.retryAt) return;
    s.changed = false;
    s.copying = true;
    WriteBack();
}

}  // namespace

void Open(const std::string& path, std::function<void()> ready) {
    S().ready = std::move(ready);
    Runtime::AddHook(Runtime::Phase::Present, [] { StartCopy(); });
    MountAndRead(path.c_str());
}

void Changed() { S().changed = true; }

void Flush() {
    S().retryAt = 0;
    StartCopy();
}

bool pending() { return S().changed || S().copying; }

}  // namespace engine::Persistence

extern "C" {

EMSCRIPTEN_KEEPALIVE void heelcraft_persistence_read(int failed) {
    if (failed) engine::Log::Warning("Data folder: IndexedDB could not be read; starting afresh");
    else engine::Log::Info("Data folder: read from IndexedDB");
    if (auto ready = std::move(engine::Persistence::S().ready)) ready();
}

EMSCRIPTEN_KEEPALIVE void heelcraft_persistence_written(int failed) {
    auto& s = engine::Persistence::S();
    s.copying = false;
    if (!failed) {
        if (s.failures > 0) engine::Log::Info("Data folder: saved to IndexedDB again");
        s.failures = 0;
        s.retryAt = 0;
        return;
    }
    ++s.failures;
    s.changed = true;
    s.retryAt = emscripten_get_now() + 1000;
    engine::Log::Warning("Data folder: saving to IndexedDB failed (" + std::to_string(s.failures) +
                         " in a row); trying again in a second");
}

EMSCRIPTEN_KEEPALIVE void heelcraft_persistence_flush() { engine::Persistence::Flush(); }

}  // extern "C"
