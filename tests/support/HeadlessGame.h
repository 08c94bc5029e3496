// HeadlessGame: the game as a test plays it. A headless display of a chosen size, a fresh
// temporary data folder (a first start), a pinned clock and fixed frame times, a scene
// loaded from the build's assets, and the driver that taps, drags and presses keys.
// Tests read what a player or a file would see: the log, objects, screenshots. A test
// that restarts the game says how it starts (SetRestart); the data folder stays.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/automation/Driver.h"
#include "engine/automation/Script.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Display.h"
#include "engine/platform/InputState.h"
#include "engine/platform/Resources.h"
#include "engine/render/Graphics.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "support/TempDataFolder.h"

namespace testing_support {

class HeadlessGame {
public:
    // Skips the test (with the reason) when no headless display can be made here.
    explicit HeadlessGame(int width = 1280, int height = 720) {
        engine::Runtime::ResetClock();
        engine::InputState::Reset();
        // A fixed day, so anything that reads the date plays the same every run.
        engine::Clock::Set(std::chrono::system_clock::time_point(std::chrono::hours(24 * 20440)));
        try {
            display_ = engine::Display::CreateHeadless(width, height);
        } catch (const std::exception& e) {
            reason_ = e.what();
            return;
        }
        engine::Graphics::Attach();
    }
    ~HeadlessGame() {
        // Scenes the game loaded itself (the loading scene's load, a restart) go too.
        engine::SceneManager::UnloadAll();
        scene_.reset();
        if (display_) engine::Graphics::Detach();
        engine::Clock::Reset();
        engine::InputState::Reset();
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    bool available() const { return display_ != nullptr; }
    const std::string& unavailableReason() const { return reason_; }

    // Loads assets/scenes/<name>.xml into a new current scene; false when it fails.
    bool LoadScene(const std::string& name) {
        scene_ = std::make_unique<engine::Scene>(name);
        return engine::SceneLoader::LoadFile(engine::Resources::assetsPath() + "/scenes/" + name +
                                             ".xml");
    }

    engine::Driver& driver() { return driver_; }
    const engine::LogCapture& log() const { return log_; }
    const std::filesystem::path& dataFolder() const { return data_.path(); }

    // What a restart runs once the engine has ended the game, e.g.
    // [&] { game.LoadScene("Loading"); }. Without one, `restart` fails.
    void SetRestart(std::function<void()> startGame) {
        driver_.SetRestartHandler(std::move(startGame));
    }
    // Ends the game as a quit does and starts it again; empty when done, else why not.
    std::string Restart() { return driver_.Restart(); }

    void Step(int frames = 1) { driver_.Step(frames); }
    void StepSeconds(float seconds) { driver_.StepSeconds(seconds); }
    bool TapObject(const std::string& path) { return driver_.TapObject(path); }
    // Plays script commands (see engine/automation/Script.h).
    engine::ScriptResult Play(std::string_view script) {
        std::string error;
        std::optional<engine::Script> s = engine::Script::Parse(script, error);
        if (!s) return {false, 0, error};
        return s->Run(driver_);
    }
    // The next frame as drawn.
    std::unique_ptr<engine::Texture2D> Screenshot() {
        Step();
        return engine::ScreenCapture::CaptureScreenshotAsTexture();
    }

private:
    TempDataFolder data_;
    engine::LogCapture log_;
    std::unique_ptr<engine::Display> display_;
    std::unique_ptr<engine::Scene> scene_;
    engine::Driver driver_;
    std::string reason_;
};

}  // namespace testing_support

// Declares `game`, skipping the test where there is no headless display.
#define HEADLESS_GAME(game, ...)                     \
    testing_support::HeadlessGame game{__VA_ARGS__}; \
    if (!game.available()) GTEST_SKIP() << "no headless display: " << game.unavailableReason()
