// ModelWriter: a tree of scene objects into a glTF 2.0 binary model file (.glb).
//
// The content generator writes the shoe model with it; LoadModel (ModelLoader.h) reads
// the file back into the same tree: names, child order, placement, meshes with their
// sub-meshes, materials with their names and properties, layers, tags, active flags and
// every registered component with its registered fields, in the node extras described in
// ModelLoader.h and with the same mapping of axes. Textures themselves are not written
// (materials keep their scale and offset); object fields are written as paths and must
// point into the tree or carry a scene path.
//
// For outside tools as well: each material also as glTF metallic-roughness ("_Metallic",
// 1 - "_Shininess", else 0.5) with "_Color" as a linear baseColorFactor, and tangents
// left out where they are the ones the uvs give (the loader makes those again).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// Extras a caller adds to a node for outside readers, each an object of texts under its
// key ({"variant": {"height": "HighHeels"}}); the loader passes over keys it does not know.
using NodeExtras =
    std::function<std::map<std::string, std::map<std::string, std::string>>(const GameObject&)>;

// Writes the file through a temporary one in the same folder, so a failed write leaves
// the old file whole. Throws std::runtime_error naming the file when it cannot.
void SaveModel(const GameObject& root, const std::string& glbPath, const NodeExtras& extras = {});
std::vector<std::uint8_t> SaveModelToMemory(const GameObject& root, const NodeExtras& extras = {});

}  // namespace engine
