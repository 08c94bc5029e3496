/*
 * Runs an animator controller's state machine on one object. Once per frame, while enabled, the
 * animation system calls Advance, which moves the playing times, may start a transition, blends
 * one or two states into pose_, applies it and then fires clip events. Indices tie the data
 * together: samplers_ runs parallel to the controller's states and values_ to its parameters.
 * current_ is the playing state, and next_ has a state of 0 or more only during a crossfade. A
 * controller may be given by name and is resolved lazily, so the entry points call Resolve first.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

bool Loops(const AnimationClip* clip) {
    return clip && (clip->wrapMode == WrapMode::Loop || clip->wrapMode == WrapMode::PingPong);
}

// States that do not loop hold their last frame.
WrapMode StateWrap(const AnimationClip* clip) {
    return Loops(clip) ? clip->wrapMode : WrapMode::ClampForever;
}

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

}  // namespace

Animator::Animator() = default;
Animator::Animator(const Animator& other) = default;
// The animation system lists components by plain pointer, so the entry must go before the object
// does. Stopping one that is not listed does nothing.
Animator::~Animator() { detail::StopAnimating(*this); }

// --- controller ----------------------------------------------------------------------------

const std::shared_ptr<const AnimatorController>& Animator::controller() const {
    // Reading can have effects: if a pending name has become available, this installs the
    // controller and rebinds.
    const_cast<Animator*>(this)->Resolve();
    return controller_;
}

// Builds one sampler per state, including states without a clip, so that a state index also
// selects its sampler. Rebind comes last because it works on the new controller and samplers.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    pendingController_.clear();
    controller_ = std::move(controller);
    samplers_.clear();
    if (controller_)
        for (const AnimatorState& s : controller_->states) samplers_.emplace_back(s.clip);
    Rebind();
}

// An unresolved name is reported as it was set, so reading the property back does not lose it.
std::string Animator::controllerName() const {
    return !pendingController_.empty() ? pendingController_
           : controller_               ? controller_->name
                                       : std::string();
}

void Animator::SetControllerName(std::string name) {
    // Drops the old controller first. SetController also clears the pending name, so the new one
    // can only be stored afterwards.
    SetController(nullptr);
    pendingController_ = std::move(name);
    Resolve();
}

// Retries the library on each call until the pending name is found, so a controller loaded later
// is still picked up. Success clears the name through SetController.
bool Animator::Resolve() {
    if (!controller_ && !pendingController_.empty())
        if (auto found = AnimationLibrary::FindController(pendingController_)) SetController(found);
    return controller_ != nullptr;
}

// Returns to the start: parameters at their defaults, default state at time 0, no crossfade.
// Without a controller or states, current_ stays unset and Advance does nothing.
void Animator::Rebind() {
    values_.clear();
    current_ = {};
    next_ = {};
    transitionTime_ = transitionDuration_ = 0;
    for (ClipSampler& s : samplers_) s.Rebind();
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters) values_.push_back(p.defaultValue);
    if (!controller_->states.empty()) {
        const int count = static_cast<int>(controller_->states.size());
        // Clamping keeps the index valid: with 3 states, -1 becomes 0 and 7 becomes 2. The final
        // true marks the state as just entered, so events exactly at its start fire.
        current_ = {std::clamp(controller_->defaultState, 0, count - 1), 0, true};
    }
}

// --- parameters ----------------------------------------------------------------------------

int Animator::Parameter(std::string_view name, AnimatorParameterType type, bool quiet) const {
    if (!const_cast<Animator*>(this)->Resolve()) {
        if (!quiet) Log::Warning("Animator on '" + this->name() + "' has no controller");
        return -1;
    }
    const int index = controller_->FindParameter(name);
    if (index < 0) {
        if (!quiet)
            Log::Warning("Animator on '" + this->name() + "': no parameter '" + std::string(name) +
                         "'");
        return -1;
    }
    const AnimatorParameterType actual = controller_->parameters[index].type;
    if (actual != type) {
        if (!quiet)
            Log::Warning("Animator on '" + this->name() + "': parameter '" + std::string(name) +
                         "' is a " + TypeName(actual) + ", not a " + TypeName(type));
        return -1;
    }
    return index;
}

void Animator::SetBool(std::string_view name, bool value) {
    const int i = Parameter(name, AnimatorParameterType::Bool);
    if (i >= 0) values_[i] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Bool);
    return i >= 0 && values_[i] != 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    const int i = Parameter(name, AnimatorParameterType::Float);
    if (i >= 0) values_[i] = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Float);
    return i >= 0 ? values_[i] : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    const int i = Parameter(name, AnimatorParameterType::Int);
    // All parameters are stored as floats, so integers are exact only up to 16777216 in magnitude;
    // 16777217 would read back as 16777216.
    if (i >= 0) values_[i] = static_cast<float>(value);
}

int Animator::GetInteger(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Int);
    return i >= 0 ? static_cast<int>(std::lround(values_[i])) : 0;
}

// The trigger stays set until a transition that tests it is taken, or until ResetTrigger or Rebind
// clears it. Set during a crossfade, it waits for the fade to end.
void Animator::SetTrigger(std::string_view name) {
    const int i = Parameter(name, AnimatorParameterType::Trigger);
    if (i >= 0) values_[i] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    const int i = Parameter(name, AnimatorParameterType::Trigger);
    if (i >= 0) values_[i] = 0;
}

// --- states ----------------------------------------------------------------------------------

float Animator::StateLength(int state) const {
    const AnimationClip* clip = controller_->states[state].clip.get();
    // An empty state counts as one second, so its normalized time still moves.
    return clip && clip->length > 0 ? clip->length : 1.0f;
}

AnimatorStateInfo Animator::Info(const Playing& p) const {
    AnimatorStateInfo info;
    if (!controller_ || p.state < 0) return info;
    const AnimatorState& s = controller_->states[p.state];
    info.name = s.name;
    info.length = StateLength(p.state);
    // Not wrapped: a looping clip of 0.5 seconds after 1.25 seconds of play gives 2.5, meaning
    // halfway through the third pass.
    info.normalizedTime = p.time / info.length;
    info.speed = s.speed * speed;
    info.loop = Loops(s.clip.get());
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer != 0 || !const_cast<Animator*>(this)->Resolve()) return {};
    return Info(current_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer != 0 || !const_cast<Animator*>(this)->Resolve()) return {};
    return Info(next_);
}

bool Animator::IsInTransition(int layer) const { return layer == 0 && next_.state >= 0; }

void Animator::Play(std::string_view stateName) { Play(stateName, 0, 0); }

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    const int state = layer == 0 && Resolve() ? controller_->FindState(stateName) : -1;
    if (state < 0) {
        Log::Warning("Animator on '" + name() + "': no state '" + std::string(stateName) + "'");
        return;
    }
    // `normalizedTime` is a fraction of the state's length: 0.5 in a 2-second state starts at 1
    // second. Any running crossfade is dropped.
    current_ = {state, normalizedTime * StateLength(state), true};
    next_ = {};
}

void Animator::CrossFade(std::string_view stateName, float durationSeconds) {
    const int state = Resolve() ? controller_->FindState(stateName) : -1;
    if (state < 0) {
        Log::Warning("Animator on '" + name() + "': no state '" + std::string(stateName) + "'");
        return;
    }
    StartTransition(state, durationSeconds);
}

void Animator::StartTransition(int to, float duration) {
    // A zero or negative duration cuts at once. This also keeps transitionDuration_ above zero
    // whenever next_ is set, which Advance relies on when it divides by it.
    if (duration <= 0) {
        current_ = {to, 0, true};
        next_ = {};
        return;
    }
    // current_ keeps playing as the source. If a crossfade was already running, its target is
    // replaced and the new fade starts from weight 0.
    next_ = {to, 0, true};
    transitionTime_ = 0;
    transitionDuration_ = duration;
}

// --- frame -----------------------------------------------------------------------------------

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const float v = values_[c.parameter];
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v != 0; break;
            case AnimatorConditionMode::IfNot: ok = v == 0; break;
            case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
            case AnimatorConditionMode::Less: ok = v < c.threshold; break;
            case AnimatorConditionMode::Equals:
                ok = std::lround(v) == std::lround(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                ok = std::lround(v) != std::lround(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// `before` and `after` are the source's unwrapped normalized times on either side of this frame's
// step.
bool Animator::ExitTimeReached(const AnimatorTransition& t, float before, float after) const {
    if (!t.hasExitTime) return true;
    // A looping source passes an exit time below 1 once per loop.
    if (Loops(controller_->states[current_.state].clip.get()) && t.exitTime < 1)
        return std::floor(after - t.exitTime) > std::floor(before - t.exitTime);
    return after >= t.exitTime;
}

void Animator::SampleState(const Playing& p, float weight) {
    const AnimationClip* clip = controller_->states[p.state].clip.get();
    if (!clip || weight <= 0) return;
    samplers_[p.state].Sample(*gameObject(), WrapClipTime(p.time, clip->length, StateWrap(clip)),
                              weight, pose_);
}

// `deltaSeconds` already includes the animator's own speed, so only the state's speed is applied
// here. The crossfade clock below ignores state speeds.
void Animator::Advance(float deltaSeconds) {
    if (!Resolve() || current_.state < 0) return;
    const auto& states = controller_->states;

    struct Span {
        std::shared_ptr<const AnimationClip> clip;
        float from, to;
        bool includeFrom;
    };
    // Two entries suffice: `advance` runs at most once for current_ and once for next_. Each span
    // holds its own share of the clip, independent of the controller.
    Span spans[2];
    int spanCount = 0;
    const auto advance = [&](Playing& p) {
        const float from = p.time;
        p.time += deltaSeconds * states[p.state].speed;
        const auto& clip = states[p.state].clip;
        if (clip && !clip->events.empty()) spans[spanCount++] = {clip, from, p.time, p.justEntered};
        p.justEntered = false;
        return from;
    };

    const float before = advance(current_) / StateLength(current_.state);
    // While a crossfade runs, no transition is considered, any-state ones included. When it ends,
    // the target becomes current_ with the time it has already played, so its motion does not
    // jump.
    if (next_.state >= 0) {
        advance(next_);
        transitionTime_ += deltaSeconds;
        if (transitionTime_ >= transitionDuration_) {
            current_ = next_;
            next_ = {};
        }
    } else {
        const float after = current_.time / StateLength(current_.state);
        const auto take = [&](bool fromAny) {
            for (const AnimatorTransition& t : controller_->transitions) {
                if ((t.from < 0) != fromAny) continue;
                // An any-state transition into the state already playing is skipped unless it
                // allows self-transitions; otherwise it could restart that state every frame.
                if (fromAny ? t.to == current_.state && !t.canTransitionToSelf
                            : t.from != current_.state)
                    continue;
                if (!ExitTimeReached(t, before, after) || !ConditionsHold(t)) continue;
                // Triggers are used up only here, once the transition is certain; a candidate that
                // fails its conditions or exit time leaves them set.
                for (const AnimatorCondition& c : t.conditions)
                    if (controller_->parameters[c.parameter].type == AnimatorParameterType::Trigger)
                        values_[c.parameter] = 0;
                StartTransition(t.to, t.duration);
                return true;
            }
            return false;
        };
        // Any-state transitions come first: they interrupt whatever runs.
        if (!take(true)) take(false);
    }

    // Weight of the incoming state: 0.125 seconds into a 0.25-second fade gives 0.5 for each. In
    // the frame a fade starts it is 0, so the target is not sampled yet.
    const float w =
        next_.state < 0 ? 0 : std::clamp(transitionTime_ / transitionDuration_, 0.0f, 1.0f);
    SampleState(current_, 1 - w);
    if (next_.state >= 0) SampleState(next_, w);
    pose_.Apply();

    // Events fire last because their methods may call back into this Animator, for example Play or
    // Rebind. The time ranges were recorded earlier, so such a call does not alter them.
    for (int i = 0; i < spanCount; ++i)
        FireClipEvents(spans[i].clip, *gameObject(), spans[i].from, spans[i].to,
                       StateWrap(spans[i].clip.get()), spans[i].includeFrom);
}

// --- life cycle ------------------------------------------------------------------------------

void Animator::Awake() {
    // Only a warning: the name stays pending and later calls try it again.
    if (!Resolve() && !pendingController_.empty())
        Log::Warning("Animator on '" + name() + "': no controller named '" + pendingController_ +
                     "'");
}

void Animator::OnEnable() {
    detail::StartAnimating(*this, [](Component& c) {
        auto& a = static_cast<Animator&>(c);
        a.Advance(Time::deltaTime() * a.speed);
    });
    // The first enable keeps whatever was set up before it. After a disable, the reset waits until
    // here, so the state can still be read while disabled, but parameters set or states played in
    // that time are discarded.
    if (restartOnEnable_) {
        restartOnEnable_ = false;
        Rebind();
    }
}

void Animator::OnDisable() {
    detail::StopAnimating(*this);
    restartOnEnable_ = true;
}

ENGINE_REGISTER_COMPONENT(Animator, Component) {
    type.Property("controller", &Animator::controllerName, &Animator::SetControllerName);
    type.Field("speed", &Animator::speed);
    type.Method("SetTrigger", &Animator::SetTrigger);
    type.Method("ResetTrigger", &Animator::ResetTrigger);
    // The cast picks the one-argument overload, since the name Play alone is ambiguous.
    type.Method("Play", static_cast<void (Animator::*)(std::string_view)>(&Animator::Play));
    type.Method("Rebind", &Animator::Rebind);
}

}  // namespace engine
