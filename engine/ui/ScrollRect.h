// ScrollRect: a scroll view. Dragging moves the content inside the viewport; past the
// ends the content stretches elastically (or stops, when clamped) and springs back;
// released with speed it glides on and slows down (inertia). normalizedPosition says
// where the view is: 0 at the left / bottom end, 1 at the right / top end. onValueChanged
// reports it whenever the content or the view moved or changed size. Scrollbars, when
// linked, show the position and drive it. A wheel notch moves the content by one item.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class RectTransform;
class Scrollbar;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: the scroll view's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring takes, about
    bool inertia = true;
    float decelerationRate = 0.135f;  // speed left after one second
    float scrollSensitivity = 0;      // units a wheel notch moves; 0: one item (NotchStep)
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    Event<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(const Vector2& v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vector2(0); }
    bool isDragging() const { return dragging_; }

    Vector2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    void SetNormalizedPosition(const Vector2& v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

    RectTransform* viewRect() const;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Box {
        Vector2 min{0}, max{0};
        Vector2 size() const { return max - min; }
        Vector2 center() const { return (min + max) * 0.5f; }
        bool operator==(const Box&) const = default;
    };
    void UpdateBounds() const;
    // Units one wheel notch moves along `axis`: the distance from one item of the content
    // to the next, so a notch shows about one more card whatever the list's card size.
    float NotchStep(int axis) const;
    Box ContentBounds() const;
    Vector2 CalculateOffset(const Vector2& delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPosition(float value, int axis);
    void UpdateScrollbars(const Vector2& offset);
    static float RubberDelta(float overStretching, float viewSize);

    mutable Box viewBounds_, contentBounds_;
    Box prevViewBounds_, prevContentBounds_;
    Vector2 prevPosition_{0};
    Vector2 velocity_{0};
    Vector2 pointerStartLocal_{0};
    Vector2 contentStartPosition_{0};
    bool dragging_ = false;
    bool scrolling_ = false;
    bool hasPrev_ = false;
    int hListener_ = 0, vListener_ = 0;
    Ref<Scrollbar> hListened_, vListened_;
};

}  // namespace engine
