// Animator: runs an AnimatorController on its object. Game code sets parameters
// (SetBool("IsOpen", true), SetTrigger) and reads where the machine stands
// (GetCurrentAnimatorStateInfo(0).IsName("Open")); the animation phase of each frame
// advances the states by Time::deltaTime × speed, takes transitions and writes the pose.
//
// During a crossfade the current state is still the source; it becomes the
// destination when the fade ends. Switching the object off and on again starts the
// machine afresh: default state, default parameter values.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipSampler.h"
#include "engine/core/Component.h"

namespace engine {

struct AnimatorStateInfo {
    std::string name;          // empty when there is no such state
    float normalizedTime = 0;  // integer part: loops done
    float length = 0;          // seconds of one pass
    float speed = 1;
    bool loop = false;

    bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

class Animator : public Component {
public:
    Animator();
    Animator(const Animator& other);
    ~Animator() override;

    const std::shared_ptr<const AnimatorController>& controller() const;
    // Sets the machine and starts it afresh.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    // The controller by name from the AnimationLibrary, found on first use (scene files).
    std::string controllerName() const;
    void SetControllerName(std::string name);

    // --- parameters (a missing name or a wrong type is logged and ignored) ----------------
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    // A trigger stays set until a transition uses it or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // --- states ---------------------------------------------------------------------------
    // Jumps to a state at once (no crossfade), at a normalized time.
    void Play(std::string_view stateName);
    void Play(std::string_view stateName, int layer, float normalizedTime);
    // Crossfades to a state over `durationSeconds`.
    void CrossFade(std::string_view stateName, float durationSeconds);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The destination of the running crossfade; empty info when none.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // Default state and default parameter values.
    void Rebind();

    float speed = 1;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // One frame of `deltaSeconds` (already scaled by speed): the animation phase calls it.
    void Advance(float deltaSeconds);

private:
    struct Playing {
        int state = -1;
        float time = 0;  // seconds played (not wrapped)
        bool justEntered = false;
    };
    bool Resolve();
    int Parameter(std::string_view name, AnimatorParameterType type, bool quiet = false) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimeReached(const AnimatorTransition& t, float before, float after) const;
    void StartTransition(int to, float duration);
    float StateLength(int state) const;
    AnimatorStateInfo Info(const Playing& p) const;
    void SampleState(const Playing& p, float weight);
    void FireEvents(const Playing& p, float from);

    std::shared_ptr<const AnimatorController> controller_;
    std::string pendingController_;
    std::vector<float> values_;          // one per controller parameter
    std::vector<ClipSampler> samplers_;  // one per controller state
    Playing current_;
    Playing next_;
    float transitionTime_ = 0;
    float transitionDuration_ = 0;
    bool restartOnEnable_ = false;
    PoseBuffer pose_;
};

}  // namespace engine
