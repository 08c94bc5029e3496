// Play: the main loop of the executable, in a window or headless.
#pragma once

#include "app/CommandLine.h"

namespace app {

// Opens the display the options ask for, builds the scene and runs frames until the
// window closes (or the frame count is reached; headless: one frame by default).
// Returns the process exit code.
int Play(const CommandLine& options);

}  // namespace app
