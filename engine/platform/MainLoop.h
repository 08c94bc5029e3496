// MainLoop: who calls the game's frames. On the desktop the program loops here itself; in
// the browser the page calls each frame from its animation frames, so the program must
// return to it between frames and keep what the frames use on the heap, never on the
// stack of the call that started the loop (that stack is gone once it returns).
#pragma once

#include <functional>

namespace engine::MainLoop {

// Calls `frame` once a frame until it returns false. The desktop returns then; the
// browser returns at once and calls the frames from the page's animation frames.
void Run(std::function<bool()> frame);
// True where Run returns only when the frames are over (the desktop).
bool blocks();
// Ends the program with `status` after the game's own quit (outputs flushed). In the
// browser the page stays: the status goes to the page (Module.heelcraftExit) and the
// frames stop.
[[noreturn]] void Exit(int status);

}  // namespace engine::MainLoop
