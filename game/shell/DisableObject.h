// DisableObject: the holder of the parts list on "BuildMode2". Its animation events
// rebuild the list; blockAnimation tells the menus to hold back the screen's open
// animation.
#pragma once

#include "engine/core/Component.h"

namespace game {

class DisableObject : public engine::Component {
public:
    bool blockAnimation = false;

    // Rebuilds the parts list through the model component, when there is one.
    void LoadScroll();
    void EnableAnimation() {}  // receivers for animation events
    void BlockAnimation() {}

    void Start() override;
};

}  // namespace game
