// The decorations a play has stuck on the shoe, as the tests of several plays count them.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace testing_support {

// The holder of every placed decoration.
inline engine::Transform* CreatedDecorations() {
    return engine::GameObject::FindIncludingInactive(
               "ShoeStandScene/RotationHolder/Decorations/Created")
        ->transform();
}

// Those placed and not yet on their way out (a destroyed one lingers until the frame ends).
inline int LiveDecorations() {
    int n = 0;
    for (engine::Transform* c : CreatedDecorations()->children())
        n += !c->gameObject()->destroyRequested();
    return n;
}

}  // namespace testing_support
