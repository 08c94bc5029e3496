/*
 * Checks the memory text parser on fixed inputs, then the live queries on the machine running the
 * tests.
 */
#include <gtest/gtest.h>

#include "engine/platform/SystemInfo.h"

namespace {

using engine::SystemInfo;

TEST(SystemInfoTest, MemTotalIsReadInMegabytes) {
    struct Case {
        const char* text;
        int megabytes;
    };
    // 16303452 kB / 1024 is 15921.3, cut to 15921; a missing or unreadable total gives 0.
    const Case cases[] = {
        {"MemTotal:       16303452 kB\nMemFree:  1 kB\n", 15921},
        {"MemFree:         1000 kB\nMemTotal:  665600 kB\n", 650},
        {"MemFree: 1000 kB\n", 0},
        {"MemTotal: lots\n", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemInfo::ParseMemTotalMegabytes(c.text), c.megabytes) << c.text;
}

TEST(SystemInfoTest, ThisMachineReportsItsMemoryAndPlatform) {
    EXPECT_GT(SystemInfo::systemMemorySize(), 64);
    EXPECT_EQ(SystemInfo::operatingSystem(), "Linux");
}

}  // namespace
