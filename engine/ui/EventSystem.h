// EventSystem: turns the raw pointer of InputState into UI events.
//
// Each frame (in its Update) it updates the canvases, finds the topmost graphic under
// the pointer (graphic ray caster: canvases by sorting order, graphics in reverse drawing
// order, through masks and canvas groups that block), and sends enter / exit, down, up,
// click, a potential-drag notice, begin drag / drag / end drag and scroll to the nearest
// handlers up the tree. A drag begins once the pointer has moved pixelDragThreshold
// pixels from the press (handlers may waive the threshold); once it has begun, the
// pressed object gets its pointer up and no click. The game asks it whether the pointer
// is over the UI (to keep touches away from the 3D scene) and whether a drag is on.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

// Marks a canvas's hit testing: a canvas whose GraphicRaycaster is disabled lets the
// pointer through. Canvases without one are hit tested all the same.
class GraphicRaycaster : public Component {
public:
    bool ignoreReversedGraphics = true;  // kept for scene files; canvases face the screen
};

class EventSystem : public Component {
public:
    int pixelDragThreshold = 10;
    bool sendNavigationEvents = true;  // kept for scene files; there is no keyboard navigation

    // The event system in charge: the most recently enabled one (null when none is).
    static EventSystem* current();

    // True while the pointer is over a graphic that catches rays.
    bool IsPointerOverGameObject() const;
    // True while a drag is in progress.
    bool IsDragging() const { return pointer_.dragging; }
    bool alreadyDragging() const { return pointer_.dragging; }
    const PointerEventData& pointer() const { return pointer_; }
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go) { selected_ = go; }

    // Every graphic under a screen point, topmost first.
    static void RaycastAll(const Vector2& screen, std::vector<RaycastResult>& results);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void ProcessPress(GameObject* over);
    void ProcessRelease(GameObject* over);
    void ProcessMove(GameObject* over);
    void ProcessDrag();
    void ProcessScroll(GameObject* over, const Vector2& scroll);
    // Ends a press or drag in progress, as if released (on disabling).
    void Cancel();

    PointerEventData pointer_;
    std::vector<RaycastResult> hits_;
    Ref<GameObject> selected_;
    bool hasLastPosition_ = false;
};

}  // namespace engine
