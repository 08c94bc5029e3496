/*
 * Plays named clips on a game object by advancing their states each frame, blending their poses
 * and firing their events. OnEnable registers a callback that runs Advance, which samples each
 * enabled state into the shared pose buffer, applies it once and only then sends events. Clip
 * names from a scene file wait in pendingClip_ and pendingClips_ until ResolvePending finds them
 * in the AnimationLibrary; the methods that need a clip call it first, while FindState sees
 * resolved states only.
 */
#include "engine/anim/Animation.h"

#include <sstream>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"

namespace engine {

float AnimationState::normalizedTime() const {
    const float len = length();
    return len > 0 ? time / len : 0;
}

// Sets the unwrapped time without clamping: 1.5 on a clip of 2 seconds stores 3. A clip of length
// 0 stays at 0.
void AnimationState::SetNormalizedTime(float t) { time = t * length(); }

// --- clips ---------------------------------------------------------------------------------

Animation::Animation() = default;

// Each state is cloned, with its current time and enabled flag, so the copy plays independently
// while sharing the clips themselves. The pose buffer is not copied and starts fresh.
Animation::Animation(const Animation& other)
    : Component(other),
      playAutomatically(other.playAutomatically),
      wrapMode(other.wrapMode),
      clip_(other.clip_),
      pendingClip_(other.pendingClip_),
      pendingClips_(other.pendingClips_) {
    for (const auto& s : other.states_) states_.push_back(std::make_unique<AnimationState>(*s));
}

// Ends the per-frame callback, which would otherwise be handed a destroyed component.
Animation::~Animation() { detail::StopAnimating(*this); }

// The clip's own mode wins, then the component's, then Once, so the result is never Default.
// AddClip asks once; changing wrapMode later leaves existing states as they are.
WrapMode Animation::StateWrapMode(const AnimationClip& clip) const {
    if (clip.wrapMode != WrapMode::Default) return clip.wrapMode;
    return wrapMode != WrapMode::Default ? wrapMode : WrapMode::Once;
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (!clip) return;
    if (name.empty()) name = clip->name;
    auto state = std::make_unique<AnimationState>();
    state->name_ = name;
    state->clip_ = clip;
    state->sampler_ = ClipSampler(clip);
    state->wrapMode = StateWrapMode(*clip);
    for (auto& s : states_)
        if (s->name_ == name) {
            // The new state takes the old one's place, disabled and at time 0. The old state is
            // destroyed, so pointers to it from GetState must not be kept.
            s = std::move(state);
            return;
        }
    states_.push_back(std::move(state));
}

void Animation::RemoveClip(std::string_view name) {
    std::erase_if(states_, [&](const auto& s) { return s->name_ == name; });
}

AnimationState* Animation::FindState(std::string_view name) const {
    for (const auto& s : states_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

std::shared_ptr<const AnimationClip> Animation::GetClip(std::string_view name) {
    ResolvePending();
    AnimationState* s = FindState(name);
    return s ? s->clip_ : nullptr;
}

// The pointer survives the adding of other clips, since each state has its own allocation, but not
// the replacing or removing of this one.
AnimationState* Animation::GetState(std::string_view name) {
    ResolvePending();
    return FindState(name);
}

std::shared_ptr<const AnimationClip> Animation::clip() {
    ResolvePending();
    return clip_;
}

void Animation::SetClip(std::shared_ptr<const AnimationClip> clip) {
    // Drops a name still waiting from the scene file, which would otherwise replace this clip once
    // the library could supply it.
    pendingClip_.clear();
    clip_ = clip;
    if (clip && !FindState(clip->name)) AddClip(clip);
}

// --- playback ------------------------------------------------------------------------------

bool Animation::Play() {
    ResolvePending();
    if (!clip_) {
        Log::Warning("Animation on '" + name() + "' has no default clip to play");
        return false;
    }
    return Play(clip_->name);
}

bool Animation::Play(std::string_view clipName) {
    ResolvePending();
    AnimationState* state = FindState(clipName);
    if (!state) {
        Log::Warning("Animation on '" + name() + "' has no clip '" + std::string(clipName) + "'");
        return false;
    }
    // Other clips are rewound as well as stopped; the chosen one keeps its time, so it resumes
    // where it stood.
    for (auto& s : states_)
        if (s.get() != state && s->enabled) {
            s->enabled = false;
            s->time = 0;
        }
    // Only a stopped state gets the flag, so calling Play on a running clip does not fire the
    // event at its current time again.
    if (!state->enabled) {
        state->enabled = true;
        state->eventsFromStart_ = true;
    }
    state->weight = 1;
    return true;
}

// No pose is written, so the object stays as it was last posed.
void Animation::Stop() {
    for (auto& s : states_) {
        s->enabled = false;
        s->time = 0;
    }
}

void Animation::Stop(std::string_view clipName) {
    if (AnimationState* s = FindState(clipName)) {
        s->enabled = false;
        s->time = 0;
    }
}

void Animation::Rewind(std::string_view clipName) {
    if (AnimationState* s = FindState(clipName)) s->time = 0;
}

bool Animation::IsPlaying(std::string_view clipName) const {
    const AnimationState* s = FindState(clipName);
    return s && s->enabled;
}

bool Animation::isPlaying() const {
    for (const auto& s : states_)
        if (s->enabled) return true;
    return false;
}

// Time does not move and no events fire, which suits states whose time was set by hand.
void Animation::Sample() {
    ResolvePending();
    if (!gameObject()) return;
    for (auto& s : states_)
        if (s->enabled)
            s->sampler_.Sample(*gameObject(), WrapClipTime(s->time, s->length(), s->wrapMode),
                               s->weight, pose_);
    pose_.Apply();
}

void Animation::Rebind() {
    for (auto& s : states_) s->sampler_.Rebind();
}

void Animation::Advance(float deltaSeconds) {
    ResolvePending();
    // Copies what the events need, as a handler may add, remove or stop clips while they are being
    // sent.
    struct Span {
        std::shared_ptr<const AnimationClip> clip;
        float from, to;
        WrapMode mode;
        bool includeFrom;
    };
    // Few clips play at once; a small fixed array keeps the frame free of allocations.
    Span spans[8];
    int spanCount = 0;
    for (auto& s : states_) {
        if (!s->enabled) continue;
        const float from = s->time;
        const float len = s->length();
        // Time stays unwrapped so that the span shows a crossed loop end. With length 2, going
        // from 1.9 to 2.1 poses at 0.1 but passes 1.9 to 2.1 on to the events.
        s->time += deltaSeconds * s->speed;
        float at = WrapClipTime(s->time, len, s->wrapMode);
        // Only Once and Default can finish. ClampForever stays enabled on its last pose, and speed
        // 0 matches neither test below, so a pose held by hand is never ended.
        bool finished = false;
        if (s->wrapMode == WrapMode::Once || s->wrapMode == WrapMode::Default) {
            // The last pose is shown on the frame the clip ends, then it stops and rewinds.
            if (s->speed > 0 && s->time >= len) finished = true, at = len;
            else if (s->speed < 0 && s->time <= 0) finished = true, at = 0;
        }
        s->sampler_.Sample(*gameObject(), at, s->weight, pose_);
        // Room for eight clips with events per frame; more would still be posed, but send no
        // events.
        if (spanCount < 8 && s->clip_ && !s->clip_->events.empty())
            spans[spanCount++] = {s->clip_, from, finished ? at : s->time, s->wrapMode,
                                  s->eventsFromStart_};
        s->eventsFromStart_ = false;
        // Done before the events are sent, so a handler that plays this clip again is not undone
        // by the reset.
        if (finished) {
            s->enabled = false;
            s->time = 0;
        }
    }
    // Applied once after all samples, so that clips playing together are combined by weight.
    pose_.Apply();
    for (int i = 0; i < spanCount; ++i)
        FireClipEvents(spans[i].clip, *gameObject(), spans[i].from, spans[i].to, spans[i].mode,
                       spans[i].includeFrom);
}

// --- scene file ----------------------------------------------------------------------------

void Animation::ResolvePending() {
    // Advance comes through here every frame; with nothing waiting it costs two checks.
    if (pendingClip_.empty() && pendingClips_.empty()) return;
    // Names the library knows become states and leave the list; the rest stay and are tried again
    // on the next call. The list goes before the default clip, so SetClip finds a state already
    // made for a name in both.
    std::erase_if(pendingClips_, [&](const std::string& n) {
        auto clip = AnimationLibrary::FindClip(n);
        if (clip) AddClip(clip);
        return clip != nullptr;
    });
    if (!pendingClip_.empty())
        if (auto clip = AnimationLibrary::FindClip(pendingClip_)) {
            pendingClip_.clear();
            SetClip(clip);
        }
}

// Reports a name still waiting, so an unresolved reference is not lost when the property is read
// back.
std::string Animation::clipName() const {
    return !pendingClip_.empty() ? pendingClip_ : clip_ ? clip_->name : std::string();
}

void Animation::SetClipName(std::string name) {
    clip_.reset();
    pendingClip_ = std::move(name);
    ResolvePending();
}

std::string Animation::clipNames() const {
    std::string out;
    for (const auto& s : states_) out += (out.empty() ? "" : " ") + s->name_;
    for (const auto& n : pendingClips_) out += (out.empty() ? "" : " ") + n;
    return out;
}

// Splits at white space, so a clip name cannot contain a blank. Names are added to those already
// held; nothing is removed.
void Animation::SetClipNames(std::string names) {
    std::istringstream in(names);
    for (std::string n; in >> n;) pendingClips_.push_back(n);
    ResolvePending();
}

// --- life cycle ----------------------------------------------------------------------------

void Animation::Awake() {
    ResolvePending();
    // Names one missing clip, the default first. The names stay pending, so clips registered later
    // are still picked up.
    if (!pendingClip_.empty() || !pendingClips_.empty())
        Log::Warning("Animation on '" + name() + "': no clip named '" +
                     (pendingClip_.empty() ? pendingClips_.front() : pendingClip_) + "'");
}

void Animation::OnEnable() {
    detail::StartAnimating(
        *this, [](Component& c) { static_cast<Animation&>(c).Advance(Time::deltaTime()); });
    // Asking clip() first resolves the name and avoids the warning Play() gives when there is no
    // default clip.
    if (playAutomatically && clip()) Play();
}

void Animation::OnDisable() { detail::StopAnimating(*this); }

ENGINE_REGISTER_COMPONENT(Animation, Component) {
    type.Property("clip", &Animation::clipName, &Animation::SetClipName);
    type.Property("clips", &Animation::clipNames, &Animation::SetClipNames);
    type.Field("playAutomatically", &Animation::playAutomatically);
    // The casts choose between overloads: Play takes a clip name here, Stop takes none.
    type.Method("Play", static_cast<bool (Animation::*)(std::string_view)>(&Animation::Play));
    type.Method("Stop", static_cast<void (Animation::*)()>(&Animation::Stop));
    type.Method("Sample", &Animation::Sample);
}

}  // namespace engine
