/*
 * Implements two draggable widgets that show a number by placing the anchors of child rectangles.
 * In both, input is turned into a fraction along one axis, passed through Set, which limits or
 * snaps it, and from there to UpdateVisuals and then the listeners. A slider maps the fraction
 * onto its own range, while a scrollbar stays within 0..1 and also has a handle size that shortens
 * the handle's travel. Each keeps in offset_ where the handle was grabbed, so a press or drag
 * start has to set it before drag positions are computed.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Where a press lands on a handle, in the handle's own space; none when it misses it.
std::optional<Vector2> PointOnHandle(RectTransform* handle, const Vector2& press) {
    Vector2 local;
    if (handle && handle->ContainsScreenPoint(press) &&
        handle->ScreenPointToLocalPoint(press, local))
        return local;
    return std::nullopt;
}
}  // namespace

// --- Slider -----------------------------------------------------------------------------

void Slider::SetMinValue(float v) {
    min_ = v;
    // The old value is limited to the new range, and listeners hear of it only if that changed it:
    // raising the minimum to 6 turns 5 into 6.
    Set(value_, true);
    // Needed even when the value stays, since Set then returns early. With value 5 and maximum 10,
    // lowering the minimum from 0 to -10 moves the handle from 0.5 to 0.75.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    whole_ = on;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    // The limits may be given in reverse, but std::clamp requires the lower one first.
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    float out = std::clamp(v, lo, hi);
    if (whole_) out = std::round(out);
    return out;
}

float Slider::normalizedValue() const {
    // A range of almost no width would divide by zero. Reversed limits work below: from 10 to 0,
    // the value 2 gives -8 / -10 = 0.8.
    if (std::fabs(max_ - min_) < 1e-6f) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::Set(float v, bool notify) {
    const float next = Clamp(v);
    if (next == value_) return;
    value_ = next;
    // Drawn before notifying, so listeners find the widget already showing the new value. An
    // unchanged value neither redraws nor notifies.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    Set(value_, false);
    // The rectangles and the direction are plain fields that redraw nothing when assigned, so the
    // look is rebuilt here even if the value is unchanged.
    UpdateVisuals();
}

// Anchors are fractions of the parent, so the layout follows a resize without another call.
void Slider::UpdateVisuals() {
    const int a = axis();
    const float nv = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo(0), hi(1);
        auto* image = fill->GetComponent<Image>();
        // A filled image is cut by its fill amount and its rectangle keeps spanning the parent;
        // other fills are resized through one anchor.
        if (image && image->type == Image::Type::Filled) {
            image->fillAmount = nv;
        } else if (reversed()) {
            // At 0.25 a reversed fill covers 0.75..1, a normal one 0..0.25.
            lo[a] = 1 - nv;
        } else {
            hi[a] = nv;
        }
        fill->SetAnchorMin(lo);
        fill->SetAnchorMax(hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo(0), hi(1);
        // Both anchors meet in one point on this axis, so the handle keeps its own length and only
        // its place changes.
        lo[a] = hi[a] = reversed() ? 1 - nv : nv;
        handle->SetAnchorMin(lo);
        handle->SetAnchorMax(hi);
    }
}

bool Slider::MayDrag(const PointerEventData& e) const {
    return isActiveAndEnabled() && IsInteractable() && e.button == 0;
}

// The drag area is the handle's parent (the handle slides inside it), or the fill's.
void Slider::UpdateDrag(const Vector2& screen) {
    RectTransform* handle = handleRect.get();
    RectTransform* fill = fillRect.get();
    auto* area = RectTransform::Of(handle ? handle->parent() : fill ? fill->parent() : nullptr);
    if (!area) return;
    const int a = axis();
    const Rect r = area->rect();
    const float length = a == 0 ? r.width : r.height;
    if (length <= 0) return;
    Vector2 local;
    if (!area->ScreenPointToLocalPoint(screen, local)) return;
    // Makes the point relative to the area's lower corner, wherever its pivot is. In a 200 unit
    // area starting at -100, a pointer at 0 with a grab offset of 10 gives 90 / 200 = 0.45.
    local -= Vector2(r.x, r.y);
    const float t = std::clamp((local - offset_)[a] / length, 0.0f, 1.0f);
    SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!MayDrag(e)) return;
    Selectable::OnPointerDown(e);
    // Must be cleared before a press on the track, or the jump would be shifted by the previous
    // grab.
    offset_ = Vector2(0);
    const Vector2 press = e.pointerPressRaycast.screenPosition;
    // Grabbing the handle off-centre does not make it jump.
    if (const std::optional<Vector2> local = PointOnHandle(handleRect.get(), press))
        offset_ = *local;
    else UpdateDrag(press);
}

// Without the threshold the handle follows even a small movement.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& e) {
    if (!MayDrag(e)) return;
    UpdateDrag(e.position);
}

// --- Scrollbar --------------------------------------------------------------------------

void Scrollbar::Set(float v, bool notify) {
    float next = std::clamp(v, 0.0f, 1.0f);
    // Steps include both ends, so 5 steps lie 0.25 apart: 0.3 * 4 = 1.2 rounds to 1 and gives
    // 0.25. One step or fewer means no snapping and keeps the divisor above zero. Silent calls
    // snap too, so the handle of a stepped scrollbar can stand slightly off the scroll view's real
    // position.
    if (numberOfSteps > 1)
        next = std::round(next * static_cast<float>(numberOfSteps - 1)) /
               static_cast<float>(numberOfSteps - 1);
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

// Resizing keeps the value and does not notify; only the handle is laid out again.
void Scrollbar::SetSize(float s) {
    const float next = std::clamp(s, 0.0f, 1.0f);
    if (next == size_) return;
    size_ = next;
    UpdateVisuals();
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.get();
    if (!handle) return;
    const int a = axis();
    Vector2 lo(0), hi(1);
    // The handle travels over what its size leaves free, so it stays within the track. Value 0.25
    // with size 0.2 gives a movement of 0.2 and a handle at 0.2..0.4, or 0.6..0.8 when reversed.
    const float movement = value_ * (1 - size_);
    if (reversed()) {
        lo[a] = 1 - movement - size_;
        hi[a] = 1 - movement;
    } else {
        lo[a] = movement;
        hi[a] = movement + size_;
    }
    handle->SetAnchorMin(lo);
    handle->SetAnchorMax(hi);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    if (e.button != 0 || !IsInteractable()) return;
    Selectable::OnPointerDown(e);
    // A press on the track beside the handle pages one handle length towards it.
    RectTransform* handle = handleRect.get();
    Vector2 local;
    if (!handle || handle->ContainsScreenPoint(e.position) ||
        !handle->ScreenPointToLocalPoint(e.position, local))
        return;
    // The sign comes from the side of the handle's own origin that was pressed. At value 0.5 and
    // size 0.2 a press on the right gives 0.7, or 0.3 when the direction is reversed; Set limits
    // the result at the ends.
    const float towards = local[axis()] < 0 ? -1.0f : 1.0f;
    SetValue(value_ + towards * (reversed() ? -size_ : size_));
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Scrollbar::OnBeginDrag(PointerEventData& e) {
    offset_ = Vector2(0);
    // The press position is used because the pointer may have moved on by the time the drag
    // begins.
    const Vector2 press = e.pointerPressRaycast.screenPosition;
    // The grab is stored relative to the handle's centre, since OnDrag works out where that centre
    // should go. A press that missed the handle leaves zero, which centres the handle on the
    // pointer.
    if (const std::optional<Vector2> local = PointOnHandle(handleRect.get(), press))
        offset_ = *local - handleRect->rect().center();
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (e.button != 0 || !IsInteractable()) return;
    RectTransform* handle = handleRect.get();
    auto* track = handle ? RectTransform::Of(handle->parent()) : nullptr;
    if (!track) return;
    Vector2 local;
    if (!track->ScreenPointToLocalPoint(e.position, local)) return;
    const Rect tr = track->rect();
    const Vector2 centre = local - offset_ - Vector2(tr.x, tr.y);
    const Rect hr = handle->rect();
    // Steps from the centre back to the start of the handle's anchored span; sizeDelta is taken
    // out because it is size added beyond the anchors.
    const Vector2 corner = centre - (hr.size() - handle->sizeDelta()) * 0.5f;
    const int a = axis();
    // With a 200 unit track, size 0.2 and no sizeDelta, the handle is 40 long and 160 units are
    // free. A centre at 100 puts the corner at 80, so the value is 0.5.
    const float remaining = (a == 0 ? tr.width : tr.height) * (1 - size_);
    // A handle as long as the track has nowhere to go and would make the division below fail.
    if (remaining <= 0) return;
    const float t = std::clamp(corner[a] / remaining, 0.0f, 1.0f);
    SetValue(reversed() ? 1 - t : t);
}

// --- registration -----------------------------------------------------------------------

ENGINE_REGISTER_COMPONENT(Slider, Selectable) {
    type.Field("fillRect", &Slider::fillRect);
    type.Field("handleRect", &Slider::handleRect);
    type.Field("direction", &Slider::direction);
    type.Property("minValue", &Slider::minValue, &Slider::SetMinValue);
    type.Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue);
    type.Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers);
    // The value is still limited by the range held at that moment: 5 written while the maximum is
    // 1 becomes 1, so the limits have to be set first.
    type.Property("value", &Slider::value, &Slider::SetValueWithoutNotify);
    type.Event("onValueChanged", &Slider::onValueChanged);
}

ENGINE_REGISTER_COMPONENT(Scrollbar, Selectable) {
    type.Field("handleRect", &Scrollbar::handleRect);
    type.Field("direction", &Scrollbar::direction);
    // A plain field: a new step count takes effect the next time a value is set.
    type.Field("numberOfSteps", &Scrollbar::numberOfSteps);
    type.Property("value", &Scrollbar::value, &Scrollbar::SetValueWithoutNotify);
    type.Property("size", &Scrollbar::size, &Scrollbar::SetSize);
    type.Event("onValueChanged", &Scrollbar::onValueChanged);
}

}  // namespace engine
