// LargeBlocks: where the C allocator puts blocks of 128 KiB and more, and the heap the
// game's start allocates from.
#pragma once

#include <cstddef>
#include <thread>

namespace app {

// Until a second of frames has run, the start's rule holds: glibc's own (a freed large
// block raises the size that goes to the system, so the start's many picture-sized blocks
// reuse memory already touched; the main menu's start was 5 % slower with every such block
// mapped afresh), or the warmed heap's below. After it, blocks of 128 KiB and more come
// from the system and go back to it when freed, and the heap's unused pages go back (once,
// on a worker): left to itself glibc serves them from the heap, where the space they leave
// between live blocks stays with the process, and a long play's memory would keep growing.
// From then on a worker looks at the heaps once a second and gives their freed pages back
// again whenever they hold 4 MB more than after the last time.
void KeepLargeBlocksOffTheHeapAfterTheStart();
// A start of the game in this process (a restart): a second of frames after it, the heaps'
// unused pages go back again, as after the first.
void GiveBackTheHeapAfterTheStart();

// The game's start allocates about `bytes` on the main thread (the driver's textures and
// compiled programs, meshes, files), and each page the heap has never used costs it a
// fault: 2 µs on a virtual machine, some 10,000 of them (20 ms) between the window and the
// main menu. This takes a block of that size from the heap, touches its pages on `threads`
// threads of otherwise idle cores and gives it back, so those allocations land on pages
// already there. Blocks up to 64 MiB then come from the heap until the rule above takes
// over. The returned thread ends once the block is back; the game detaches it. Does
// nothing (an empty thread) in a sanitizer build, whose allocator is its own.
std::thread WarmTheHeapForTheStart(std::size_t bytes, int threads);

// The threads WarmTheHeapForTheStart can use on this machine beside the main thread and
// the driver's own start: none on fewer than four cores.
int SpareCoresForTheStart();

}  // namespace app
