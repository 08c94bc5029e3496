/*
 * Registers the component, which has no fields, methods or behaviour of its own.
 */
#include "game/shell/EnableCameraDepthInForward.h"

#include "engine/core/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(EnableCameraDepthInForward, engine::Component) {}

}  // namespace game
