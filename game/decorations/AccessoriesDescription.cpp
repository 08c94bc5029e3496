/*
 * Registers the component and its two fields by name, which lets the engine look them up.
 */
#include "game/decorations/AccessoriesDescription.h"

#include "engine/core/Registry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(AccessoriesDescription, engine::Component) {
    type.Field("idOfAccessoires", &AccessoriesDescription::idOfAccessoires);
    type.Field("typeOfAccessories", &AccessoriesDescription::typeOfAccessories);
}

}  // namespace game
