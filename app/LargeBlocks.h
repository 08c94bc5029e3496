// LargeBlocks: where the C allocator puts blocks of 128 KiB and more.
#pragma once

namespace app {

// The start keeps glibc's own rule: a freed large block raises the size that goes to the
// system, so the start's many picture-sized blocks reuse memory already touched (the main
// menu's start was 5 % slower with every such block mapped afresh). A second of frames
// later, blocks of 128 KiB and more come from the system and go back to it when freed:
// left to itself glibc serves them from the heap, where the space they leave between live
// blocks stays with the process, and a long play's memory would keep growing.
void KeepLargeBlocksOffTheHeapAfterTheStart();

}  // namespace app
