#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {

// One step of a damped spring towards target; the caller keeps velocity between calls. The
// polynomial in e approximates exp(-x), which keeps the step bounded on a long frame.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float originalTo = target;
    target = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // The two tests agree when the step has reached or passed the target, from either side. It
    // then lands exactly there with no speed left, so the spring does not swing past.
    if ((originalTo - current > 0) == (out > originalTo)) {
        out = originalTo;
        velocity = dt > 0 ? (out - originalTo) / dt : 0;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (viewport) return viewport.get();
    return RectTransform::Of(transform());
}

// Turns a raw overshoot into the smaller one shown. The result keeps the sign, grows ever more
// slowly and stays below viewSize: 100 units past the end of a 200 unit view give about 43.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    const float k = 1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1);
    return k * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

ScrollRect::Box ScrollRect::ContentBounds() const {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!view || !c) return {};
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    const Matrix4 toView = view->worldToLocalMatrix();
    // Starts inside out so that the first corner sets both ends. Taking all four corners gives an
    // enclosing box even when the content is rotated against the view.
    Box b{Vector2(std::numeric_limits<float>::max()),
          Vector2(std::numeric_limits<float>::lowest())};
    for (const Vector3& w : corners) {
        const Vector2 p(toView * Vector4(w, 1));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

// Content smaller than the view counts as filling it, placed by its pivot, so a short
// list rests at its top (pivot y 1) rather than drifting.
void ScrollRect::UpdateBounds() const {
    RectTransform* view = viewRect();
    if (!view) return;
    const Rect vr = view->rect();
    viewBounds_ = {{vr.xMin(), vr.yMin()}, {vr.xMax(), vr.yMax()}};
    if (!content) {
        contentBounds_ = {};
        return;
    }
    Box b = ContentBounds();
    Vector2 size = b.size(), centre = b.center();
    const Vector2 pivot = content->pivot();
    const Vector2 excess = viewBounds_.size() - size;
    for (int i = 0; i < 2; ++i)
        if (excess[i] > 0) {
            // With a view of 0..100, content at 60..100 and pivot y 1, the excess is 60 and the
            // centre moves from 80 to 50. The widened box is then exactly the view, so no offset
            // arises.
            centre[i] -= excess[i] * (pivot[i] - 0.5f);
            size[i] = viewBounds_.size()[i];
        }
    contentBounds_ = {centre - size * 0.5f, centre + size * 0.5f};
}

// The correction that brings the content back to the edge it would leave if moved by delta; zero
// while it still covers the view. Anchored-position differences are passed in as view-space
// distances, so both spaces need the same scale.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset(0);
    if (movementType == MovementType::Unrestricted) return offset;
    const Vector2 min = contentBounds_.min + delta, max = contentBounds_.max + delta;
    if (horizontal) {
        const float maxOffset = viewBounds_.max.x - max.x;
        const float minOffset = viewBounds_.min.x - min.x;
        // A left edge at 10 in a view starting at 0 gives -10, a push back to the left. The small
        // tolerance keeps rounding noise from counting as a stretch in each frame.
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical) {
        const float maxOffset = viewBounds_.max.y - max.y;
        const float minOffset = viewBounds_.min.y - min.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

// Drags, wheel steps and glides all end here, so a switched-off axis keeps its present coordinate
// whatever they computed. The boxes are refreshed after a move because LateUpdate compares them
// later in the frame.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vector2 now = c->anchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (position != now) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

float ScrollRect::horizontalNormalizedPosition() const {
    UpdateBounds();
    const float hidden = contentBounds_.size().x - viewBounds_.size().x;
    // Nothing is hidden, so there is no range to divide by; the answer is one of the two ends.
    if (hidden <= 0.001f) return viewBounds_.min.x > contentBounds_.min.x ? 1.0f : 0.0f;
    // For a view of 0..100 and content of -50..250, 200 units are hidden and the position is 50 /
    // 200 = 0.25.
    return (viewBounds_.min.x - contentBounds_.min.x) / hidden;
}

float ScrollRect::verticalNormalizedPosition() const {
    UpdateBounds();
    const float hidden = contentBounds_.size().y - viewBounds_.size().y;
    if (hidden <= 0.001f) return viewBounds_.min.y > contentBounds_.min.y ? 1.0f : 0.0f;
    return (viewBounds_.min.y - contentBounds_.min.y) / hidden;
}

void ScrollRect::SetNormalizedPosition(const Vector2& v) {
    SetNormalizedPosition(v.x, 0);
    SetNormalizedPosition(v.y, 1);
}

// Unlike the input paths, this writes the position directly: it ignores the horizontal and
// vertical switches and does not limit value to 0..1.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    // Where the content's lower edge must lie: with the view starting at 0, 200 units hidden and
    // value 0.25, that is -50. The anchored position is then shifted by the distance from the
    // present edge.
    const float contentMin = viewBounds_.min[axis] - value * hidden;
    Vector2 position = c->anchoredPosition();
    const float next = position[axis] + contentMin - contentBounds_.min[axis];
    if (std::fabs(position[axis] - next) > 0.01f) {
        position[axis] = next;
        c->SetAnchoredPosition(position);
        // A glide still running on this axis would carry the content away from the requested
        // place.
        velocity_[axis] = 0;
        UpdateBounds();
    }
}

// A primary press stops a glide even when no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != 0) return;
    velocity_ = Vector2(0);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != 0 || !isActiveAndEnabled() || !content) return;
    UpdateBounds();
    // Cleared first because the result of the conversion below is not checked.
    pointerStartLocal_ = Vector2(0);
    viewRect()->ScreenPointToLocalPoint(e.position, pointerStartLocal_);
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != 0 || !isActiveAndEnabled() || !content) return;
    Vector2 local;
    if (!viewRect()->ScreenPointToLocalPoint(e.position, local)) return;
    UpdateBounds();
    // Measured from the start of the drag, not from the last event, so stretch and clamping do not
    // build up and the content meets the pointer again on the way back.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        // The offset has already put the content on the edge; this lets it out again by the damped
        // amount. With an offset of -100 in a 200 unit view it ends about 43 units past the edge.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != 0) return;
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    UpdateBounds();
    Vector2 delta = e.scrollDelta;
    delta.y *= -1;  // the wheel turned away from the player shows what lies above
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    if (scrollSensitivity > 0) delta *= scrollSensitivity;
    else delta = {delta.x * NotchStep(0), delta.y * NotchStep(1)};
    Vector2 position = content->anchoredPosition() + delta;
    if (movementType == MovementType::Clamped)
        position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
    scrolling_ = true;
}

float ScrollRect::NotchStep(int axis) const {
    // A content without items, or whose one item is a long text, moves by a tenth of
    // the view; a notch never moves more than the view shows.
    const RectTransform* view = viewRect();
    const float shown = view ? view->rect().size()[axis] : 1000.0f;
    const float fallback = shown * 0.1f;
    const RectTransform* first = nullptr;
    for (Transform* child : content->transform()->children()) {
        const RectTransform* item = RectTransform::Of(child);
        if (!item || !child->gameObject()->activeSelf()) continue;
        if (!first) {
            first = item;
            continue;
        }
        const float apart = std::fabs(item->localPosition()[axis] - first->localPosition()[axis]);
        if (apart > 1.0f) return std::min(apart, shown);
    }
    const float size = first ? first->rect().size()[axis] : 0.0f;
    return size > 1.0f && size <= shown * 0.5f ? size : fallback;
}

void ScrollRect::OnEnable() {
    // Makes the next LateUpdate with content report the position even if nothing has moved.
    hasPrev_ = false;
    // The scrollbar listened to is remembered apart from the public field, so OnDisable
    // unsubscribes from the same one even if the field was reassigned meanwhile. The listeners
    // capture this and must not outlive the enabled state.
    if ((hListened_ = horizontalScrollbar))
        hListener_ = hListened_->onValueChanged.AddListener(
            [this](float v) { SetHorizontalNormalizedPosition(v); });
    if ((vListened_ = verticalScrollbar))
        vListener_ = vListened_->onValueChanged.AddListener(
            [this](float v) { SetVerticalNormalizedPosition(v); });
}

void ScrollRect::OnDisable() {
    if (hListened_) hListened_->onValueChanged.RemoveListener(hListener_);
    if (vListened_) vListened_->onValueChanged.RemoveListener(vListener_);
    hListened_.reset();
    vListened_.reset();
    dragging_ = false;
    velocity_ = Vector2(0);
}

void ScrollRect::UpdateScrollbars(const Vector2& offset) {
    const Vector2 cs = contentBounds_.size(), vs = viewBounds_.size();
    if (Scrollbar* h = horizontalScrollbar.get()) {
        // The handle shrinks while the content is stretched: a 200 unit view on 800 units of
        // content gives 0.25, but 0.2 when it is 40 past the end.
        h->SetSize(cs.x > 0 ? std::clamp((vs.x - std::fabs(offset.x)) / cs.x, 0.0f, 1.0f) : 1.0f);
        // Set silently, or the scrollbar's listener would call SetNormalizedPosition, move the
        // content and clear its velocity.
        h->SetValueWithoutNotify(horizontalNormalizedPosition());
    }
    if (Scrollbar* v = verticalScrollbar.get()) {
        v->SetSize(cs.y > 0 ? std::clamp((vs.y - std::fabs(offset.y)) / cs.y, 0.0f, 1.0f) : 1.0f);
        v->SetValueWithoutNotify(verticalNormalizedPosition());
    }
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2(0));
    if (dt > 0 && !dragging_ && (offset != Vector2(0) || velocity_ != Vector2(0))) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // The spring goes before the glide on a stretched axis, and takes over whatever speed
            // the glide had. The two axes are handled apart, so one can spring while the other
            // glides.
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = velocity_[axis];
                float smooth = elasticity;
                if (scrolling_) smooth *= 3;
                position[axis] =
                    SmoothDamp(position[axis], position[axis] + offset[axis], speed, smooth, dt);
                // Speeds below one unit per second are dropped so that the motion comes to rest.
                if (std::fabs(speed) < 1) speed = 0;
                velocity_[axis] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 falls to about 367 after half a second and 135 after a whole one.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_[axis]) < 1) velocity_[axis] = 0;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        // Smooths the drag speed that the glide starts with on release. At 60 frames a second each
        // new sample weighs about one sixth; the cap at 1 keeps a long frame from extrapolating.
        const Vector2 v = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ = glm::mix(velocity_, v, std::min(1.0f, dt * 10));
    }
    const Vector2 position = c->anchoredPosition();
    // Compared after all movement, so changes from drags, code or a resized layout are caught as
    // well as the glide.
    if (!hasPrev_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
        position != prevPosition_) {
        UpdateScrollbars(offset);
        onValueChanged.Invoke(normalizedPosition());
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        // This is the position read before the listeners ran. If one of them moves the content,
        // the next frame sees a difference and reports again.
        prevPosition_ = position;
        hasPrev_ = true;
    }
    scrolling_ = false;
}

ENGINE_REGISTER_COMPONENT(ScrollRect, Component) {
    type.Field("content", &ScrollRect::content);
    type.Field("viewport", &ScrollRect::viewport);
    type.Field("horizontal", &ScrollRect::horizontal);
    type.Field("vertical", &ScrollRect::vertical);
    type.Field("movementType", &ScrollRect::movementType);
    type.Field("elasticity", &ScrollRect::elasticity);
    type.Field("inertia", &ScrollRect::inertia);
    type.Field("decelerationRate", &ScrollRect::decelerationRate);
    type.Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
    type.Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar);
    type.Field("verticalScrollbar", &ScrollRect::verticalScrollbar);
    // No field holds these two: reading derives them from the current boxes, and writing moves the
    // content.
    type.Property("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition,
                  &ScrollRect::SetHorizontalNormalizedPosition);
    type.Property("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
                  &ScrollRect::SetVerticalNormalizedPosition);
    type.Event("onValueChanged", &ScrollRect::onValueChanged);
}

}  // namespace engine
