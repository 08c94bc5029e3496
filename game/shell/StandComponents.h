// StandComponents: the game's components on the stand's camera, "ShoeStandScene/
// HolderCamera/SceneCamera", found by type name. The shell sits below the model,
// material and decoration code, so it reaches them by name through the registry; an
// absent component (or one a later build has not got) is skipped without error.
#pragma once

#include <string_view>

#include "engine/core/Registry.h"
#include "game/catalogue/ScenePaths.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace game {

inline constexpr std::string_view kSceneCameraPath = scene::kSceneCamera;

engine::GameObject* SceneCameraObject();
// The component of that registered type on the scene camera, or null.
engine::Component* StandComponent(std::string_view typeName);
// Calls a registered method on it; false when the component or the method is missing.
bool CallStandComponent(std::string_view typeName, std::string_view method,
                        const engine::Value& arg = {});
// Sets a registered field from text; false when the component or the field is missing.
bool SetStandField(std::string_view typeName, std::string_view field, std::string_view value);

}  // namespace game
