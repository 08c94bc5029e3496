// LateMeshes: meshes of a model whose geometry is in a file of its own that may arrive
// after the model (the browser fetches a model's heights the first screens do not show
// later; app/web/split-model.mjs writes such models). The model holds one empty triangle
// for the mesh and names the file and the mesh there in the mesh's extras:
//   {"late": {"file": "shoe.MediumHeels.glb", "mesh": 3}}
// The loader hands such meshes here; each takes the file's geometry as soon as the file is
// there (at once when it already is), the same Mesh, so whatever draws or hits it carries on.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Mesh;
class Transform;

namespace LateMeshes {

// `mesh` of `object` is mesh `index` of `file`.
void Add(const std::filesystem::path& file, int index, std::shared_ptr<Mesh> mesh,
         GameObject* object);
// The files (resource paths under the assets folder) that meshes of objects at or below
// `root` still wait for.
std::vector<std::string> AwaitedUnder(const Transform& root);
// Gives the meshes whose files are there now their geometry.
void FillArrived();

}  // namespace LateMeshes

}  // namespace engine
