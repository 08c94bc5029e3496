// Time: the frame clock the runtime advances once per frame.
#pragma once

namespace engine {

class Time {
public:
    // Seconds the last frame took, scaled by timeScale.
    static float deltaTime() { return deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    // Game time at the start of this frame (scaled), and its unscaled twin.
    static double time() { return time_; }
    static double unscaledTime() { return unscaledTime_; }
    static long long frameCount() { return frameCount_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // Wall-clock seconds since the process started.
    static double realtimeSinceStartup();

private:
    friend class Runtime;
    static void Reset();
    static void Advance(float unscaledDelta);

    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline long long frameCount_ = 0;
    static inline float timeScale_ = 1;
};

}  // namespace engine
