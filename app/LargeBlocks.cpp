#include "app/LargeBlocks.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Workers.h"
#include "engine/platform/SystemInfo.h"

namespace app {

// Rules for glibc's allocator. The browser build's (one linear memory that only grows)
// has none of these settings; there both calls do nothing.
#if defined(__GLIBC__)

namespace {

constexpr int kStartFrames = 60;
constexpr int kLargeBlock = 128 * 1024;
// Above any one block of the start (a 1024² picture with its mips is 5.3 MiB).
constexpr int kStartLargeBlock = 64 * 1024 * 1024;
constexpr std::size_t kPage = 4096;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif

// Frames since a start whose heap has not been trimmed yet; -1 when there is none.
std::atomic<int> framesSinceStart{0};

// Between starts, how often a worker looks at the heaps, and how much memory they may
// hold resident in freed blocks before it is given back.
constexpr int kLookFrames = 60;
constexpr std::size_t kFreedResidentLimit = 4u << 20;

// The resident private memory no live block holds: the heaps' freed blocks still backed
// by pages, beside what other code maps itself (the driver's compiled shaders, stacks).
std::size_t ResidentNotInBlocks() {
    const struct mallinfo2 heap = mallinfo2();
    const std::size_t inBlocks = heap.uordblks + heap.hblkhd;
    const std::size_t held = engine::SystemInfo::privateResidentBytes();
    return held > inBlocks ? held - inBlocks : 0;
}

// The heaps' unused pages go back on a worker (8 ms of walking the heaps; the main thread
// waits only if it allocates from a heap while it is walked): always after a start, else
// when the freed pages grew past the limit since the last time, one look at a time. A
// sanitizer's allocator has no such pages to look for.
std::atomic<bool> looking{false};
std::atomic<std::size_t> notInBlocksAfterTrim{0};

void Trim() {
    malloc_trim(0);
    notInBlocksAfterTrim = ResidentNotInBlocks();
}

void TrimOnAWorker(bool always) {
    if (always) {
        engine::Workers::Post(Trim);
        return;
    }
    if (kOwnAllocator || looking.exchange(true)) return;
    engine::Workers::Post([] {
        if (ResidentNotInBlocks() > notInBlocksAfterTrim + kFreedResidentLimit) Trim();
        looking = false;
    });
}

}  // namespace

void KeepLargeBlocksOffTheHeapAfterTheStart() {
    static bool fixed = false;
    static int framesSinceLook = 0;
    engine::Runtime::AddHook(engine::Runtime::Phase::Present, [] {
        if (framesSinceStart < 0) {
            // Between starts, work that allocates many small blocks and frees them (an
            // export, a scene built and destroyed) leaves their pages with the heap they
            // came from; a worker's heap never gives them back by itself (16 MB after an
            // export), so a long play would keep them all.
            if (fixed && ++framesSinceLook >= kLookFrames) {
                framesSinceLook = 0;
                TrimOnAWorker(false);
            }
            return;
        }
        if (++framesSinceStart <= kStartFrames) return;
        framesSinceStart = -1;
        if (!fixed) {
            // Fixed from now on; the heap's top goes back to the system past the same size.
            mallopt(M_MMAP_THRESHOLD, kLargeBlock);
            mallopt(M_TRIM_THRESHOLD, kLargeBlock);
            fixed = true;
        }
        // Pages the start warmed and no longer uses, and after a restart what the last
        // game's scene left free in the workers' heaps (which glibc never trims by itself:
        // 1.7 MB a restart).
        TrimOnAWorker(true);
    });
}

void GiveBackTheHeapAfterTheStart() { framesSinceStart = 0; }

std::thread WarmTheHeapForTheStart(std::size_t bytes, int threads) {
    if (kOwnAllocator || bytes == 0 || threads <= 0) return {};
    mallopt(M_MMAP_THRESHOLD, kStartLargeBlock);
    // Given back, the block stays with the heap instead of going back to the system.
    mallopt(M_TRIM_THRESHOLD, 4 * kStartLargeBlock);
    bytes = std::min<std::size_t>(bytes, kStartLargeBlock - kPage);
    auto* block = static_cast<volatile char*>(std::malloc(bytes));
    if (!block) return {};
    return std::thread([block, bytes, threads] {
        std::vector<std::thread> touching;
        const std::size_t part = (bytes / kPage + threads - 1) / threads * kPage;
        for (int t = 0; t < threads; ++t)
            touching.emplace_back([block, bytes, begin = part * t, part] {
                for (std::size_t i = begin; i < std::min(bytes, begin + part); i += kPage)
                    block[i] = 0;
            });
        for (std::thread& t : touching) t.join();
        std::free(const_cast<char*>(block));
    });
}

#else

void KeepLargeBlocksOffTheHeapAfterTheStart() {}

void GiveBackTheHeapAfterTheStart() {}

std::thread WarmTheHeapForTheStart(std::size_t, int) { return {}; }

#endif

int SpareCoresForTheStart() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return cores < 4 ? 0 : std::min(8, cores - 2);
}

}  // namespace app
