// MenuLookup: the menu component as other subsystems reach it (the `MenuManager` on
// "UiCanvasMainMenu") and the name of the screen or overlay shown now, for the components
// that wait until the player has closed an overlay before they open their own.
#pragma once

#include <string_view>

namespace game {

class MenuManager;

// The menu component of the scene, or null.
MenuManager* Menus();
// The name of the current screen or overlay; empty without one.
std::string_view CurrentMenuName();
// True while "InAppAndroid", "Options", "TextShare" or "Alert" is open (the overlays a
// panel that opens by itself must not cover).
bool AnotherOverlayIsOpen();

}  // namespace game
