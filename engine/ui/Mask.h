// Masks: children are drawn and hit only inside the masking rectangle.
//
// RectMask2D clips to its own rectangle. Mask clips to the rectangle of the graphic on
// the same object, which it may hide (showMaskGraphic false). Both clip by scissor, so a
// Mask follows the graphic's rectangle, not the shape of its sprite.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Component {
public:
    RectMask2D();
    RectMask2D(const RectMask2D& other);
    ~RectMask2D() override;
};

class Mask : public Component {
public:
    Mask();
    Mask(const Mask& other);
    ~Mask() override;
    bool showMaskGraphic = true;
};

}  // namespace engine
