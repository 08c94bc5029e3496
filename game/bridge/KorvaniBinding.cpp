/*
 * Registers the component with the engine, exposing no fields or methods.
 */
#include "game/bridge/KorvaniBinding.h"

#include "engine/core/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(KorvaniBinding, engine::Component) {}

}  // namespace game
