#include "app/Play.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/GameStart.h"
#include "app/Restart.h"
#include "app/Soak.h"
#include "app/StartupSummary.h"
#include "content/studio/MaterialSheet.h"
#include "content/studio/ShoeShowcase.h"
#include "engine/automation/Driver.h"
#include "engine/automation/Script.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/Display.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Resources.h"
#include "engine/render/Graphics.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "game/store/SaveMenager.h"

namespace app {

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

// The run is over: the game's OnApplicationQuit, where it saves. A plain build then ends
// the process with the preferences closed and the output flushed, and leaves the scenes,
// the graphics context and the static state to the system, which takes them back at once;
// tearing them down cost a headless frame about 9 ms and the window's start to its menu
// about 25 ms. A sanitizer build tears it all down (the scenes while the engine's
// registries still stand, then the context), so its leak and lifetime checks still cover
// the whole exit.
bool summaryWanted = false, summaryShown = false;

// The summary of the start-up load, printed once the game has read its player (in the
// loading screen's frames), or at the end of a run that stopped before.
void ShowSummary() {
    if (summaryShown) return;
    summaryShown = true;
    std::fputs(StartupSummary().c_str(), stdout);
}

void ShowSummaryOnceThePlayerIsRead() {
    summaryWanted = true;
    Runtime::AddHook(Runtime::Phase::Present, [] {
        if (game::SaveMenager::myUser) ShowSummary();
    });
}

int EndPlay(int status) {
    if (summaryWanted) ShowSummary();
    Runtime::Quit();
#if HEELCRAFT_TEAR_DOWN_AT_EXIT
    SceneManager::UnloadAll();
    Graphics::Detach();
    return status;
#else
    PlayerPrefs::Close();
    MainLoop::Exit(status);
#endif
}

// What the frames use, on the heap: in the browser the loop outlives the call to Play.
struct Frames {
    CommandLine options;
    std::unique_ptr<Display> display;
    std::unique_ptr<Scene> scene;
    std::optional<Script> script;
    Driver driver;
    std::unique_ptr<Script::Play> play;
    int frames = 0;  // 0: until the window closes
    int frame = 0;
    Clock::time_point last = Clock::now();
    int status = 0;

    // One frame of the game, or one command of the script; false when the run is over.
    bool Next() {
        if (play) return NextCommand();
        if (Runtime::quitRequested() && MainLoop::blocks()) return Over();
        ++frame;
        const bool lastFrame = frames > 0 && frame == frames;
        if (lastFrame && !options.screenshot.empty())
            ScreenCapture::CaptureScreenshot(options.screenshot);
        const auto now = Clock::now();
        const float delta =
            options.headless ? 1.0f / 60.0f : std::chrono::duration<float>(now - last).count();
        last = now;
        Runtime::Step(delta);
        if (lastFrame) return Over();
        if (!MainLoop::blocks()) return true;  // the page paces the frames
        if (display->minimized()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        else if (const int fps = Runtime::targetFrameRate(); fps > 0 && !options.headless)
            std::this_thread::sleep_until(now + std::chrono::microseconds(1000000 / fps));
        return true;
    }

    bool Over() const {
        // What the last frame drew, for the start benchmark's bare partner.
        if (options.headless)
            std::printf("frame: %d draws, %lld triangles\n", Graphics::lastFrame().drawCalls,
                        Graphics::lastFrame().triangles);
        return false;
    }

    bool NextCommand() {
        if (play->Next()) return true;
        const ScriptResult& result = play->result();
        if (!result.ok)
            Log::Error("--script: " + options.script + ":" + std::to_string(result.line) + ": " +
                       result.message);
        else Log::Info("--script: " + options.script + ": the play passed");
        if (!options.screenshot.empty()) driver.Screenshot(options.screenshot);
        status = result.ok ? 0 : 1;
        return false;
    }
};

}  // namespace

int Play(const CommandLine& options) {
    // A script is checked whole before anything starts.
    std::optional<Script> script;
    if (!options.script.empty()) {
        std::string error;
        script = Script::Load(options.script, error);
        if (!script) {
            Log::Error("--script: " + error);
            return 1;
        }
    }
    // Headless runs are repeatable: a fixed frame time, one frame unless asked.
    const int frames = options.frames.value_or(options.headless ? 1 : 0);
    // The model parses on a worker while the display comes up: the stand is built right
    // after, the game's scene in the loading screen's frames, which reached it 12 ms before
    // the parse was done when it began only after the display. A run of one frame ends on
    // the loading screen, before the game scene would take it.
    const bool oneFrameOfTheGame = !script && frames == 1;
    if (!options.shoe.empty()) {
        SceneLoader::PrefetchModels(studio::ShowcaseScenePath());
    } else if (options.scene.empty() && !options.materialSheet && options.soakSeconds <= 0 &&
               !oneFrameOfTheGame) {
        SceneLoader::PrefetchModels(SceneManager::PathOf(kGameScene));
    }
    auto run = std::make_unique<Frames>();
    run->options = options;
    run->script = std::move(script);
    std::unique_ptr<Display>& display = run->display;
    try {
        if (options.headless) {
            display = Display::CreateHeadless(options.width, options.height);
        } else {
            DisplayOptions window;
            window.width = options.width;
            window.height = options.height;
            display = Display::CreateWindow(window);
        }
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return 1;
    }
    Log::Info("graphics: " + display->rendererName());
    if (!options.verbose)
        std::printf("Heelcraft%s: %dx%d, %s, data in %s\n", options.headless ? " (headless)" : "",
                    options.width, options.height, display->rendererName().c_str(),
                    Application::persistentDataPath().c_str());
    Graphics::Attach();
    run->scene = std::make_unique<Scene>(options.scene.empty() ? "Start" : options.scene);
    if (!options.shoe.empty()) {
        try {
            studio::BuildShoeShowcase(options.shoe, *studio::ParseShoeView(options.view));
        } catch (const std::exception& e) {
            Log::Error(std::string("--shoe: ") + e.what());
            Graphics::Detach();
            return 1;
        }
    } else if (options.materialSheet) {
        try {
            studio::BuildMaterialSheet();
        } catch (const std::exception& e) {
            Log::Error(std::string("--material-sheet: ") + e.what());
            Graphics::Detach();
            return 1;
        }
    } else if (options.soakSeconds > 0) {
        SoakOptions soak;
        soak.seconds = options.soakSeconds;
        soak.seed = options.seed;
        soak.maxActions = options.soakActions;
        const SoakReport report = RunSoak(soak);
        std::fputs(FormatSoakReport(soak, report).c_str(), stdout);
        return EndPlay(report.ok ? 0 : 1);
    } else if (options.scene.empty()) {
        if (!StartGame()) {
            Graphics::Detach();
            return 1;
        }
        if (options.headless) ShowSummaryOnceThePlayerIsRead();
    } else if (!SceneLoader::LoadFile(Resources::assetsPath() + "/scenes/" + options.scene +
                                      ".xml")) {
        Log::Error("no scene '" + options.scene + "'");
        Graphics::Detach();
        return 1;
    }

    if (run->script) {
        // A restart in the script plays the game from its cold start again.
        if (options.shoe.empty() && !options.materialSheet && options.scene.empty())
            InstallRestart(run->driver, [] { StartGame(); });
        run->play = std::make_unique<Script::Play>(*run->script, run->driver);
    }
    run->frames = frames;
    // The desktop returns from Run when the frames are over; in the browser the page calls
    // the frames, which own the run and end the play themselves.
    Frames* f = MainLoop::blocks() ? run.get() : run.release();
    MainLoop::Run([f] {
        if (f->Next()) return true;
        if (!MainLoop::blocks()) EndPlay(f->status);
        return false;
    });
    if (!MainLoop::blocks()) return 0;
    return EndPlay(run->status);
}

}  // namespace app
