/*
 * Turns clip curves into property values in two steps. A ClipSampler resolves each curve to an
 * object once, then evaluates the curves at a given time and adds the results to a PoseBuffer,
 * which gathers weighted sums per property. Apply then mixes those sums with the values the
 * objects hold and writes each property once. The pose keeps raw pointers, so Apply has to run
 * while the sampled objects still exist.
 */
#include "engine/anim/ClipSampler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace engine {

// --- pose ----------------------------------------------------------------------------------

namespace {

// Fetches the value that Apply blends onto. `kind` alone decides the cast, so it must agree with
// the pointer stored by Bind: a GameObject for Active, a Component for Field, a Transform for the
// rest.
int ReadCurrent(Object* target, CurveTarget kind, const FieldInfo* field, float out[4]) {
    switch (kind) {
        case CurveTarget::LocalPosition:
        case CurveTarget::LocalEulerAngles:
        case CurveTarget::LocalScale: {
            auto* t = static_cast<Transform*>(target);
            const Vector3 v = kind == CurveTarget::LocalPosition      ? t->localPosition()
                              : kind == CurveTarget::LocalEulerAngles ? t->localEulerAngles()
                                                                      : t->localScale();
            for (int c = 0; c < 3; ++c) out[c] = v[c];
            return 3;
        }
        case CurveTarget::LocalRotation: {
            const Quaternion& q = static_cast<Transform*>(target)->localRotation();
            out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
            return 4;
        }
        case CurveTarget::Active:
            out[0] = static_cast<GameObject*>(target)->activeSelf() ? 1.0f : 0.0f;
            return 1;
        case CurveTarget::Field: return field->GetFloats(*static_cast<Component*>(target), out);
    }
    return 0;
}

// Transform and GameObject setters are called only when the value differs, so a pose that holds
// still sets nothing on them; fields are set every time.
void Write(Object* target, CurveTarget kind, const FieldInfo* field, const float v[4]) {
    switch (kind) {
        case CurveTarget::LocalPosition: {
            auto* t = static_cast<Transform*>(target);
            const Vector3 p(v[0], v[1], v[2]);
            if (p != t->localPosition()) t->SetLocalPosition(p);
            break;
        }
        case CurveTarget::LocalEulerAngles: {
            auto* t = static_cast<Transform*>(target);
            // Compared as a rotation, because different Euler triples can describe the same turn.
            const Quaternion q = EulerToQuaternion(Vector3(v[0], v[1], v[2]));
            if (q != t->localRotation()) t->SetLocalRotation(q);
            break;
        }
        case CurveTarget::LocalScale: {
            auto* t = static_cast<Transform*>(target);
            const Vector3 s(v[0], v[1], v[2]);
            if (s != t->localScale()) t->SetLocalScale(s);
            break;
        }
        case CurveTarget::LocalRotation: {
            auto* t = static_cast<Transform*>(target);
            // The constructor takes w first, while the channels are stored as x, y, z, w.
            Quaternion q(v[3], v[0], v[1], v[2]);
            const float len = glm::length(q);
            // A weighted sum of unit quaternions is generally shorter than 1, so it is normalized;
            // a zero sum becomes the identity instead of a division by zero.
            q = len > 0 ? q / len : Quaternion(1, 0, 0, 0);
            if (q != t->localRotation()) t->SetLocalRotation(q);
            break;
        }
        case CurveTarget::Active: {
            auto* go = static_cast<GameObject*>(target);
            // An on/off value cannot be blended, so the mix is cut at one half: 0.5 itself counts
            // as inactive.
            const bool active = v[0] > 0.5f;
            if (go->activeSelf() != active) go->SetActive(active);
            break;
        }
        case CurveTarget::Field: field->SetFloats(*static_cast<Component*>(target), v); break;
    }
}

}  // namespace

void PoseBuffer::Add(Object* target, CurveTarget kind, const FieldInfo* field, int offset,
                     int count, const float values[4], float weight) {
    if (weight <= 0) return;
    Entry* entry = nullptr;
    // Samples meet in one entry when target, kind and field all match. That is how two clips in a
    // crossfade, or separate curves for x and y of one position, end up in a single write.
    for (Entry& e : entries_)
        if (e.target == target && e.kind == kind && e.field == field) {
            entry = &e;
            break;
        }
    if (!entry) {
        entries_.push_back({target, kind, field, {0, 0, 0, 0}, {0, 0, 0, 0}});
        entry = &entries_.back();
    }
    float sign = 1;
    if (kind == CurveTarget::LocalRotation && entry->weight[3] > 0) {
        // q and -q are the same turn: add along the first sample's hemisphere.
        float dot = 0;
        for (int c = 0; c < 4; ++c) dot += entry->sum[c] * values[c];
        if (dot < 0) sign = -1;
    }
    for (int c = 0; c < count; ++c) {
        // Weight is kept per channel, so a curve with offset 1 and count 1 touches only y, and x
        // and z stay at weight 0.
        entry->sum[offset + c] += sign * values[c] * weight;
        entry->weight[offset + c] += weight;
    }
}

void PoseBuffer::Apply() {
    for (const Entry& e : entries_) {
        float v[4] = {0, 0, 0, 0};
        ReadCurrent(e.target, e.kind, e.field, v);
        // The current rotation fills the remaining weight here, so it too must lie in the
        // hemisphere of the sum; otherwise the two would partly cancel out.
        if (e.kind == CurveTarget::LocalRotation && e.weight[3] < 1) {
            float dot = 0;
            for (int c = 0; c < 4; ++c) dot += e.sum[c] * v[c];
            if (dot < 0)
                for (float& f : v) f = -f;
        }
        for (int c = 0; c < 4; ++c) {
            const float w = e.weight[c];
            // No sample reached this channel, so it keeps the value just read from the object.
            if (w <= 0) continue;
            // With weight 0.25, sample 8 and current value 4, the result is 4 × 0.75 + 2 = 5. With
            // samples 2 and 4 at weight 1 each, it is 6 / 2 = 3 and the current value plays no
            // part.
            v[c] = w >= 1 ? e.sum[c] / w : v[c] * (1 - w) + e.sum[c];
        }
        Write(e.target, e.kind, e.field, v);
    }
    entries_.clear();
}

// --- sampler ---------------------------------------------------------------------------------

// The bindings' room is taken when the sampler is made, not at its first sample: a state
// first entered mid-game (a panel's first opening) must not allocate in the frame.
ClipSampler::ClipSampler(std::shared_ptr<const AnimationClip> clip) : clip_(std::move(clip)) {
    bindings_.reserve(clip_ ? clip_->curves.size() : 0);
}

// Only the clip is taken over. The other sampler's bindings point at objects under its own root,
// so the copy starts unbound, with its own room reserved.
ClipSampler::ClipSampler(const ClipSampler& other) : ClipSampler(other.clip_) {}

ClipSampler& ClipSampler::operator=(const ClipSampler& other) {
    clip_ = other.clip_;
    bindings_.clear();
    bindings_.reserve(clip_ ? clip_->curves.size() : 0);
    bound_ = false;
    return *this;
}

void ClipSampler::Bind(GameObject& root) {
    // Set before the lookups, so missing targets are logged once per binding and not at every
    // sample.
    bound_ = true;
    // One slot per curve, in the same order. A curve whose target is missing keeps an empty slot,
    // so index i means the same curve in both lists.
    bindings_.assign(clip_ ? clip_->curves.size() : 0, Binding{});
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        const AnimationCurve& curve = clip_->curves[i];
        const CurveBinding& b = curve.binding;
        Transform* at = root.transform()->Find(b.path);
        const auto missing = [&](const std::string& what) {
            Log::Warning("Animation on '" + root.name() + "': clip '" + clip_->name +
                         "' animates " + what + ", which is missing");
        };
        if (!at) {
            missing("'" + b.path + "'");
            continue;
        }
        switch (curve.target) {
            case CurveTarget::Active: bindings_[i].target = Ref<Object>(at->gameObject()); break;
            case CurveTarget::Field: {
                Component* c = at->gameObject()->GetComponent(b.component);
                const TypeInfo* type = c ? Registry::Of(*c) : nullptr;
                // Only the part before the first dot names the field: "color.r" looks up "color".
                // Without a dot, find returns npos and substr yields the whole name.
                const FieldInfo* field =
                    type ? type->FindField(b.property.substr(0, b.property.find('.'))) : nullptr;
                if (!field) {
                    missing(b.component + "." + b.property + " on '" + at->gameObject()->name() +
                            "'");
                    continue;
                }
                bindings_[i].target = Ref<Object>(c);
                bindings_[i].field = field;
                break;
            }
            // The remaining kinds are all properties of the Transform itself.
            default: bindings_[i].target = Ref<Object>(at); break;
        }
    }
}

void ClipSampler::Sample(GameObject& root, float time, float weight, PoseBuffer& pose) {
    if (!clip_) return;
    // `root` matters only while unbound; later samples go to the objects found then, until Rebind
    // is called.
    if (!bound_) Bind(root);
    float values[4];
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        Object* target = bindings_[i].target.get();
        // Skips the curves for which Bind found no target.
        if (!target) continue;
        const AnimationCurve& curve = clip_->curves[i];
        curve.Evaluate(time, values);
        pose.Add(target, curve.target, bindings_[i].field, curve.channelOffset, curve.channelCount,
                 values, weight);
    }
}

}  // namespace engine
