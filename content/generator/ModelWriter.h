// ModelWriter: writes the generated scene tree as a glTF binary.
//
// Node extras carry what glTF has no place for: {"layer": n, "active": bool,
// "components": [{"type": "MeshCollider", "enabled": "false"}, ...]}; each mesh
// primitive's material is named after its slot material.
#pragma once

#include <string>

#include "content/generator/ModelNode.h"

namespace content {

// Throws std::runtime_error naming the path when the file cannot be written.
void WriteModel(const ModelNode& root, const std::string& path);

}  // namespace content
