// The worker threads: every job runs once and hands back its result or its exception,
// many at a time.
#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <vector>

#include "engine/core/Workers.h"

namespace {

using namespace engine;

TEST(Workers, EveryJobRunsOnceAndReturnsItsResultOrItsException) {
    ASSERT_GE(Workers::count(), 1);
    std::vector<std::future<long>> results;
    for (long i = 0; i < 200; ++i) results.push_back(Workers::Run([i] { return i * i; }));
    auto failing = Workers::Run([]() -> int { throw std::runtime_error("no picture"); });
    long sum = 0;
    for (auto& r : results) sum += r.get();
    EXPECT_EQ(sum, 199L * 200 * 399 / 6);
    EXPECT_THROW(failing.get(), std::runtime_error);
}

}  // namespace
