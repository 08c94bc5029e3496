// The animation phase of the frame: every enabled Animation and Animator on an active
// object of the current scene advances by the frame's time after Update and the tasks,
// before LateUpdate (see Runtime.h), so LateUpdate and rendering see this frame's pose.
#pragma once

namespace engine {

class Component;

namespace detail {
using AdvanceFn = void (*)(Component& component);
// Components call these from OnEnable and OnDisable (and their destructor).
void StartAnimating(Component& component, AdvanceFn advance);
void StopAnimating(Component& component);
}  // namespace detail

}  // namespace engine
