/*
 * Looks the menu manager up by object name on each call and answers from its CurrentMenu; nothing
 * is cached.
 */
#include "game/shell/MenuLookup.h"

#include <array>

#include "engine/core/GameObject.h"
#include "game/shell/Menu.h"
#include "game/shell/MenuManager.h"

namespace game {

MenuManager* Menus() {
    engine::GameObject* canvas = engine::GameObject::FindIncludingInactive("UiCanvasMainMenu");
    return canvas ? canvas->GetComponent<MenuManager>() : nullptr;
}

std::string_view CurrentMenuName() {
    const MenuManager* menus = Menus();
    const Menu* current = menus ? menus->CurrentMenu.get() : nullptr;
    // The view does not own its text, so copy the name to keep it beyond the life of the menu
    // object.
    return current ? std::string_view(current->gameObject()->name()) : std::string_view();
}

bool AnotherOverlayIsOpen() {
    // Shorter than the overlay list in MenuManager.cpp: "DailyReward" is an overlay there but does
    // not count here.
    static constexpr std::array<std::string_view, 4> kOthers = {"InAppAndroid", "Options",
                                                                "TextShare", "Alert"};
    const std::string_view current = CurrentMenuName();
    for (std::string_view o : kOthers)
        if (o == current) return true;
    return false;
}

}  // namespace game
