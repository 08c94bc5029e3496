// Dates in the device's culture: the setting from the environment, the general pattern
// written and read back, and texts that are not a date in it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/platform/Culture.h"

using namespace engine;

namespace {

// Sets the environment for one test and puts it back.
class Environment {
public:
    // The old value is saved before the change. A name set twice is saved twice, the second time
    // with the value from the first Set.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    // Undoing in reverse order applies the oldest value of a repeated name last. The culture is
    // reset only after that, so it follows the restored environment and not the test's.
    ~Environment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
        }
        Culture::Set({});
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Exactly 12:00:00 UTC on that day.
const Clock::TimePoint kNoon = Clock::TimePoint(std::chrono::seconds(1772366400));  // 2026-03-01

}  // namespace

TEST(Culture, TheSettingComesFromTheEnvironmentWithCAndPosixInvariant) {
    struct Case {
        const char *lcAll, *lcTime, *lang, *culture;
    };
    // LC_ALL goes before LC_TIME, and LC_TIME before LANG. The encoding and modifier are cut off,
    // so "fr_FR.UTF-8@euro" gives "fr_FR". POSIX in LC_TIME counts as a choice: it gives the
    // invariant culture and does not fall through to the German LANG.
    const Case cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", "de_DE"},
        {nullptr, "fr_FR.UTF-8@euro", "de_DE.UTF-8", "fr_FR"},
        {"ja_JP.UTF-8", "fr_FR", "de_DE", "ja_JP"},
        {nullptr, nullptr, "C.UTF-8", ""},
        {nullptr, "POSIX", "de_DE", ""},
        {"", "", "", ""},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        // A new object for each row, so no row sees the variables of the one before.
        Environment env;
        env.Set("LC_ALL", c.lcAll);
        env.Set("LC_TIME", c.lcTime);
        env.Set("LANG", c.lang);
        Culture::Set({});
        EXPECT_EQ(Culture::Name(), c.culture) << (c.lang ? c.lang : "(no LANG)");
    }
    Environment env;
    env.Set("LANG", "de_DE.UTF-8");
    Culture::Set("C");
    EXPECT_EQ(Culture::Name(), "") << "a setting of C is the invariant culture";
    Culture::Set("fr_FR.UTF-8");
    EXPECT_EQ(Culture::Name(), "fr_FR");
    Culture::Set({});
    EXPECT_EQ(Culture::Name(), "de_DE") << "back to the environment's";
}

TEST(Culture, EachCultureWritesItsGeneralPatternAndReadsItBack) {
    struct Case {
        const char* culture;
        const char* pattern;  // as ICU names it, the year widened
    };
    const Case cases[] = {
        {"", "MM/dd/yyyy HH:mm:ss"},
        {"de_DE", "dd.MM.y, HH:mm:ss"},
        {"en_US", "M/d/y, h:mm:ss\u202Fa"},
        {"en_GB", "dd/MM/y, HH:mm:ss"},
        {"ja_JP", "y/MM/dd H:mm:ss"},
        {"ar_SA", ""},  // Arabic digits and a non-Gregorian calendar: only the round trip
        {"ko_KR", ""},
    };
    // Nothing is set through it; its destructor resets the culture even if the test leaves early.
    Environment env;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.culture);
        Culture::Set(c.culture);
        if (*c.pattern) {
            EXPECT_EQ(Culture::GeneralPattern(), c.pattern);
        }
        // The second time is 2026-12-27 01:00:07 UTC: 300 days and 13 hours after noon, plus 7
        // seconds. It brings a two-digit month and day and non-zero seconds, which a pattern that
        // drops or swaps a field would not read back.
        for (const auto time :
             {kNoon, kNoon + std::chrono::hours(24 * 300 + 13) + std::chrono::seconds(7)}) {
            const std::string text = Culture::FormatGeneralDateTime(time);
            EXPECT_EQ(Culture::ParseGeneralDateTime(text), time) << text;
        }
    }
    Culture::Set("");  // back to the environment's, whatever it is
}

TEST(Culture, TextsThatAreNotADateInTheCultureReadAsNone) {
    Environment env;
    Culture::Set("de_DE");
    const std::string german = Culture::FormatGeneralDateTime(kNoon);
    // "01.03.2026" is a good date without the time the pattern asks for. The last text has the
    // right shape but day 32, month 13, hour 25 and minute 61, so a parser that rolls fields over
    // would wrongly accept it.
    for (const char* text : {"", "----", "garbage", "01.03.2026", "32.13.2026, 25:61:00"})
        EXPECT_FALSE(Culture::ParseGeneralDateTime(text)) << text;
    EXPECT_FALSE(Culture::ParseGeneralDateTime(german + " extra")) << "the whole text or nothing";
    Culture::Set("en_US");
    EXPECT_FALSE(Culture::ParseGeneralDateTime(german)) << "a German date after the region changed";
}
