// The heap the game's start allocates from: warmed pages serve the start's blocks without
// a fault each, and go back to the system once the start is over.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "app/LargeBlocks.h"
#include "engine/core/Runtime.h"
#include "support/ResidentMemory.h"

namespace {

constexpr std::size_t kMiB = 1024 * 1024;
constexpr std::size_t kPage = 4096;

long FaultsOfThisThread() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Faults taken on this thread while blocks of `size` adding up to `total` are allocated and
// written; the blocks are given back after.
long FaultsToFill(std::size_t total, std::size_t size) {
    std::vector<char*> blocks;
    const long before = FaultsOfThisThread();
    for (std::size_t done = 0; done < total; done += size) {
        blocks.push_back(static_cast<char*>(std::malloc(size)));
        std::memset(blocks.back(), 1, size);
    }
    const long faults = FaultsOfThisThread() - before;
    for (char* b : blocks) std::free(b);
    return faults;
}

using testing_support::ResidentBytes;

class LargeBlocks : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "the sanitizer's allocator is its own";
#endif
    }
    // glibc's fixed rule for the rest of the process, as after the start.
    void TearDown() override {
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    }
};

TEST_F(LargeBlocks, AWarmedHeapServesTheStartsBlocksWithoutAFaultAPage) {
    // The counter sees a fault a page on memory never used (unless the kernel hands out
    // huge pages unasked, where the cost this saves is not there to see).
    const std::size_t total = 8 * kMiB;
    void* fresh = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(fresh, MAP_FAILED);
    const long before = FaultsOfThisThread();
    std::memset(fresh, 1, total);
    const long freshFaults = FaultsOfThisThread() - before;
    munmap(fresh, total);
    if (freshFaults < static_cast<long>(total / kPage) * 9 / 10)
        GTEST_SKIP() << "fresh memory faulted " << freshFaults << " times for " << total / kPage
                     << " pages: huge pages";

    std::thread warming = app::WarmTheHeapForTheStart(3 * total, 3);
    ASSERT_TRUE(warming.joinable());
    warming.join();
    // Picture-sized blocks and a texture's worth, as the start allocates them.
    for (const std::size_t size : {256 * 1024ul, 2 * kMiB}) {
        SCOPED_TRACE(size);
        EXPECT_LT(FaultsToFill(total, size), static_cast<long>(total / kPage) / 10);
    }
}

TEST_F(LargeBlocks, TheWarmPagesGoBackOnceTheStartIsOver) {
    app::KeepLargeBlocksOffTheHeapAfterTheStart();
    const std::size_t warmed = 32 * kMiB;
    std::thread warming = app::WarmTheHeapForTheStart(warmed, 2);
    ASSERT_TRUE(warming.joinable());
    warming.join();
    const std::size_t warm = ResidentBytes();
    // A second of frames; a worker gives the pages back.
    engine::Runtime::StepFrames(61, 1.0f / 60);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ResidentBytes() >= warm - warmed / 2 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_LT(ResidentBytes(), warm - warmed / 2);
}

// Between starts: a thread's heap left with many freed small blocks under one still in use
// (its top cannot shrink), as an export leaves a worker's; a second of frames later, a
// worker has given those pages back.
TEST_F(LargeBlocks, FreedBlocksOfAThreadsHeapGoBackBetweenStarts) {
    app::KeepLargeBlocksOffTheHeapAfterTheStart();
    app::GiveBackTheHeapAfterTheStart();
    engine::Runtime::StepFrames(61, 1.0f / 60);  // the start is over

    const std::size_t total = 32 * kMiB;
    void* kept = nullptr;
    std::thread([&] {
        std::vector<char*> blocks;
        for (std::size_t done = 0; done < total; done += 1024) {
            blocks.push_back(static_cast<char*>(std::malloc(1024)));
            std::memset(blocks.back(), 1, 1024);
        }
        kept = std::malloc(1024);
        for (char* b : blocks) std::free(b);
    }).join();
    const std::size_t left = ResidentBytes();

    engine::Runtime::StepFrames(61, 1.0f / 60);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ResidentBytes() >= left - total / 2 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_LT(ResidentBytes(), left - total / 2)
        << "resident " << left / kMiB << " MiB after the thread, " << ResidentBytes() / kMiB
        << " MiB a second of frames later";
    std::free(kept);
}

}  // namespace
