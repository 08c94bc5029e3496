// SceneObjects: the generated tree as engine scene objects, and the model file written
// from them with the engine's own writer, so the game loads exactly what was built.
//
// Each slot material becomes one shared engine material with a default colour of its
// own, so an unpainted model already shows each slot's area.
#pragma once

#include <map>
#include <string>

#include "content/generator/ModelNode.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

// The colour a slot material starts with; grey for any other name.
engine::Color DefaultSlotColor(const std::string& materialName);

// Builds the tree in the current scene under `parent`. Throws std::runtime_error for a
// component type or field the registry does not know.
engine::GameObject* CreateSceneObjects(const ModelNode& root, engine::Transform* parent = nullptr);

// Builds the tree in a scratch scene and writes it as a .glb (through a temporary file).
// A part object's variant for outside readers (content/README.md): its height, group and
// position node; nothing for other objects.
std::map<std::string, std::map<std::string, std::string>> VariantOf(const engine::GameObject& go);
void WriteModelFile(const ModelNode& root, const std::string& path);

}  // namespace content
