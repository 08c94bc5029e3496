// EnableCameraDepthInForward: asks the camera on its object for a depth texture. Our
// renderer draws every camera with a depth buffer and no shader samples a separate depth
// texture, so there is nothing to switch on; the component stays so scenes that place it
// load, and a later renderer with depth-texture effects has its one place to act.
#pragma once

#include "engine/core/Component.h"

namespace game {

class EnableCameraDepthInForward : public engine::Component {};

}  // namespace game
