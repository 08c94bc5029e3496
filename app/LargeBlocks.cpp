#include "app/LargeBlocks.h"

#include <malloc.h>

#include "engine/core/Runtime.h"

namespace app {

namespace {

constexpr int kStartFrames = 60;
constexpr int kLargeBlock = 128 * 1024;

}  // namespace

void KeepLargeBlocksOffTheHeapAfterTheStart() {
    static int frames = 0;
    engine::Runtime::AddHook(engine::Runtime::Phase::Present, [] {
        if (frames > kStartFrames || ++frames <= kStartFrames) return;
        // Fixed from now on; the heap's top goes back to the system past the same size.
        mallopt(M_MMAP_THRESHOLD, kLargeBlock);
        mallopt(M_TRIM_THRESHOLD, kLargeBlock);
    });
}

}  // namespace app
