/*
 * Takes a scene object's local placement into the record, so its parents' placement is not
 * included.
 */
#include "game/catalogue/Accessories.h"

#include "engine/core/Transform.h"

namespace game {

void Accessories::SetTransoform(const engine::Transform& transform) {
    position = transform.localPosition();
    rotation = transform.localEulerAngles();
    scale = transform.localScale();
}

}  // namespace game
