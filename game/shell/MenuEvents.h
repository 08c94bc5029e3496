// MenuEvents: calls what a scene binds when its screen opens and when it closes, so a
// screen can switch the stand's touch handling on for itself without every button that
// leads there (or the back key) knowing about it. It watches the Menu on its own object;
// a screen switched off while still open counts as closed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class Menu;

class MenuEvents : public engine::Component {
public:
    engine::Event<> onOpened;
    engine::Event<> onClosed;

    bool open() const { return open_; }

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Follow(bool open);

    engine::Ref<Menu> menu_;
    bool open_ = false;
};

}  // namespace game
