// Clock: the wall clock of the device, which tests can stop and move.
//
// Everything that reads the date (daily rewards, save dates) asks Clock::Now instead of
// the system clock, so a test can pin the time and step over days.
#pragma once

#include <chrono>

namespace engine {

class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // The system time, or the pinned time while one is set.
    static TimePoint Now();
    // Pins the clock at `time`; it stays there until moved or reset.
    static void Set(TimePoint time);
    // Moves the pinned clock (pins it at the current time first when running).
    static void Advance(std::chrono::system_clock::duration by);
    // Back to the system clock.
    static void Reset();
    static bool pinned();
};

}  // namespace engine
