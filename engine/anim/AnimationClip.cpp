/*
 * Holds the rules of a clip: how curves give values, how clip time wraps, which property a binding
 * means, and which events a stretch of playback passes. AddCurve and AddEvent keep keys and events
 * sorted by time, and Evaluate and FireBetween rely on that order without checking it. Poses use a
 * time folded into the clip by WrapClipTime, whereas FireClipEvents takes the unwrapped times
 * before and after a step, so it can tell when a cycle's end was crossed.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace engine {

// Values beyond the size of `value` are dropped.
Keyframe::Keyframe(float t, std::initializer_list<float> v) : time(t) {
    std::size_t i = 0;
    for (float f : v)
        if (i < value.size()) value[i++] = f;
}

// --- evaluation --------------------------------------------------------------------------

namespace {

// Slope at key i from its neighbours; flat at both ends so a clip eases in and out.
float AutoTangent(const std::vector<Keyframe>& keys, std::size_t i, int channel) {
    if (i == 0 || i + 1 >= keys.size()) return 0;
    // The slope runs from the key before to the key after, in units per second: values 0 and 10 at
    // times 0 and 2 give 5 at the key between. Neighbours at the same time give 0 instead of a
    // division by zero.
    const float dt = keys[i + 1].time - keys[i - 1].time;
    return dt > 0 ? (keys[i + 1].value[channel] - keys[i - 1].value[channel]) / dt : 0;
}

}  // namespace

// Writes all four floats whatever the channel count, with zeros for unused channels and for a
// curve without keys.
void AnimationCurve::Evaluate(float time, float out[4]) const {
    for (int c = 0; c < 4; ++c) out[c] = 0;
    if (keys.empty()) return;
    // Times outside the keys hold the nearest end value. These early returns also guarantee the
    // search below a key on either side.
    if (time <= keys.front().time || keys.size() == 1) {
        for (int c = 0; c < channelCount; ++c) out[c] = keys.front().value[c];
        return;
    }
    if (time >= keys.back().time) {
        for (int c = 0; c < channelCount; ++c) out[c] = keys.back().value[c];
        return;
    }
    // Finds the first key later than `time`. Where two keys share a time, the second becomes `a`,
    // so the curve jumps to its value at exactly that moment.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const std::size_t i1 = static_cast<std::size_t>(next - keys.begin());
    const std::size_t i0 = i1 - 1;
    const Keyframe& a = keys[i0];
    const Keyframe& b = keys[i1];
    const float span = b.time - a.time;
    // Position between the keys from 0 to 1: keys at 1 and 3 with time 1.5 give 0.25.
    const float u = span > 0 ? (time - a.time) / span : 1;
    for (int c = 0; c < channelCount; ++c) {
        switch (interpolation) {
            case Interpolation::Step: out[c] = a.value[c]; break;
            case Interpolation::Linear: out[c] = a.value[c] + (b.value[c] - a.value[c]) * u; break;
            case Interpolation::Smooth: {
                // Cubic Hermite blend. The slopes are per second while u runs from 0 to 1, so each
                // is multiplied by the span. With just two keys, 0 and 10, both slopes are 0 and u
                // = 0.25 gives 1.5625, a slow start compared with the linear 2.5.
                const float u2 = u * u, u3 = u2 * u;
                const float m0 = AutoTangent(keys, i0, c) * span;
                const float m1 = AutoTangent(keys, i1, c) * span;
                out[c] = (2 * u3 - 3 * u2 + 1) * a.value[c] + (u3 - 2 * u2 + u) * m0 +
                         (-2 * u3 + 3 * u2) * b.value[c] + (u3 - u2) * m1;
                break;
            }
        }
    }
}

float AnimationCurve::Evaluate(float time) const {
    // Needs room for four floats even though one is returned, because the other overload clears
    // them all.
    float out[4];
    Evaluate(time, out);
    return out[0];
}

AnimationCurve AnimationCurve::Easing(std::vector<Keyframe> keys, Interpolation interpolation) {
    AnimationCurve curve;
    // A stable sort keeps keys of equal time in the order given, which decides the value on each
    // side of a jump.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    curve.keys = std::move(keys);
    curve.interpolation = interpolation;
    return curve;
}

float WrapClipTime(float time, float length, WrapMode mode) {
    // Also keeps fmod below from dividing by zero.
    if (length <= 0) return 0;
    switch (mode) {
        case WrapMode::Loop: {
            // fmod keeps the sign of `time`, so backward play needs the correction: -0.5 in a clip
            // of 2 becomes 1.5. Exactly 2 becomes 0, the first frame.
            const float t = std::fmod(time, length);
            return t < 0 ? t + length : t;
        }
        case WrapMode::PingPong: {
            // One period is there and back, twice the length. With length 2, time 3 gives 1 on the
            // way back, and -0.5 becomes 3.5 and then 0.5.
            float t = std::fmod(time, 2 * length);
            if (t < 0) t += 2 * length;
            return t > length ? 2 * length - t : t;
        }
        // Once, Default and ClampForever pose alike here; stopping at the end is left to the
        // player.
        default: return std::clamp(time, 0.0f, length);
    }
}

// --- targets -----------------------------------------------------------------------------

namespace {

// Both naming schemes share the indices, so "y" and "g" are each 1. Anything but one of these
// single letters gives -1.
int ChannelIndex(std::string_view suffix) {
    static constexpr std::string_view names[] = {"x", "y", "z", "w", "r", "g", "b", "a"};
    for (int i = 0; i < 8; ++i)
        if (suffix == names[i]) return i % 4;
    return -1;
}

// 0 marks a type that cannot be animated, and the caller turns it into an error.
int ChannelsOf(FieldType type) {
    switch (type) {
        case FieldType::Int:
        case FieldType::Float:
        case FieldType::Bool: return 1;
        case FieldType::Vector2: return 2;
        case FieldType::Vector3: return 3;
        case FieldType::Vector4: return 4;
        default: return 0;
    }
}

}  // namespace

// Turns text such as "localPosition.y" into a target, a first channel and a channel count, here
// offset 1 and count 1. Without a dot the whole property is animated from channel 0. Names that do
// not resolve throw std::invalid_argument.
void ResolveCurveTarget(const CurveBinding& binding, CurveTarget& target, int& channelOffset,
                        int& channelCount) {
    const std::string& property = binding.property;
    const std::size_t dot = property.find('.');
    const std::string_view base = std::string_view(property).substr(0, dot);
    // Always throws, and the code below depends on it: `type` and `field` are used right after
    // their null checks.
    const auto fail = [&](const std::string& why) {
        const std::string where =
            (binding.component.empty() ? "" : binding.component + ".") + property;
        throw std::invalid_argument("cannot animate '" + where + "': " + why);
    };

    int full = 0;
    if (binding.component.empty() || binding.component == "Transform") {
        if (base == "localPosition") target = CurveTarget::LocalPosition, full = 3;
        else if (base == "localEulerAngles") target = CurveTarget::LocalEulerAngles, full = 3;
        else if (base == "localScale") target = CurveTarget::LocalScale, full = 3;
        else if (base == "localRotation") target = CurveTarget::LocalRotation, full = 4;
        else if (base == "active" && binding.component.empty())
            target = CurveTarget::Active, full = 1;
        else fail("not a transform property");
    } else {
        const TypeInfo* type = Registry::Find(binding.component);
        if (!type) fail("no component type '" + binding.component + "'");
        const FieldInfo* field = type->FindField(base);
        if (!field) fail("no such field");
        full = ChannelsOf(field->type);
        if (full == 0) fail("not a number, vector or colour");
        target = CurveTarget::Field;
    }

    channelOffset = 0;
    channelCount = full;
    if (dot != std::string::npos) {
        const int channel = ChannelIndex(std::string_view(property).substr(dot + 1));
        // The index must fit the type, so ".z" on a Vector2 is refused, and a single number
        // accepts no suffix at all.
        if (channel < 0 || channel >= full || full == 1) fail("no such channel");
        // A quaternion means nothing one component at a time.
        if (target == CurveTarget::LocalRotation) fail("animate localRotation whole");
        channelOffset = channel;
        channelCount = 1;
    }
}

// --- clip ----------------------------------------------------------------------------------

AnimationClip::AnimationClip(std::string name_, float length_, WrapMode wrapMode_)
    : name(std::move(name_)), length(length_), wrapMode(wrapMode_) {}

AnimationCurve& AnimationClip::AddCurve(const CurveBinding& binding, std::vector<Keyframe> keys,
                                        Interpolation interpolation) {
    AnimationCurve curve;
    curve.binding = binding;
    // Binding and keys are checked before the clip is touched, so an exception leaves it
    // unchanged.
    ResolveCurveTarget(binding, curve.target, curve.channelOffset, curve.channelCount);
    if (keys.empty()) throw std::invalid_argument("curve '" + binding.property + "' has no keys");
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    // The active flag is on or off: blending it would flicker.
    curve.interpolation = curve.target == CurveTarget::Active ? Interpolation::Step : interpolation;
    curve.keys = std::move(keys);
    // The length only grows: a last key at 1.5 extends a clip of 1 second, one at 0.5 leaves it
    // alone.
    length = std::max(length, curve.keys.back().time);
    curves.push_back(std::move(curve));
    return curves.back();
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // Goes in after events of the same time, so these fire in the order they were added. The
    // length is not extended, and an event beyond it is not reached.
    const auto at = std::upper_bound(events.begin(), events.end(), event.time,
                                     [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(at, std::move(event));
}

// Ignores case and leaves `mode` untouched when it returns false. "clamp" is accepted for Once,
// which WrapModeName writes back as "once".
bool ParseWrapMode(std::string_view text, WrapMode& mode) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "default") mode = WrapMode::Default;
    else if (lower == "once" || lower == "clamp") mode = WrapMode::Once;
    else if (lower == "loop") mode = WrapMode::Loop;
    else if (lower == "pingpong") mode = WrapMode::PingPong;
    else if (lower == "clampforever") mode = WrapMode::ClampForever;
    else return false;
    return true;
}

const char* WrapModeName(WrapMode mode) {
    switch (mode) {
        case WrapMode::Default: return "default";
        case WrapMode::Once: return "once";
        case WrapMode::Loop: return "loop";
        case WrapMode::PingPong: return "pingpong";
        case WrapMode::ClampForever: return "clampforever";
    }
    return "default";
}

// --- events --------------------------------------------------------------------------------

namespace {

// Fires the events after `a` up to and including `b`. Leaving out the start means that joined
// spans send an event on their border once: 0.2 to 0.5 skips one at 0.2, which the span before has
// sent. includeStart is for a start no earlier span covered.
void FireBetween(const AnimationClip& clip, GameObject& root, float a, float b, bool includeStart) {
    // A handler may destroy the object.
    const Ref<GameObject> target(&root);
    const auto fire = [&](const AnimationEvent& e) {
        if (!target) return;
        const bool found = e.hasArgument
                               ? target->SendMessage(e.method, std::string_view(e.argument))
                               : target->SendMessage(e.method);
        if (!found)
            Log::Warning("Animation event '" + e.method + "' of clip '" + clip.name +
                         "' has no receiver on '" + target->name() + "'");
    };
    const auto& events = clip.events;
    if (a <= b) {
        for (const AnimationEvent& e : events)
            if ((e.time > a || (includeStart && e.time == a)) && e.time <= b) fire(e);
    } else {
        // Backwards, the events are walked in reverse so that they fire in the order playback
        // meets them.
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if ((it->time < a || (includeStart && it->time == a)) && it->time >= b) fire(*it);
    }
}

}  // namespace

// The clip is held by value: a handler may remove it from its player.
void FireClipEvents(std::shared_ptr<const AnimationClip> clip, GameObject& root, float from,
                    float to, WrapMode mode, bool includeFrom) {
    if (!clip || clip->events.empty()) return;
    const float length = clip->length;
    // A clip held still sends nothing, except on its first step after Play.
    if (from == to && !includeFrom) return;
    if (length <= 0 || (mode != WrapMode::Loop && mode != WrapMode::PingPong)) {
        // Clamping quiets a clip held past its end: with length 2, a step from 3 to 3.5 becomes 2
        // to 2.
        const float a = std::clamp(from, 0.0f, std::max(length, 0.0f));
        const float b = std::clamp(to, 0.0f, std::max(length, 0.0f));
        if (a != b || includeFrom) FireBetween(*clip, root, a, b, includeFrom);
        return;
    }
    // Walk the played span one cycle at a time; a long frame passes a few cycles at most.
    const bool forward = to >= from;
    float at = from;
    bool first = true;
    // Each pass handles the part of the span inside one cycle. Looping a clip of 2 from 1.5 to 2.5
    // fires 1.5 to 2, then 0 to 0.5. The limit of eight passes bounds the work of one very long
    // step.
    for (int guard = 0; guard < 8; ++guard) {
        // k is the cycle being played. On a border the direction decides: with length 2, time 4
        // belongs to cycle 2 going forward but to cycle 1 going backward.
        const float k = forward ? std::floor(at / length) : std::ceil(at / length) - 1;
        const float end = forward ? std::min(to, (k + 1) * length) : std::max(to, k * length);
        // Odd cycles of a ping-pong run from end to start, as in WrapClipTime: with length 2, time
        // 3 is local time 1. fabs makes negative cycles count the same way.
        const bool mirrored = mode == WrapMode::PingPong && std::fmod(std::fabs(k), 2.0f) == 1.0f;
        const auto local = [&](float t) {
            return mirrored ? length - (t - k * length) : t - k * length;
        };
        // A loop's wrap is one instant for the end and the start of the clip: the end
        // fired with the cycle before, the start fires with the new one.
        const float start = local(at);
        // PingPong is left out because its turning point is the same clip time on both sides,
        // already fired as the end of the cycle before.
        const bool atWrap = mode == WrapMode::Loop && (start == 0 || start == length);
        FireBetween(*clip, root, start, local(end), (first && includeFrom) || atWrap);
        first = false;
        // An exact comparison works, since min or max returns `to` itself in the last cycle.
        if (end == to) break;
        at = end;
    }
}

}  // namespace engine
