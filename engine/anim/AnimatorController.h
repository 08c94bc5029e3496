// AnimatorController: the state machine an Animator runs, shared by every Animator that
// uses it (a panel controller serves all the screens).
//
// Parameters (float, int, bool, trigger) with defaults; named states, each playing a
// clip at a speed; transitions from a state (or from any state) to another when all
// their conditions hold (and, optionally, once the source reached an exit time),
// crossfading over a duration in seconds. Layer 0 only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationClip;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0;  // bools and triggers: non-zero is true
};

enum class AnimatorConditionMode {
    If,        // bool true, trigger set
    IfNot,     // bool false
    Greater,   // float or int above the threshold
    Less,      // float or int below the threshold
    Equals,    // int equal to the threshold
    NotEqual,  // int not equal to the threshold
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = -1;  // index into the controller's parameters
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    float duration = 0;  // crossfade, seconds
    bool hasExitTime = false;
    float exitTime = 1;                // normalized time of the source state
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be none: an empty state
    float speed = 1;
};

class AnimatorController {
public:
    AnimatorController() = default;
    explicit AnimatorController(std::string name) : name(std::move(name)) {}

    // Builders; they throw std::invalid_argument for names that do not exist or repeat.
    int AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0);
    int AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1);
    // `from` empty or "any": from any state. The reference lasts until the next call.
    AnimatorTransition& AddTransition(std::string_view from, std::string_view to,
                                      float duration = 0);
    void AddCondition(AnimatorTransition& transition, AnimatorConditionMode mode,
                      std::string_view parameter, float threshold = 0);

    int FindState(std::string_view name) const;      // -1 when none
    int FindParameter(std::string_view name) const;  // -1 when none

    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    // In order of priority, any-state transitions before the others.
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;
};

}  // namespace engine
