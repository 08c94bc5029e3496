// AnimationClip: keyed curves over time that pose an object and its children.
//
// A curve animates one property of the object or of a descendant at a relative path:
// its local position, rotation (Euler angles or quaternion) or scale, its active flag,
// or any float, vector or colour field a component type registered with the Registry
// (CanvasGroup "alpha", Image "color"), so this module needs to know no component.
// One channel of a vector may be animated alone ("localPosition.y", "color.a").
// Clips are shared between the components that play them (shared_ptr<const>).
#pragma once

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

enum class WrapMode {
    Default,       // the clip's own mode (on a clip: Once)
    Once,          // stops at the end and rewinds
    Loop,          // starts again from the beginning
    PingPong,      // runs back and forth
    ClampForever,  // keeps playing, holding the last frame
};

enum class Interpolation {
    Linear,
    Step,    // holds each key's value until the next key
    Smooth,  // cubic through the keys, flat at the first and the last
};

struct Keyframe {
    float time = 0;
    std::array<float, 4> value{};

    Keyframe() = default;
    Keyframe(float t, float v) : time(t), value{v, 0, 0, 0} {}
    Keyframe(float t, std::initializer_list<float> v);
};

// What a curve drives.
enum class CurveTarget {
    LocalPosition,
    LocalRotation,
    LocalEulerAngles,
    LocalScale,
    Active,
    Field
};

// Where a curve points: a descendant path ("" = the animated object itself), a
// registered component type ("" for the transform and the active flag) and a property,
// optionally with one channel (".x" .. ".w", ".r" .. ".a").
struct CurveBinding {
    std::string path;
    std::string component;
    std::string property;
};

struct AnimationCurve {
    CurveBinding binding;
    CurveTarget target = CurveTarget::Field;
    int channelOffset = 0;  // first animated channel of the property
    int channelCount = 1;   // values per key
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys;  // by increasing time

    // The curve's values at `time` (clamped to the first and last key).
    void Evaluate(float time, float out[4]) const;
    // The first channel alone: for curves used as easing by game code.
    float Evaluate(float time) const;

    // A one-channel curve that drives nothing, for easing.
    static AnimationCurve Easing(std::vector<Keyframe> keys,
                                 Interpolation interpolation = Interpolation::Smooth);
};

// A registered method called on the animated object when playback passes `time`.
struct AnimationEvent {
    float time = 0;
    std::string method;
    std::string argument;
    bool hasArgument = false;
};

class AnimationClip {
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string name, float length = 0, WrapMode wrapMode = WrapMode::Once);

    // Adds a curve and grows the length to its last key. Throws std::invalid_argument
    // when the property cannot be animated or the keys do not fit it.
    AnimationCurve& AddCurve(const CurveBinding& binding, std::vector<Keyframe> keys,
                             Interpolation interpolation = Interpolation::Linear);
    void AddEvent(AnimationEvent event);

    std::string name;
    float length = 0;  // seconds
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;  // by increasing time
};

// Works out what `binding` drives and how many values each key needs. Throws
// std::invalid_argument naming the property when it cannot be animated.
void ResolveCurveTarget(const CurveBinding& binding, CurveTarget& target, int& channelOffset,
                        int& channelCount);

// Where a clip playing for `time` seconds stands under `mode`, in 0..length.
float WrapClipTime(float time, float length, WrapMode mode);

// "default", "once" (also "clamp"), "loop", "pingpong", "clampforever"; case-insensitive.
bool ParseWrapMode(std::string_view text, WrapMode& mode);
const char* WrapModeName(WrapMode mode);

// Calls the events of `clip` passed while playback went from `from` to `to` (seconds of
// play, not wrapped) on `root`. `includeFrom`: an event exactly at `from` fires too.
void FireClipEvents(std::shared_ptr<const AnimationClip> clip, GameObject& root, float from,
                    float to, WrapMode mode, bool includeFrom);

}  // namespace engine
