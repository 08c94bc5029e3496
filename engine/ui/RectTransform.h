// RectTransform: the placement of a UI element as a rectangle inside its parent's
// rectangle: anchors (fractions of the parent), a pivot (fraction of itself), a size
// delta and an anchored position (the pivot's offset from the anchor reference point).
//
// Used by every UI component. The local position of the underlying Transform is derived
// from the rectangle and kept in step when the parent's rectangle changes; moving the
// element through the Transform API moves its anchored position with it. On a screen-space
// canvas world coordinates are screen pixels (y up).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class CanvasGroup;
class Graphic;
class ILayoutController;
class ILayoutElement;
class ILayoutIgnorer;

// The UI components of one object, sorted by what the per-frame passes ask for. Kept by
// its RectTransform and rebuilt when components come or go, so the passes need no type
// tests; each entry is still checked for being enabled where it is used.
struct UiParts {
    std::vector<Graphic*> graphics;
    std::vector<CanvasGroup*> groups;
    std::vector<Component*> masks;  // RectMask2D or Mask
    std::vector<std::pair<Component*, ILayoutElement*>> elements;
    std::vector<std::pair<Component*, ILayoutController*>> controllers;  // self-sizing ones first
    std::vector<std::pair<Component*, ILayoutIgnorer*>> ignorers;
};

namespace detail {
// Called whenever a UI component is made or goes away: every UiParts is then stale.
void UiPartsChanged();
}  // namespace detail

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;
    RectTransform(const RectTransform& other);

    // The transform as a RectTransform, or null (a cheap exact-type test).
    static RectTransform* Of(Transform* t);
    static const RectTransform* Of(const Transform* t);
    const UiParts& parts() const;

    // --- placement ------------------------------------------------------------------------
    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& v);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& v);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(const Vector2& v);  // the rectangle moves, the pivot stays
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& v);
    // A new element sits on its anchors: anchored position zero.
    void PlaceAsNew() override { SetAnchoredPosition({0, 0}); }
    Vector2 offsetMin() const;  // lower-left corner from anchorMin
    void SetOffsetMin(const Vector2& v);
    Vector2 offsetMax() const;  // upper-right corner from anchorMax
    void SetOffsetMax(const Vector2& v);
    // Anchors 0..1 and offsets 0: fills the parent.
    void Stretch();
    // "all" when stretched so; setting "all" stretches (scene files).
    std::string stretch() const;
    void SetStretch(std::string value);

    // The rectangle in local space (x, y relative to the pivot).
    Rect rect() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    void GetLocalCorners(Vector3 corners[4]) const;
    // Axis-aligned bounds of the world corners (screen pixels on a screen-space canvas).
    Rect worldRect() const;

    // Sets the size along an axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Pins one edge to the parent's edge at `inset` with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The point of this rectangle's plane under a screen point, in local space; false when
    // the plane is edge-on to the screen.
    bool ScreenPointToLocalPoint(const Vector2& screen, Vector2& local) const;
    bool ContainsScreenPoint(const Vector2& screen) const;

    // Recomputes the local position from the rectangle (and the children's, when this
    // rectangle changed). The canvas calls it every frame; setters call it at once.
    void Apply();

protected:
    void OnParentChanged() override;
    void Awake() override { Apply(); }

private:
    Rect ParentRect() const;
    Vector2 AnchorReference(const Rect& parent) const;
    void Absorb() const;
    void Changed();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchoredPosition_{0, 0};
    // What Apply last wrote, to notice moves made through the Transform API.
    mutable Vector2 lastLocal_{0, 0};
    mutable Vector2 lastReference_{0, 0};
    mutable bool synced_ = false;
    Rect lastRect_;
    mutable UiParts parts_;
    mutable std::uint64_t partsVersion_ = 0;
    mutable std::size_t partsCount_ = 0;
};

// Screen-point helpers, as the widgets and game code use them.
namespace RectTransformUtility {
bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screen);
bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screen,
                                        Vector2& local);
}  // namespace RectTransformUtility

}  // namespace engine
