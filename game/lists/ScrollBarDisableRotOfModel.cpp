#include "game/lists/ScrollBarDisableRotOfModel.h"

#include "engine/core/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(ScrollBarDisableRotOfModel, engine::Component) {}

}  // namespace game
