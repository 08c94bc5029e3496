/*
 * Keeps the enabled canvases in one list and, from it, derives the sorted list of root canvases
 * that are updated and hit tested. UpdateAll takes each root through a fixed sequence: scale the
 * root rectangle, apply the tree of rectangles, run the layout, then collect the graphics.
 * Collecting comes last because it reads world rectangles for the masks. The resulting items stay
 * valid as a snapshot until the next update and are what the pointer ray cast walks.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Raw pointers in the order of enabling; OnDisable and OnDestroy take a canvas out before its
// pointer can go stale.
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> list;
    return list;
}

// Scratch list behind Canvas::ordered, kept between calls so that its storage is reused.
std::vector<Canvas*>& Ordered() {
    static std::vector<Canvas*> list;
    return list;
}

// Rectangles that don't meet give a zero size rather than a negative one: x ranges 0 to 10 and 20
// to 30 give x0 = 20, x1 = 10 and so width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Applies a parent before its children. The walk goes down only through children that have a
// RectTransform.
void ApplyTree(RectTransform* rt) {
    rt->Apply();
    for (Transform* child : rt->children())
        if (auto* c = RectTransform::Of(child)) ApplyTree(c);
}

// What a node inherits from above. It is passed by value, so changes made in one branch don't
// reach its siblings.
struct CollectState {
    Rect clip;
    bool clipped = false;
    float alpha = 1;
    bool blocks = true;
};

// Appends in pre-order: an object's graphics come before those of its children, and earlier
// siblings before later ones. That order is the drawing order, and hit testing reads it backwards.
// An inactive object drops its whole subtree.
void CollectTree(const Transform* t, CollectState state, std::vector<Canvas::Item>& out) {
    const GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    const RectTransform* rt = RectTransform::Of(t);
    if (!rt) {  // a plain transform inside a canvas: nothing of its own to draw
        for (Transform* child : t->children()) CollectTree(child, state, out);
        return;
    }
    const UiParts& parts = rt->parts();
    for (CanvasGroup* g : parts.groups) {
        if (!g->enabled() || g->destroyRequested()) continue;
        // The reset comes before the group's own values are applied, so those still count: with
        // 0.5 inherited and 0.8 here, the result is 0.8 instead of 0.4.
        if (g->ignoreParentGroups) {
            state.alpha = 1;
            state.blocks = true;
        }
        state.alpha *= g->alpha;
        state.blocks = state.blocks && g->blocksRaycasts;
    }
    // The object's own graphics are drawn before its mask applies to the children.
    bool hideOwn = false;
    // From here two states exist: `state` for this object's graphics and `inner`, with the masks
    // added, for the children.
    CollectState inner = state;
    for (Component* c : parts.masks) {
        if (!ExecuteEvents::IsLive(c)) continue;
        // Components in this list that are not a Mask need no graphic and clip straight to the
        // rectangle.
        if (auto* mask = dynamic_cast<Mask*>(c)) {
            Graphic* g = parts.graphics.empty() ? nullptr : parts.graphics.front();
            if (!g || !g->enabled()) continue;  // a mask without a graphic masks nothing
            hideOwn = !mask->showMaskGraphic;
        }
        const Rect r = rt->worldRect();
        // Nested masks narrow the clip to their overlap. The outermost one replaces it, since the
        // default clip has no meaning while clipped is false.
        inner.clip = inner.clipped ? Intersect(inner.clip, r) : r;
        inner.clipped = true;
    }
    for (Graphic* g : parts.graphics) {
        if (!ExecuteEvents::IsLive(g)) continue;
        // A hidden mask graphic still catches the pointer inside its own rectangle.
        out.push_back({g, state.clip, state.clipped, hideOwn ? 0.0f : state.alpha, state.blocks});
    }
    for (Transform* child : t->children()) CollectTree(child, inner, out);
}

}  // namespace

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(transform()); }

bool Canvas::isRootCanvas() const {
    const Transform* p = transform()->parent();
    return !p || !p->gameObject()->GetComponentInParent<Canvas>();
}

void Canvas::Awake() {
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    auto& list = Enabled();
    // The search prevents a double entry, which would update and draw the canvas twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Canvas::OnDisable() {
    std::erase(Enabled(), this);
    // The sorted list may still hold this canvas from its last fill, so it is cleared there too.
    std::erase(Ordered(), this);
}

// Repeating the removal after OnDisable is harmless: erasing an absent pointer does nothing.
void Canvas::OnDestroy() { OnDisable(); }

Vector2 Canvas::screenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// The returned reference is to a shared list that the next call refills; copy it to keep it across
// calls.
const std::vector<Canvas*>& Canvas::ordered() {
    auto& out = Ordered();
    out.clear();
    Scene* scene = Scene::Current();
    for (Canvas* c : Enabled())
        if (c->gameObject()->scene() == scene && c->isActiveAndEnabled() && c->isRootCanvas())
            out.push_back(c);
    // Equal orders keep the order the canvases were enabled in, so later ones draw on top.
    // Insertion sort: stable, and unlike stable_sort it needs no buffer every frame.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j]->sortingOrder < out[j - 1]->sortingOrder; --j)
            std::swap(out[j], out[j - 1]);
    return out;
}

void Canvas::UpdateScale() {
    const Vector2 screen = screenSize();
    float scale = constantScaleFactor;
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize && referenceResolution.x > 0 &&
        referenceResolution.y > 0 && screen.x > 0 && screen.y > 0) {
        // Blending logarithms makes doubling and halving weigh the same. A 3840 x 1080 screen
        // against 1920 x 1080 gives logW = 1 and logH = 0: match 0 yields scale 2, match 1 yields
        // 1, and 0.5 yields about 1.41.
        const float logW = std::log2(screen.x / referenceResolution.x);
        const float logH = std::log2(screen.y / referenceResolution.y);
        const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        scale = std::exp2(logW + (logH - logW) * match);
    }
    // Written as a negation so that NaN is caught along with zero and negative factors; the size
    // below is divided by this value.
    if (!(scale > 0)) scale = 1;
    scaleFactor_ = scale;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    // Each setter runs only on a difference, so an unchanged screen leaves the transform alone.
    // The size is in reference units: 3840 pixels at scale 2 become 1920.
    if (rt->localScale() != Vector3(scale)) rt->SetLocalScale(Vector3(scale));
    if (rt->anchorMin() != Vector2(0)) rt->SetAnchorMin(Vector2(0));
    if (rt->anchorMax() != Vector2(0)) rt->SetAnchorMax(Vector2(0));
    if (rt->pivot() != Vector2(0.5f)) rt->SetPivot(Vector2(0.5f));
    if (rt->sizeDelta() != screen / scale) rt->SetSizeDelta(screen / scale);
    // World coordinates are screen pixels: the canvas centre sits at the screen centre.
    const Transform* parent = rt->parent();
    const Vector3 centre(screen * 0.5f, 0);
    // The centre is a world position, so under a parent it must first be brought into that
    // parent's space.
    const Vector3 local = parent ? parent->InverseTransformPoint(centre) : centre;
    if (rt->anchoredPosition() != Vector2(local)) rt->SetAnchoredPosition(Vector2(local));
}

void Canvas::Collect() {
    items_.clear();
    CollectTree(transform(), CollectState{}, items_);
}

void Canvas::UpdateAll() {
    for (Canvas* c : ordered()) {
        c->UpdateScale();
        RectTransform* rt = c->rectTransform();
        if (!rt) continue;
        ApplyTree(rt);
        LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
        c->Collect();
    }
}

ENGINE_REGISTER_COMPONENT(Canvas, Component) {
    type.Field("uiScaleMode", &Canvas::uiScaleMode);
    type.Field("referenceResolution", &Canvas::referenceResolution);
    type.Field("match", &Canvas::matchWidthOrHeight);
    type.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    // The name "scaleFactor" sets the constant factor, not the computed value that scaleFactor()
    // returns.
    type.Field("scaleFactor", &Canvas::constantScaleFactor);
    type.Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace engine
