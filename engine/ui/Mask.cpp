/*
 * Making, copying or destroying either mask bumps the counter behind RectTransform::parts(), so
 * cached component lists holding a mask pointer are regathered at their next use. A copied Mask
 * carries showMaskGraphic over, the one registered field here.
 */
#include "engine/ui/Mask.h"

#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectMask2D::RectMask2D() { detail::UiPartsChanged(); }
RectMask2D::RectMask2D(const RectMask2D& other) : Component(other) { detail::UiPartsChanged(); }
RectMask2D::~RectMask2D() { detail::UiPartsChanged(); }
Mask::Mask() { detail::UiPartsChanged(); }
Mask::Mask(const Mask& other) : Component(other), showMaskGraphic(other.showMaskGraphic) {
    detail::UiPartsChanged();
}
Mask::~Mask() { detail::UiPartsChanged(); }

ENGINE_REGISTER_COMPONENT(RectMask2D, Component) {}

ENGINE_REGISTER_COMPONENT(Mask, Component) {
    type.Field("showMaskGraphic", &Mask::showMaskGraphic);
}

}  // namespace engine
