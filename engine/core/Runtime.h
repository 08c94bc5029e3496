// Runtime: drives one frame of the current scene, always in this order:
//
//   1. platform events and input state (hooks added by the platform layer)
//   2. Start of components new since the last frame
//   3. Update of every enabled component on an active object
//   4. delayed invocations that are due
//   5. tasks waiting for the next frame, for seconds, for an operation or a condition
//   6. animation (hooks added by the animation module), so LateUpdate sees the pose
//   7. LateUpdate
//   8. render (hooks added by the renderer)
//   9. tasks waiting for the end of the frame
//  10. present (hooks added by the display: the frame goes to the screen)
//  11. the destruction queue: destroyed objects go, and their Refs read as none
#pragma once

#include <functional>

namespace engine {

class Runtime {
public:
    enum class Phase { Input, Animate, Render, Present };
    using Hook = std::function<void()>;
    // Adds a hook for phase 1, 6, 8 or 10; returns an id for RemoveHook.
    static int AddHook(Phase phase, Hook hook);
    static void RemoveHook(int id);

    // Runs one frame of `deltaSeconds` (unscaled).
    static void Step(float deltaSeconds);
    // Runs `frames` frames of a fixed length.
    static void StepFrames(int frames, float deltaSeconds = 1.0f / 60.0f);
    // Runs frames of `deltaSeconds` until at least `seconds` of unscaled time have passed.
    static void StepSeconds(float seconds, float deltaSeconds = 1.0f / 60.0f);
    // True while Step runs (code called from inside a frame must not end the scene).
    static bool frameInProgress();

    // The app to the background (true) and back: OnApplicationPause to every component,
    // once per change; a repeat is ignored. The window backend and play scripts both
    // come through here, so they agree on whether the app is paused.
    static void SetPaused(bool paused);
    static bool paused();
    static void Quit();  // OnApplicationQuit to every component
    static bool quitRequested();
    static void RequestQuit();

    // The frame rate the main loop aims for (the game asks for 60).
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Clears the clock (frame count, time, time scale), the quit request and the pause:
    // a fresh run for tests.
    static void ResetClock();
};

}  // namespace engine
