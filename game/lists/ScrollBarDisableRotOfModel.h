// ScrollBarDisableRotOfModel: keeps touches on a control or list away from the 3D scene.
// While the element is pressed or dragged GlobalVariables::disableGUI is raised, so the
// model does not turn and no decoration is placed under a finger that works a list.
// A press that becomes a drag is released by the end of the drag, not by the pointer's
// release, since a list keeps scrolling under the finger until then.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace game {

class ScrollBarDisableRotOfModel : public engine::Component,
                                   public engine::IPointerDownHandler,
                                   public engine::IPointerUpHandler,
                                   public engine::IBeginDragHandler,
                                   public engine::IEndDragHandler {
public:
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
};

}  // namespace game
