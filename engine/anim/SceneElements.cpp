// Teaches the scene loader <clip> and <controller>: both go to the AnimationLibrary.
// Clips first, over every file of the scene, so a controller may name a clip from
// anywhere in it.
#include <memory>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationXml.h"
#include "engine/scene/SceneAssets.h"

namespace engine {

namespace {

[[maybe_unused]] const bool registered = [] {
    SceneAssets::RegisterHandler(
        "clip",
        [](const pugi::xml_node& node, SceneAssets&, const SceneSource&) {
            AnimationLibrary::AddClip(std::make_shared<AnimationClip>(ParseClip(node)));
        },
        0);
    SceneAssets::RegisterHandler(
        "controller",
        [](const pugi::xml_node& node, SceneAssets&, const SceneSource&) {
            AnimationLibrary::AddController(
                std::make_shared<AnimatorController>(ParseController(node)));
        },
        1);
    return true;
}();

}  // namespace

}  // namespace engine
