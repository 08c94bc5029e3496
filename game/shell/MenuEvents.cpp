/*
 * Polls the Menu in LateUpdate and fires one event per change of its open flag.
 */
#include "game/shell/MenuEvents.h"

#include "engine/core/Registry.h"
#include "game/shell/Menu.h"

namespace game {

void MenuEvents::Awake() { menu_ = GetComponent<Menu>(); }

void MenuEvents::LateUpdate() { Follow(menu_ && menu_->IsOpen()); }

void MenuEvents::OnDisable() { Follow(false); }

void MenuEvents::Follow(bool open) {
    if (open == open_) return;
    // Stored before Invoke, so a handler that leads back here with the same value does not fire
    // the event twice.
    open_ = open;
    (open ? onOpened : onClosed).Invoke();
}

ENGINE_REGISTER_COMPONENT(MenuEvents, engine::Component) {
    type.Event("onOpened", &MenuEvents::onOpened);
    type.Event("onClosed", &MenuEvents::onClosed);
}

}  // namespace game
