/*
 * Holds one optional pinned time that stands in for the system clock while it is set.
 */
#include "engine/platform/Clock.h"

#include <optional>

namespace engine {

namespace {
std::optional<Clock::TimePoint>& Pinned() {
    static std::optional<Clock::TimePoint> pinned;
    return pinned;
}
}  // namespace

Clock::TimePoint Clock::Now() { return Pinned() ? *Pinned() : std::chrono::system_clock::now(); }

void Clock::Set(TimePoint time) { Pinned() = time; }

// Now() gives the pinned or the system time, so a running clock becomes pinned here.
void Clock::Advance(std::chrono::system_clock::duration by) { Pinned() = Now() + by; }

void Clock::Reset() { Pinned().reset(); }

bool Clock::pinned() { return Pinned().has_value(); }

}  // namespace engine
