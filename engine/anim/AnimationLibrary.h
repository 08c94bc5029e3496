// AnimationLibrary: the clips and animator controllers of the loaded scenes, by name.
//
// The scene loader fills it from the scene description (LoadAnimations in
// AnimationXml.h); Animation and Animator components that name a clip or a
// controller in a scene file find it here when they first need it.
#pragma once

#include <memory>
#include <string_view>

namespace engine {

class AnimationClip;
class AnimatorController;

class AnimationLibrary {
public:
    // Adds or replaces by name.
    static void AddClip(std::shared_ptr<const AnimationClip> clip);
    static void AddController(std::shared_ptr<const AnimatorController> controller);
    // Null when there is none of that name.
    static std::shared_ptr<const AnimationClip> FindClip(std::string_view name);
    static std::shared_ptr<const AnimatorController> FindController(std::string_view name);
    static void Clear();
};

}  // namespace engine
