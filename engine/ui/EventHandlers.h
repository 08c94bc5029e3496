// Pointer events of the UI: the data each event carries, the handler interfaces a
// component implements to receive them, and the helpers that deliver them.
//
// An event goes to the nearest object up the tree from the one under the pointer that
// has an enabled component implementing the handler; every such component on that
// object receives it. Users: the widgets here and game components that watch presses
// and drags (list items, the model's turntable guard).
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Graphic* graphic = nullptr;
    Vector2 screenPosition{0};
    int depth = 0;         // draw index within its canvas
    int sortingOrder = 0;  // of its canvas
    bool isValid() const { return static_cast<bool>(gameObject); }
};

struct PointerEventData {
    Vector2 position{0};  // pixels, y up
    Vector2 delta{0};     // since the last frame
    Vector2 pressPosition{0};
    Vector2 scrollDelta{0};
    int button = 0;
    int clickCount = 0;
    double clickTime = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;  // a handler may switch it off in its potential-drag event
    bool used = false;

    Ref<GameObject> pointerEnter;     // object under the pointer that received enter
    Ref<GameObject> pointerPress;     // object that received down and will get up and click
    Ref<GameObject> rawPointerPress;  // object under the pointer at the press
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;  // object that receives the drag events
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
    void Use() { used = true; }
};

class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};

#define ENGINE_UI_HANDLER(Interface, Method)                                 \
    class Interface : public virtual IEventSystemHandler {                   \
    public:                                                                  \
        virtual void Method(PointerEventData& eventData) = 0;                \
        static void Call(Interface& h, PointerEventData& e) { h.Method(e); } \
        static constexpr std::string_view name = #Method;                    \
    };

ENGINE_UI_HANDLER(IPointerEnterHandler, OnPointerEnter)
ENGINE_UI_HANDLER(IPointerExitHandler, OnPointerExit)
ENGINE_UI_HANDLER(IPointerDownHandler, OnPointerDown)
ENGINE_UI_HANDLER(IPointerUpHandler, OnPointerUp)
ENGINE_UI_HANDLER(IPointerClickHandler, OnPointerClick)
ENGINE_UI_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag)
ENGINE_UI_HANDLER(IBeginDragHandler, OnBeginDrag)
ENGINE_UI_HANDLER(IDragHandler, OnDrag)
ENGINE_UI_HANDLER(IEndDragHandler, OnEndDrag)
ENGINE_UI_HANDLER(IDropHandler, OnDrop)
ENGINE_UI_HANDLER(IScrollHandler, OnScroll)

#undef ENGINE_UI_HANDLER

namespace ExecuteEvents {

bool IsLive(const Component* c);

// Sends the event to every enabled handler on `target`; true when there was one.
// A handler that throws is logged and the others still run.
template <class H>
bool Execute(GameObject* target, PointerEventData& data);

// The nearest object from `target` up the tree with an enabled handler, or null.
template <class H>
GameObject* GetEventHandler(GameObject* target);

// Sends to the nearest handler up the tree; returns the object that handled it.
template <class H>
GameObject* ExecuteHierarchy(GameObject* target, PointerEventData& data) {
    GameObject* handler = GetEventHandler<H>(target);
    if (handler) Execute<H>(handler, data);
    return handler;
}

void LogHandlerException(const Component* c, std::string_view method);

template <class H>
bool CanHandle(const GameObject* go) {
    for (auto& c : go->components())
        if (IsLive(c.get()) && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// Lists reused across events (one per nesting level), so a drag allocates nothing.
std::vector<Ref<Component>>& HandlerList(int depth);
int& HandlerDepth();

template <class H>
bool Execute(GameObject* target, PointerEventData& data) {
    if (!target) return false;
    // Collect first: a handler may add or remove components.
    std::vector<Ref<Component>>& handlers = HandlerList(HandlerDepth()++);
    struct Leave {
        ~Leave() { --HandlerDepth(); }
    } leave;
    handlers.clear();
    for (auto& c : target->components())
        if (IsLive(c.get()) && dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
    for (const Ref<Component>& r : handlers) {
        Component* c = r.get();
        if (!IsLive(c)) continue;
        try {
            H::Call(*dynamic_cast<H*>(c), data);
        } catch (...) {
            LogHandlerException(c, H::name);
        }
    }
    return !handlers.empty();
}

template <class H>
GameObject* GetEventHandler(GameObject* target) {
    for (GameObject* go = target; go;) {
        if (CanHandle<H>(go)) return go;
        Transform* parent = go->transform()->parent();
        go = parent ? parent->gameObject() : nullptr;
    }
    return nullptr;
}

}  // namespace ExecuteEvents

}  // namespace engine
