#include "engine/ui/Mask.h"

#include "engine/core/Registry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectMask2D, Component) {}

ENGINE_REGISTER_COMPONENT(Mask, Component) {
    type.Field("showMaskGraphic", &Mask::showMaskGraphic);
}

}  // namespace engine
