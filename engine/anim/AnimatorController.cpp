/*
 * Builds and checks the tables that an Animator runs. Names are resolved here to indices into
 * `states` and `parameters`, so transitions and conditions hold numbers, not strings. States and
 * parameters must therefore be added before whatever names them, and must keep their positions
 * afterwards. Bad input throws before anything is appended, so a failed call leaves the tables as
 * they were.
 */
#include "engine/anim/AnimatorController.h"

#include <stdexcept>

#include "engine/anim/AnimationClip.h"

namespace engine {

int AnimatorController::AddParameter(std::string paramName, AnimatorParameterType type,
                                     float defaultValue) {
    if (FindParameter(paramName) >= 0)
        throw std::invalid_argument("parameter '" + paramName + "' is declared twice");
    parameters.push_back({std::move(paramName), type, defaultValue});
    return static_cast<int>(parameters.size()) - 1;
}

int AnimatorController::AddState(std::string stateName, std::shared_ptr<const AnimationClip> clip,
                                 float speed) {
    if (FindState(stateName) >= 0)
        throw std::invalid_argument("state '" + stateName + "' is declared twice");
    states.push_back({std::move(stateName), std::move(clip), speed});
    return static_cast<int>(states.size()) - 1;
}

AnimatorTransition& AnimatorController::AddTransition(std::string_view from, std::string_view to,
                                                      float duration) {
    AnimatorTransition t;
    // "any" is reserved: a state of that name can be a destination but not a source, since `from`
    // then keeps its default of -1.
    if (!from.empty() && from != "any") {
        t.from = FindState(from);
        if (t.from < 0) throw std::invalid_argument("no state '" + std::string(from) + "'");
    }
    t.to = FindState(to);
    if (t.to < 0) throw std::invalid_argument("no state '" + std::string(to) + "'");
    // A negative duration is taken as 0, so -0.5 gives a transition without a crossfade.
    t.duration = duration < 0 ? 0 : duration;
    transitions.push_back(std::move(t));
    // The next push_back may move the vector's storage, so finish the AddCondition calls on this
    // reference before adding another transition.
    return transitions.back();
}

void AnimatorController::AddCondition(AnimatorTransition& transition, AnimatorConditionMode mode,
                                      std::string_view parameter, float threshold) {
    const int index = FindParameter(parameter);
    if (index < 0) throw std::invalid_argument("no parameter '" + std::string(parameter) + "'");
    const AnimatorParameterType type = parameters[index].type;
    const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    // If takes a bool or a trigger, IfNot only a bool, Equals and NotEqual only an int; Greater
    // and Less reach the last branch and take a float or an int. Equals on a float parameter, for
    // example, throws.
    const bool fits =
        mode == AnimatorConditionMode::If      ? flag
        : mode == AnimatorConditionMode::IfNot ? type == AnimatorParameterType::Bool
        : mode == AnimatorConditionMode::Equals || mode == AnimatorConditionMode::NotEqual
            ? type == AnimatorParameterType::Int
            : !flag;
    if (!fits)
        throw std::invalid_argument("parameter '" + std::string(parameter) +
                                    "' cannot be tested that way");
    transition.conditions.push_back({mode, index, threshold});
}

int AnimatorController::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view paramName) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == paramName) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
