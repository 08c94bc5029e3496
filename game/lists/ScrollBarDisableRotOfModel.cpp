/*
 * Presses and drags assign one shared bool, with no count behind it, so whichever handler ran last
 * decides the flag for the whole program, whatever other elements are still being held.
 */
#include "game/lists/ScrollBarDisableRotOfModel.h"

#include "engine/core/Registry.h"
#include "game/catalogue/GlobalVariables.h"

namespace game {

void ScrollBarDisableRotOfModel::OnPointerDown(engine::PointerEventData&) {
    GlobalVariables::disableGUI = true;
}

void ScrollBarDisableRotOfModel::OnPointerUp(engine::PointerEventData& eventData) {
    if (!eventData.dragging) GlobalVariables::disableGUI = false;
}

void ScrollBarDisableRotOfModel::OnBeginDrag(engine::PointerEventData&) {
    GlobalVariables::disableGUI = true;
}

void ScrollBarDisableRotOfModel::OnEndDrag(engine::PointerEventData&) {
    GlobalVariables::disableGUI = false;
}

ENGINE_REGISTER_COMPONENT(ScrollBarDisableRotOfModel, engine::Component) {}

}  // namespace game
