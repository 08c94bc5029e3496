// The worker threads: every job runs once and hands back its result or its exception,
// many at a time; a fan-out over items runs each once.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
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

// The calling thread takes its share: with every worker held by other work the items
// still all run, each once, and the first exception comes out after the rest ran.
TEST(Workers, ForEachRunsEveryItemOnceEvenWhenEveryWorkerIsBusy) {
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::vector<std::future<void>> holding;
    for (int w = 0; w < Workers::count(); ++w)
        holding.push_back(Workers::Run([&] {
            std::unique_lock lock(mutex);
            released.wait(lock, [&] { return release; });
        }));
    std::vector<std::atomic<int>> runs(500);
    Workers::ForEach(runs.size(), [&](std::size_t i) { ++runs[i]; });
    for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i], 1) << i;
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    for (auto& h : holding) h.get();

    // Side by side once the workers are free; a failing item does not stop the others.
    std::vector<std::atomic<int>> again(2000);
    EXPECT_THROW(Workers::ForEach(again.size(),
                                  [&](std::size_t i) {
                                      ++again[i];
                                      if (i == 7) throw std::runtime_error("broken part");
                                  }),
                 std::runtime_error);
    for (std::size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i], 1) << i;
    Workers::ForEach(0, [](std::size_t) { FAIL() << "no items"; });
}

}  // namespace
