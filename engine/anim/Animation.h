// Animation: the legacy clip player. It holds clips by name, each with a playback state
// (time, speed, wrap mode, weight) that game code may also drive by hand: set the
// normalized time with speed 0 and the clip holds that pose while it plays.
//
// Users: the shoe parts ("ShoesPartShow"), the decorations, the material cards and the
// animation utilities of the shell. The animation phase of each frame advances the
// enabled states by Time::deltaTime and writes their pose.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipSampler.h"
#include "engine/core/Component.h"

namespace engine {

class AnimationState {
public:
    const std::string& name() const { return name_; }
    const std::shared_ptr<const AnimationClip>& clip() const { return clip_; }
    float length() const { return clip_ ? clip_->length : 0; }
    // time / length: 0 at the first frame, 1 at the last; past 1 while a loop repeats.
    float normalizedTime() const;
    void SetNormalizedTime(float t);

    float time = 0;   // seconds played (not wrapped)
    float speed = 1;  // negative plays backwards
    WrapMode wrapMode = WrapMode::Once;
    float weight = 1;
    bool enabled = false;  // playing

private:
    friend class Animation;
    std::string name_;
    std::shared_ptr<const AnimationClip> clip_;
    ClipSampler sampler_;
    bool eventsFromStart_ = false;  // an event at the very start time still fires
};

class Animation : public Component {
public:
    Animation();
    Animation(const Animation& other);
    ~Animation() override;

    // --- clips ----------------------------------------------------------------------------
    // Adds a clip under `name` (default: the clip's own name), replacing a clip of that name.
    void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
    void RemoveClip(std::string_view name);
    std::shared_ptr<const AnimationClip> GetClip(std::string_view name);
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    // The state of a clip by name; null when there is no such clip.
    AnimationState* GetState(std::string_view name);
    AnimationState* operator[](std::string_view name) { return GetState(name); }

    // The default clip, played by Play() and when playAutomatically; it is added too.
    std::shared_ptr<const AnimationClip> clip();
    void SetClip(std::shared_ptr<const AnimationClip> clip);

    // --- playback -------------------------------------------------------------------------
    // Plays the clip from where its state stands, stopping every other clip. False (and a
    // warning) when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    // Stops and rewinds every clip, or one.
    void Stop();
    void Stop(std::string_view name);
    void Rewind(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;
    // Writes the pose of the playing clips at their current times now.
    void Sample();
    // Rebinds every clip to the objects below (after renaming or moving children).
    void Rebind();

    bool playAutomatically = true;  // play the default clip when the object is enabled
    // Wrap mode given to states whose clip has none of its own.
    WrapMode wrapMode = WrapMode::Default;

    // --- scene file -------------------------------------------------------------------------
    // Clips by name from the AnimationLibrary, found on first use.
    std::string clipName() const;
    void SetClipName(std::string name);
    std::string clipNames() const;  // blank-separated
    void SetClipNames(std::string names);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // One frame of `deltaSeconds`: advance, pose, events (the animation phase calls it).
    void Advance(float deltaSeconds);

private:
    void ResolvePending();
    AnimationState* FindState(std::string_view name) const;
    WrapMode StateWrapMode(const AnimationClip& clip) const;

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::shared_ptr<const AnimationClip> clip_;
    std::string pendingClip_;
    std::vector<std::string> pendingClips_;
    PoseBuffer pose_;
};

}  // namespace engine
