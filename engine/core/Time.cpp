/*
 * Steps a scaled and an unscaled clock by one frame's delta, beside a steady wall clock that Reset
 * leaves alone.
 */
#include "engine/core/Time.h"

#include <chrono>

namespace engine {

double Time::realtimeSinceStartup() {
    using Clock = std::chrono::steady_clock;
    // Set on the first call, which therefore returns about zero.
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0;
    time_ = unscaledTime_ = 0;
    frameCount_ = 0;
    timeScale_ = 1;
}

void Time::Advance(float unscaledDelta) {
    unscaledDeltaTime_ = unscaledDelta;
    deltaTime_ = unscaledDelta * timeScale_;
    unscaledTime_ += unscaledDelta;
    time_ += deltaTime_;
    ++frameCount_;
}

}  // namespace engine
