/*
 * Answers the game's questions about the running app, mostly by passing them on to Resources and
 * Runtime. The persistent data folder is the one piece of state kept here: it is worked out and
 * created on first request, then cached until a new choice clears it.
 */
#include "engine/platform/Application.h"

#include <cstdlib>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#include "engine/core/Runtime.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Resources.h"

namespace engine {

namespace {

struct DataFolder {
    std::string chosen;    // from SetPersistentDataPath
    std::string resolved;  // cached answer, created on disk
};
DataFolder& Folder() {
    static DataFolder folder;
    return folder;
}

// An empty variable counts as unset. HEELCRAFT_DATA_DIR is used as it stands, while
// XDG_DATA_HOME=/x gives /x/heelcraft.
std::string DefaultDataFolder() {
    if (const char* dir = std::getenv("HEELCRAFT_DATA_DIR"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/heelcraft";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/heelcraft";
}

}  // namespace

const std::string& Application::persistentDataPath() {
    DataFolder& f = Folder();
    if (f.resolved.empty()) {
        std::string path = f.chosen.empty() ? DefaultDataFolder() : f.chosen;
        FileSystem::EnsureFolder(path);
        // Stored only after EnsureFolder returns: it throws on failure, so the cache stays empty
        // and the next call tries again.
        f.resolved = std::move(path);
    }
    return f.resolved;
}

void Application::SetPersistentDataPath(std::string path) {
    Folder().chosen = std::move(path);
    // Without this, a folder already resolved would keep being returned.
    Folder().resolved.clear();
}

std::string Application::dataPath() { return Resources::assetsPath(); }

std::string Application::platform() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__EMSCRIPTEN__)
    return "Web";
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    return "iOS";
#else
    return "macOS";
#endif
#elif defined(_WIN32)
    return "Windows";
#else
    return "Linux";
#endif
}

int Application::targetFrameRate() { return Runtime::targetFrameRate(); }
void Application::SetTargetFrameRate(int fps) { Runtime::SetTargetFrameRate(fps); }

}  // namespace engine
