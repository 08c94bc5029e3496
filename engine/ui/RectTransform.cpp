/*
 * Turns anchors, pivot, size delta and anchored position into a local position and a rectangle,
 * and reads moves made through Transform back into the anchored position. A setter first absorbs
 * such a move, then changes its fields and calls Changed, whose Apply writes the local position
 * and descends into the children if the rectangle differs. rect() is worked out on demand up the
 * chain of RectTransform parents. Separately, parts() caches the object's UI components against a
 * counter shared by all elements.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"

namespace engine {

namespace {
// Starts above the 0 in a new element's partsVersion_, so the first parts() call on an object
// gathers even if it has no components.
std::uint64_t partsVersion = 1;
}  // namespace

void detail::UiPartsChanged() { ++partsVersion; }

// The exact type test means a class derived from RectTransform would give null here.
RectTransform* RectTransform::Of(Transform* t) {
    return t && typeid(*t) == typeid(RectTransform) ? static_cast<RectTransform*>(t) : nullptr;
}

const RectTransform* RectTransform::Of(const Transform* t) {
    return t && typeid(*t) == typeid(RectTransform) ? static_cast<const RectTransform*>(t)
                                                    : nullptr;
}

const UiParts& RectTransform::parts() const {
    const GameObject* go = gameObject();
    if (!go) return parts_;
    const auto& comps = go->components();
    // The count catches components added or removed without bumping the counter. A swap that
    // leaves the count equal is noticed only through the counter.
    if (partsVersion_ == partsVersion && partsCount_ == comps.size()) return parts_;
    partsVersion_ = partsVersion;
    partsCount_ = comps.size();
    parts_ = {};
    for (auto& owned : comps) {
        Component* c = owned.get();
        if (auto* g = dynamic_cast<Graphic*>(c)) parts_.graphics.push_back(g);
        if (auto* g = dynamic_cast<CanvasGroup*>(c)) parts_.groups.push_back(g);
        if (dynamic_cast<RectMask2D*>(c) || dynamic_cast<Mask*>(c)) parts_.masks.push_back(c);
        if (auto* e = dynamic_cast<ILayoutElement*>(c)) parts_.elements.emplace_back(c, e);
        if (auto* i = dynamic_cast<ILayoutIgnorer*>(c)) parts_.ignorers.emplace_back(c, i);
    }
    // Pass 0 takes the self controllers and pass 1 the others, each in component order: a layout
    // group followed by a size fitter is stored as fitter, group.
    for (int pass = 0; pass < 2; ++pass)
        for (auto& owned : comps) {
            Component* c = owned.get();
            auto* ctl = dynamic_cast<ILayoutController*>(c);
            if (ctl && (dynamic_cast<ILayoutSelfController*>(c) != nullptr) == (pass == 0))
                parts_.controllers.emplace_back(c, ctl);
        }
    return parts_;
}

// Calling other.anchoredPosition() absorbs a pending move in the source, which may update its
// lastLocal_, lastReference_ and synced_. Those members are declared later, so they are copied
// after that update.
RectTransform::RectTransform(const RectTransform& other)
    : Transform(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      sizeDelta_(other.sizeDelta_),
      anchoredPosition_(other.anchoredPosition()),
      lastLocal_(other.lastLocal_),
      lastReference_(other.lastReference_),
      synced_(other.synced_),
      lastRect_(other.lastRect_) {}  // parts are gathered anew on the copy

Rect RectTransform::ParentRect() const {
    if (const RectTransform* p = Of(parent())) return p->rect();
    return {};
}

// The pivot picks the point between the two anchors. With a parent spanning -200 to 200 and
// anchors 0.25 and 0.75, lo is -100 and hi is 100: pivot 0.5 gives 0, pivot 0 gives -100.
Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    const Vector2 lo(parent.x + parent.width * anchorMin_.x,
                     parent.y + parent.height * anchorMin_.y);
    const Vector2 hi(parent.x + parent.width * anchorMax_.x,
                     parent.y + parent.height * anchorMax_.y);
    return lo + (hi - lo) * pivot_;
}

// Someone moved the element through Transform (an animation, SetPosition): the anchored
// position follows, measured from the anchor point it was last placed against.
void RectTransform::Absorb() const {
    const Vector3 lp = localPosition();
    if (!synced_) {
        anchoredPosition_ = Vector2(lp) - AnchorReference(ParentRect());
        lastReference_ = Vector2(lp) - anchoredPosition_;
        lastLocal_ = Vector2(lp);
        synced_ = true;
    } else if (lp.x != lastLocal_.x || lp.y != lastLocal_.y) {
        // Using the stored reference keeps a parent resize from being mistaken for a move. With
        // reference 50, a local x changed from 60 to 70 turns anchored x from 10 into 20.
        anchoredPosition_ = Vector2(lp) - lastReference_;
        lastLocal_ = Vector2(lp);
    }
}

void RectTransform::Apply() {
    // Must come first, or the write below would overwrite a move made through Transform.
    Absorb();
    const Vector2 reference = AnchorReference(ParentRect());
    const Vector2 want = reference + anchoredPosition_;
    const Vector3 lp = localPosition();
    if (lp.x != want.x || lp.y != want.y) SetLocalPosition(Vector3(want, lp.z));
    lastLocal_ = want;
    lastReference_ = reference;
    const Rect r = rect();
    // Children depend on this rectangle's size and pivot offset, not on its position, so a plain
    // move ends here.
    if (r == lastRect_) return;
    lastRect_ = r;
    for (Transform* child : children())
        if (RectTransform* c = Of(child)) c->Apply();
}

void RectTransform::Changed() { Apply(); }

void RectTransform::OnParentChanged() {
    // Re-parenting that kept the local placement keeps the anchored position; one that
    // kept the world placement wrote a new local position, measured against the new parent.
    const Vector3 lp = localPosition();
    if (!synced_ || lp.x != lastLocal_.x || lp.y != lastLocal_.y) {
        anchoredPosition_ = Vector2(lp) - AnchorReference(ParentRect());
        lastLocal_ = Vector2(lp);
        synced_ = true;
    }
    // If the local position was kept, Apply now moves the element: anchored x 10 under a parent
    // whose reference is 100 ends at local x 110.
    lastReference_ = Vector2(lp) - anchoredPosition_;
    Apply();
}

Vector2 RectTransform::anchoredPosition() const {
    Absorb();
    return anchoredPosition_;
}

// The pending move has to be absorbed before the anchors change, since an unsynced element is
// measured against them. Size delta and anchored position stay, so the rectangle itself may move
// and resize.
void RectTransform::SetAnchorMin(const Vector2& v) {
    Absorb();
    anchorMin_ = v;
    Changed();
}

void RectTransform::SetAnchorMax(const Vector2& v) {
    Absorb();
    anchorMax_ = v;
    Changed();
}

void RectTransform::SetPivot(const Vector2& v) {
    Absorb();
    pivot_ = v;
    Changed();
}

void RectTransform::SetSizeDelta(const Vector2& v) {
    Absorb();
    sizeDelta_ = v;
    Changed();
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    // Without this, the Absorb inside Apply could replace the new value with one derived from an
    // earlier Transform move.
    Absorb();
    anchoredPosition_ = v;
    Changed();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (Vector2(1) - pivot_);
}

// Moves the lower-left corner and leaves offsetMax as it was. With pivot 0.5, size delta 100 and
// anchored 10, the offsets are -40 and 60; setting the minimum to -20 gives d 20, size delta 80
// and anchored 20, so the maximum is still 60.
void RectTransform::SetOffsetMin(const Vector2& v) {
    const Vector2 d = v - offsetMin();
    sizeDelta_ -= d;
    anchoredPosition_ += d * (Vector2(1) - pivot_);
    Changed();
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    const Vector2 d = v - offsetMax();
    sizeDelta_ += d;
    // The pivot's share of the growth goes into the position, which holds offsetMin still.
    anchoredPosition_ += d * pivot_;
    Changed();
}

void RectTransform::Stretch() {
    Absorb();
    anchorMin_ = Vector2(0);
    anchorMax_ = Vector2(1);
    sizeDelta_ = Vector2(0);
    anchoredPosition_ = Vector2(0);
    Changed();
}

Rect RectTransform::rect() const {
    const Rect p = ParentRect();
    // Size delta is added to the span between the anchors: a parent 400 wide with anchors 0 and 1
    // and a delta of -20 gives 380, and pivot 0.5 puts x at -190.
    const Vector2 size = Vector2(p.width, p.height) * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    const Rect r = rect();
    corners[0] = {r.xMin(), r.yMin(), 0};
    corners[1] = {r.xMin(), r.yMax(), 0};
    corners[2] = {r.xMax(), r.yMax(), 0};
    corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    GetLocalCorners(corners);
    const Matrix4& m = localToWorldMatrix();
    for (int i = 0; i < 4; ++i) corners[i] = Vector3(m * Vector4(corners[i], 1));
}

Rect RectTransform::worldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    // Rotation can make any corner the extreme one, so all four are compared.
    Vector2 lo(c[0]), hi(c[0]);
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, Vector2(c[i]));
        hi = glm::max(hi, Vector2(c[i]));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Absorb();
    const int i = static_cast<int>(axis);
    const Rect p = ParentRect();
    const float parentSize = i == 0 ? p.width : p.height;
    // For size 300 in a parent 400 wide with anchors 0.25 and 0.75, the delta is 300 - 200 = 100.
    // A later parent resize changes the size again.
    sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    Changed();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Absorb();
    const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool far = edge == Edge::Top || edge == Edge::Right;
    // Joined anchors make the size delta the whole size. For Top with inset 10, size 40 and pivot
    // 0.5, the position is -10 - 20 = -30, which leaves the top edge 10 below the parent's.
    anchorMin_[i] = anchorMax_[i] = far ? 1.0f : 0.0f;
    sizeDelta_[i] = size;
    anchoredPosition_[i] = far ? -inset - size * (1 - pivot_[i]) : inset + size * pivot_[i];
    Changed();
}

// The screen is looked at straight down the z axis; the point is where that line meets
// this rectangle's plane.
bool RectTransform::ScreenPointToLocalPoint(const Vector2& screen, Vector2& local) const {
    const Matrix4 inv = worldToLocalMatrix();
    const Vector3 o = Vector3(inv * Vector4(screen, 0, 1));
    // A w of 0 transforms this as a direction, without translation.
    const Vector3 d = Vector3(inv * Vector4(0, 0, 1, 0));
    // The line runs parallel to the plane, so it meets it only if the start point already lies in
    // it; that point is then the answer. On false, local is left unwritten.
    if (std::fabs(d.z) < 1e-6f) {
        if (std::fabs(o.z) > 1e-4f) return false;
        local = Vector2(o);
        return true;
    }
    const float t = -o.z / d.z;
    local = Vector2(o + d * t);
    return true;
}

bool RectTransform::ContainsScreenPoint(const Vector2& screen) const {
    Vector2 p;
    if (!ScreenPointToLocalPoint(screen, p)) return false;
    const Rect r = rect();
    // Edges count as inside, so a point on a shared edge belongs to both neighbours.
    return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect,
                                                        const Vector2& screen) {
    return rect && rect->ContainsScreenPoint(screen);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                              const Vector2& screen,
                                                              Vector2& local) {
    return rect && rect->ScreenPointToLocalPoint(screen, local);
}

std::string RectTransform::stretch() const {
    // The comparisons are exact, so an offset slightly off zero no longer reports "all".
    const bool all = anchorMin_ == Vector2(0) && anchorMax_ == Vector2(1) &&
                     offsetMin() == Vector2(0) && offsetMax() == Vector2(0);
    return all ? "all" : "";
}

void RectTransform::SetStretch(std::string value) {
    // Other values leave the placement untouched.
    if (value == "all") Stretch();
}

ENGINE_REGISTER_COMPONENT(RectTransform, Transform) {
    type.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin);
    type.Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax);
    type.Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot);
    type.Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
    // An alias of sizeDelta, equal to the real size only while the anchors coincide.
    type.Property("size", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
    type.Property("anchoredPosition", &RectTransform::anchoredPosition,
                  &RectTransform::SetAnchoredPosition);
    // The offset setters use the pivot current at the time; changing it later shifts the offsets
    // unless the size delta is zero.
    type.Property("offsetMin", &RectTransform::offsetMin, &RectTransform::SetOffsetMin);
    type.Property("offsetMax", &RectTransform::offsetMax, &RectTransform::SetOffsetMax);
    type.Property("stretch", &RectTransform::stretch, &RectTransform::SetStretch);
}

}  // namespace engine
