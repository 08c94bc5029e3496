/*
 * Runs the pointer through one frame at a time: the canvases are updated, the topmost hit is
 * found, and press, release, hover, drag and scroll are then handled in that order. All steps
 * share pointer_, which carries the press, drag and hover targets from one frame to the next.
 * Handlers are arbitrary code that may destroy objects or disable the system, so targets are held
 * as Ref and hover lists are copied before being walked. Disabling the system ends whatever is in
 * progress.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/InputState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool ExecuteEvents::IsLive(const Component* c) {
    return c && !c->destroyRequested() && c->isActiveAndEnabled();
}

// Each list is allocated separately, so growing the outer vector for a deeper level doesn't move a
// list that an outer Execute is still iterating over.
std::vector<Ref<Component>>& ExecuteEvents::HandlerList(int depth) {
    static std::vector<std::unique_ptr<std::vector<Ref<Component>>>> lists;
    while (static_cast<int>(lists.size()) <= depth)
        lists.push_back(std::make_unique<std::vector<Ref<Component>>>());
    return *lists[static_cast<std::size_t>(depth)];
}

// Number of Execute calls now running. A handler that sends another event gets the next list
// instead of overwriting its caller's.
int& ExecuteEvents::HandlerDepth() {
    static int depth = 0;
    return depth;
}

void ExecuteEvents::LogHandlerException(const Component* c, std::string_view method) {
    Scene::LogException(c, method);
}

namespace {

std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> list;
    return list;
}

constexpr double kDoubleClickSeconds = 0.3;

// Climbs from `a` and returns the first ancestor that also contains `b`; null if either is null or
// they share no root.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* t = a->transform(); t; t = t->parent())
        if (b->transform()->IsChildOf(t)) return t->gameObject();
    return nullptr;
}

}  // namespace

EventSystem* EventSystem::current() {
    Scene* scene = Scene::Current();
    // Searched from the back, where OnEnable puts the newest system.
    auto& list = Systems();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->gameObject()->scene() == scene) return *it;
    return nullptr;
}

void EventSystem::OnEnable() {
    // Erasing first avoids duplicates and moves a system that is enabled again to the end, which
    // makes it current.
    std::erase(Systems(), this);
    Systems().push_back(this);
    // The first frame after enabling then reports a zero delta rather than a jump from an old
    // position.
    hasLastPosition_ = false;
}

void EventSystem::OnDisable() {
    Cancel();
    std::erase(Systems(), this);
}

void EventSystem::OnDestroy() { std::erase(Systems(), this); }

bool EventSystem::IsPointerOverGameObject() const {
    return static_cast<bool>(pointer_.pointerCurrentRaycast.gameObject);
}

void EventSystem::RaycastAll(const Vector2& screen, std::vector<RaycastResult>& results) {
    results.clear();
    const auto& canvases = Canvas::ordered();
    // Highest sorting order first, and within a canvas the last drawn first.
    for (auto ci = canvases.rbegin(); ci != canvases.rend(); ++ci) {
        if (const auto* caster = (*ci)->GetComponent<GraphicRaycaster>();
            caster && !caster->enabled())
            continue;
        const auto& items = (*ci)->items();
        // The index is signed so that the countdown can end below zero; an empty list starts at -1
        // and is skipped.
        for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
            const Canvas::Item& item = items[static_cast<std::size_t>(i)];
            Graphic* g = item.graphic;
            if (!g->raycastTarget || !item.blocksRaycasts || !ExecuteEvents::IsLive(g)) continue;
            const Rect& clip = item.clip;
            if (item.clipped && (screen.x < clip.xMin() || screen.x > clip.xMax() ||
                                 screen.y < clip.yMin() || screen.y > clip.yMax()))
                continue;
            RectTransform* rt = g->rectTransform();
            // The rectangle is tested first, and the graphic can then still reject the point
            // itself.
            if (!rt || !rt->ContainsScreenPoint(screen) || !g->IsRaycastLocationValid(screen))
                continue;
            RaycastResult r;
            r.gameObject = g->gameObject();
            r.graphic = g;
            r.screenPosition = screen;
            r.depth = i;
            r.sortingOrder = (*ci)->sortingOrder;
            results.push_back(r);
        }
    }
}

void EventSystem::Update() {
    // With several systems enabled in a scene, only the current one acts; otherwise each input
    // would be delivered more than once.
    if (current() != this) return;
    // Must precede the ray cast, which reads the items collected here.
    Canvas::UpdateAll();

    const Vector2 position = InputState::mousePosition();
    pointer_.delta = hasLastPosition_ ? position - pointer_.position : Vector2(0);
    pointer_.position = position;
    hasLastPosition_ = true;

    RaycastAll(position, hits_);
    pointer_.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
    GameObject* over = pointer_.pointerCurrentRaycast.gameObject.get();

    // Press is handled before release, so a tap that goes down and up within one frame still
    // clicks.
    if (InputState::GetMouseButtonDown(0)) ProcessPress(over);
    if (InputState::GetMouseButtonUp(0)) ProcessRelease(over);
    ProcessMove(over);
    ProcessDrag();
    const Vector2 scroll = InputState::mouseScrollDelta();
    if (scroll.x != 0 || scroll.y != 0) ProcessScroll(over, scroll);
}

void EventSystem::ProcessPress(GameObject* over) {
    PointerEventData& p = pointer_;
    p.eligibleForClick = true;
    // ProcessDrag runs later in this frame and needs movement, so clearing the delta keeps a drag
    // from starting on the frame of the press.
    p.delta = Vector2(0);
    p.dragging = false;
    p.useDragThreshold = true;
    p.pressPosition = p.position;
    p.pointerPressRaycast = p.pointerCurrentRaycast;
    p.button = 0;
    p.used = false;

    // Pressing anywhere outside the selected object's subtree drops the selection.
    if (selected_ && (!over || !over->transform()->IsChildOf(selected_->transform())))
        selected_.reset();

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, p);
    // An object that handles clicks but not pointer down still becomes the pressed object,
    // otherwise its release would never count as a click.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);

    const double now = Time::unscaledTime();
    if (pressed && pressed == p.lastPress.get()) {
        // Time is measured from the previous press on the same object: presses at 1.0, 1.2 and 1.6
        // s give counts 1, 2 and 1, as the last gap of 0.4 s is too long.
        p.clickCount = now - p.clickTime < kDoubleClickSeconds ? p.clickCount + 1 : 1;
    } else {
        p.clickCount = 1;
    }
    p.clickTime = now;
    p.pointerPress = pressed;
    p.rawPointerPress = over;
    p.lastPress = pressed;

    p.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    // Sent after useDragThreshold was reset above, so a handler that switches it off does so for
    // this press only.
    if (p.pointerDrag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(p.pointerDrag.get(), p);
}

void EventSystem::ProcessRelease(GameObject* over) {
    PointerEventData& p = pointer_;
    if (p.pointerPress) ExecuteEvents::Execute<IPointerUpHandler>(p.pointerPress.get(), p);
    // A click needs the nearest click handler under the release to be the object that was pressed;
    // sliding off before letting go gives none. A drop is considered only when no click is sent.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    if (p.pointerPress && p.pointerPress.get() == clickHandler && p.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(p.pointerPress.get(), p);
    else if (p.pointerDrag && p.dragging) ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, p);
    p.eligibleForClick = false;
    p.pointerPress.reset();
    p.rawPointerPress.reset();
    // The dragging flag is cleared after this event, so handlers of the drop and of the end of the
    // drag still see the drag as on.
    if (p.pointerDrag && p.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(p.pointerDrag.get(), p);
    p.dragging = false;
    p.pointerDrag.reset();
}

void EventSystem::ProcessMove(GameObject* over) {
    PointerEventData& p = pointer_;
    GameObject* entered = p.pointerEnter.get();
    if (!over || !entered) {
        // Walks a copy because an exit handler may disable the system, and Cancel would then clear
        // the list during the loop.
        const std::vector<Ref<GameObject>> hovered = p.hovered;
        for (auto it = hovered.rbegin(); it != hovered.rend(); ++it)
            if (*it) ExecuteEvents::Execute<IPointerExitHandler>(it->get(), p);
        p.hovered.clear();
        if (!over) {
            p.pointerEnter.reset();
            return;
        }
        entered = nullptr;
    }
    if (entered == over) return;
    // Objects above both stay hovered. Moving from one label to another in the same panel sends
    // exit to the first label and enter to the second, but neither to the panel.
    GameObject* root = CommonRoot(entered, over);
    if (entered) {
        for (Transform* t = entered->transform(); t; t = t->parent()) {
            if (root && root->transform() == t) break;
            ExecuteEvents::Execute<IPointerExitHandler>(t->gameObject(), p);
            std::erase_if(p.hovered,
                          [&](const Ref<GameObject>& r) { return r.get() == t->gameObject(); });
        }
    }
    p.pointerEnter = over;
    // Enter goes from the innermost object outwards and stops below the common root; with no
    // common root it reaches the top of the tree.
    for (Transform* t = over->transform(); t && t->gameObject() != root; t = t->parent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(t->gameObject(), p);
        p.hovered.emplace_back(t->gameObject());
    }
}

void EventSystem::ProcessDrag() {
    PointerEventData& p = pointer_;
    if (!p.pointerDrag || !InputState::GetMouseButton(0) || !p.IsPointerMoving()) return;
    if (!p.dragging) {
        // Squared lengths avoid a square root. With a threshold of 10, a move of (6, 8) gives 36 +
        // 64 = 100 and just starts the drag.
        const Vector2 d = p.pressPosition - p.position;
        const float threshold = static_cast<float>(pixelDragThreshold);
        if (!p.useDragThreshold || d.x * d.x + d.y * d.y >= threshold * threshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(p.pointerDrag.get(), p);
            p.dragging = true;
        }
    }
    if (!p.dragging) return;
    // A button inside a draggable list is the typical case: once the list starts to drag, the
    // button is released and loses its click. An object that takes both press and drag keeps its
    // press until the release.
    if (p.pointerPress && p.pointerPress != p.pointerDrag) {
        ExecuteEvents::Execute<IPointerUpHandler>(p.pointerPress.get(), p);
        p.eligibleForClick = false;
        p.pointerPress.reset();
        p.rawPointerPress.reset();
    }
    // Checked again because the handlers called above may have ended the drag or destroyed its
    // object.
    if (p.pointerDrag) ExecuteEvents::Execute<IDragHandler>(p.pointerDrag.get(), p);
}

void EventSystem::ProcessScroll(GameObject* over, const Vector2& scroll) {
    // Nonzero only while the scroll handlers run, so other events don't see an old scroll amount.
    pointer_.scrollDelta = scroll;
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over, pointer_);
    pointer_.scrollDelta = Vector2(0);
}

// Without this a press held while the system goes off would leave its widget pressed
// (and the game's "touch is on the UI" flag raised) for good.
void EventSystem::Cancel() {
    PointerEventData& p = pointer_;
    // Unlike a real release, this sends neither click nor drop.
    if (p.pointerPress) ExecuteEvents::Execute<IPointerUpHandler>(p.pointerPress.get(), p);
    if (p.pointerDrag && p.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(p.pointerDrag.get(), p);
    const std::vector<Ref<GameObject>> hovered = p.hovered;
    for (auto it = hovered.rbegin(); it != hovered.rend(); ++it)
        if (*it) ExecuteEvents::Execute<IPointerExitHandler>(it->get(), p);
    p.hovered.clear();
    p.pointerEnter.reset();
    p.pointerPress.reset();
    p.rawPointerPress.reset();
    p.pointerDrag.reset();
    p.dragging = false;
    p.eligibleForClick = false;
    // Makes IsPointerOverGameObject return false while the system is off, as no ray cast would
    // refresh it.
    p.pointerCurrentRaycast = {};
}

ENGINE_REGISTER_COMPONENT(GraphicRaycaster, Component) {
    type.Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
}

ENGINE_REGISTER_COMPONENT(EventSystem, Component) {
    type.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
    type.Field("sendNavigationEvents", &EventSystem::sendNavigationEvents);
}

}  // namespace engine
