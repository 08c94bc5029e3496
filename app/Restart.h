// Restart: how the executable starts the game again when a play script says `restart`.
//
// The engine ends the game as a quit does (the quit notice, the scene torn down, the
// preferences committed); the app then runs what it runs after reading its command line,
// on the same data folder, in the same process. The app installs it on the driver that
// plays the script.
#pragma once

#include <functional>

namespace engine {
class Driver;
}

namespace app {

// `startGame` is the app's own start after the command line: the start-up loads and
// the loading scene. It runs again at every restart.
void InstallRestart(engine::Driver& driver, std::function<void()> startGame);

}  // namespace app
