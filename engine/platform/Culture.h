// Culture: the device's regional setting for dates, which the game writes and reads back
// (the daily reward's last claim is stored as text in it).
//
// The setting is a locale name ("de_DE", "en_US"); without one it comes from the
// environment: LC_ALL, then LC_TIME, then LANG, the codeset and modifier dropped
// ("de_DE.UTF-8@euro" is "de_DE"). "C", "POSIX" or nothing is the invariant culture.
//
// The general date-and-time pattern is the culture's short date with its time to the
// second ("dd.MM.y HH:mm:ss" in German, "M/d/y h:mm:ss a" in American English); a
// two-digit year is widened to the full year so a stored date keeps its century. The
// invariant culture writes "MM/dd/yyyy HH:mm:ss". Times are the local wall clock (TZ).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Clock.h"

namespace engine {

class Culture {
public:
    // The locale name in use; empty for the invariant culture.
    static const std::string& Name();
    // Sets the culture ("C" or "POSIX": the invariant one); an empty name goes back to the
    // environment's.
    static void Set(std::string name);
    // The culture the environment names (see above); empty for the invariant one.
    static std::string FromEnvironment();

    // `time` on the local wall clock in the general date-and-time pattern.
    static std::string FormatGeneralDateTime(Clock::TimePoint time);
    // The time a text in that pattern names; none unless the whole text reads as one.
    static std::optional<Clock::TimePoint> ParseGeneralDateTime(std::string_view text);
    // The pattern in use (ICU pattern letters).
    static std::string GeneralPattern();
};

}  // namespace engine
