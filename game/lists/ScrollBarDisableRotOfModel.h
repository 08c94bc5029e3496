// ScrollBarDisableRotOfModel: marks a control or list whose touches must not reach the
// 3D scene. Only the mark for now: the press and drag handling that sets
// GlobalVariables::disableGUI comes with the scroll views.
#pragma once

#include "engine/core/Component.h"

namespace game {

class ScrollBarDisableRotOfModel : public engine::Component {};

}  // namespace game
