// ModelLoader: glTF 2.0 model files (.glb, also .gltf) into scene objects.
//
// The scene description includes the shoe model with it; the content generator writes it
// with SaveModel (ModelWriter.h), and the two round-trip. Each node becomes a game object
// (name, children in order, translation / rotation / scale). A node's mesh becomes one
// Mesh with one sub-mesh per primitive (positions, normals, tangents, uv0, colours), a
// MeshFilter and a MeshRenderer with one material per sub-mesh, named as the glTF
// material and shared by every sub-mesh that uses it.
//
// Node extras carry what glTF has no place for:
//   {"layer": 11, "tag": "Shoe", "active": false, "meshRenderer": false,
//    "components": [{"component": "MeshCollider", "fields": {"enabled": false}},
//                   {"component": "BoxCollider",
//                    "fields": {"center": [0, 0, 0], "size": [1, 1, 1]}}]}
// (Older files write {"type": "MeshCollider", "enabled": false}: the type beside the
// fields, where a field named "type" cannot go; they still load.) A component entry sets up the
// first component of its registered type on the object that no earlier entry took (so it can
// configure the loader's own MeshRenderer), adding one when there is none; its fields are
// registered fields (numbers, bools, texts, arrays for vectors, or text in the scene format). An
// object field takes a path that starts at a root node's name ("Shoe/Heel") or, with a leading "/",
// a scene path. "meshRenderer": false leaves a mesh node without a renderer (an invisible
// collider). Mesh extras {"emptySubMeshes": [{"index": 1, "material": 0}]} keep empty sub-meshes,
// which glTF cannot hold, in their places. Material extras hold the material's properties:
// {"colors": {"_Color1": [r, g, b, a]}, "floats": {..}, "vectors": {..},
//  "textures": {"_Diffuse": {"scale": [u, v], "offset": [u, v]}}, "transparent": true,
//  "renderQueue": 3000}; a baseColorFactor other than white also sets "_Color" (turned from
// glTF's linear to our sRGB). A mesh with texture coordinates and no tangents gets the
// tangents its uvs give (Mesh::RecalculateTangents), as the writer leaves those out.
//
// Axes: glTF is right-handed and we are left-handed, so z is mirrored throughout:
//   positions, normals, tangents  (x, y, z)       -> (x, y, -z)
//   rotations                     (x, y, z, w)    -> (-x, -y, z, w), the mirrored turn
//   triangles                     (a, b, c)       -> (a, c, b), the mirror reverses winding
//   texture coordinates           (u, v)          -> (u, 1 - v), glTF's v runs down the image
//   tangent bitangent sign w      unchanged (the mirror and the v flip each reverse it)
// Scales stay. The writer applies the same mapping, which is its own inverse.
//
// The whole tree is built inactive and switched on at the end, so components wake with
// their fields already set, and a file that fails leaves nothing in the scene.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class GameObject;
class Scene;
class Transform;

// Loads the file's default scene (else its first) under `parent`, in the parent's scene
// or, for a root, in `scene` (default: the current one). Returns the object of its one
// root node or, when there are several, a new object named after the file that holds
// them. Throws std::runtime_error naming the file and what is wrong with it. The JSON
// form (.gltf) loads too when its buffers are embedded.
GameObject* LoadModel(const std::string& glbPath, Transform* parent = nullptr,
                      Scene* scene = nullptr);
// Starts reading and parsing the file on a worker thread (Workers.h), so that the next
// LoadModel of the same path finds it parsed and builds at once. Scenes call it as soon as
// they know their model, before the frames that build them. A file written after the read
// began is read again; any error is told by that LoadModel, not here.
void PrefetchModel(const std::string& glbPath);
// The same from a file's bytes; `name` stands for the file in messages and names the
// holder of several root nodes.
GameObject* LoadModelFromMemory(const std::uint8_t* bytes, std::size_t size,
                                const std::string& name, Transform* parent = nullptr,
                                Scene* scene = nullptr);

}  // namespace engine
