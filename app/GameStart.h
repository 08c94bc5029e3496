// GameStart: the game from a cold start, as the player meets it: the loading scene shows
// while the game scene loads behind its progress bar (reading the player record and the
// catalogue as it is created), and the game opens on the main menu. A restart in the same process
// (the play scripts' `restart`) goes through the same door.
#pragma once

namespace app {

// The scenes by build number: the loading scene is 0, the game 1.
inline constexpr const char* kLoadingScene = "Loading";
inline constexpr const char* kGameScene = "Game";

// Resets the game's static state and loads the loading scene; the game scene reads the
// player and the catalogue as it is created. False (logged) when the loading scene
// cannot be loaded.
bool StartGame();

}  // namespace app
