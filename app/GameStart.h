// GameStart: the game from a cold start, as the player meets it: the player record and
// the catalogue are read, then the loading scene shows while the game scene loads behind
// its progress bar, and the game opens on the main menu. A restart in the same process
// (the play scripts' `restart`) goes through the same door.
#pragma once

namespace app {

// The scenes by build number: the loading scene is 0, the game 1.
inline constexpr const char* kLoadingScene = "Loading";
inline constexpr const char* kGameScene = "Game";

// Resets the game's static state, reads the player and the catalogue and loads the
// loading scene. False (logged) when the loading scene cannot be loaded.
bool StartGame();

}  // namespace app
