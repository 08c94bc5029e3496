// CHECK names the file, the line and the condition of a broken state, then does what the
// call site says; a state that holds logs nothing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Check.h"
#include "engine/core/Log.h"

namespace {

using namespace engine;

int FirstPositive(const std::vector<int>& values, int* checkedLine) {
    for (int v : values) {
        *checkedLine = __LINE__ + 1;
        CHECK(v != 0) continue;
        if (v > 0) return v;
    }
    return -1;
}

bool Ready(const int* state, int* checkedLine) {
    *checkedLine = __LINE__ + 1;
    CHECK(state) return false;
    return *state > 0;
}

TEST(Check, ABrokenStateIsLoggedWithFileLineAndConditionThenTheCallSiteDecides) {
    int line = 0;
    {
        LogCapture log;
        EXPECT_EQ(FirstPositive({-1, 0, 0, 5}, &line), 5) << "continue skips to the next";
        const std::string expected =
            "check failed: tests/engine/core/CheckTest.cpp:" + std::to_string(line) + ": v != 0";
        EXPECT_EQ(log.Count(expected), 2) << ::testing::PrintToString(log.texts());
        ASSERT_FALSE(log.lines().empty());
        EXPECT_EQ(log.lines().front().level, LogLevel::Error);
    }
    {
        LogCapture log;
        EXPECT_FALSE(Ready(nullptr, &line)) << "return gives the call site's value";
        EXPECT_TRUE(log.Contains("CheckTest.cpp:" + std::to_string(line) + ": state"));
    }
    {
        LogCapture log;
        const int three = 3;
        EXPECT_TRUE(Ready(&three, &line));
        EXPECT_EQ(FirstPositive({2}, &line), 2);
        EXPECT_TRUE(log.lines().empty()) << "a state that holds is not told";
    }
}

}  // namespace
