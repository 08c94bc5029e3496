// The log's console shows its level and up; every line still reaches the sinks, which is
// what the tests and the play scripts' expect-log read.
#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

using namespace engine;

TEST(Log, TheConsoleShowsItsLevelAndUpWhileSinksGetEveryLine) {
    LogCapture capture;
    Log::SetConsoleLevel(LogLevel::Warning);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Log::Info("quiet info line");
    Log::Warning("loud warning line");
    Log::Error("loud error line");
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    Log::SetConsoleLevel(LogLevel::Info);
    EXPECT_EQ(out.find("quiet info line"), std::string::npos) << out;
    EXPECT_NE(err.find("warning: loud warning line"), std::string::npos) << err;
    EXPECT_NE(err.find("error: loud error line"), std::string::npos) << err;
    EXPECT_EQ(capture.Count("quiet info line"), 1);
    EXPECT_EQ(capture.Count("loud warning line"), 1);

    testing::internal::CaptureStdout();
    Log::Info("shown info line");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("shown info line"), std::string::npos)
        << "the default shows everything";
}

}  // namespace
