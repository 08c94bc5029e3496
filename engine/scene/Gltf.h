// tinygltf as the model loader and writer use it, and the mapping between glTF's axes and
// ours (see ModelLoader.h for the rule).
//
// No file system: the loader reads and writes files itself, so a model file cannot reach
// any file outside itself. No image codecs: textures come from resources, not from model
// files. Every includer sees the same options, as tinygltf's classes depend on them.
#pragma once

#define TINYGLTF_NO_FS
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include "engine/core/Math.h"

namespace engine::gltf {

// Each of these is its own inverse, so the writer uses them as they are.
inline Vector3 MirrorZ(Vector3 v) { return {v.x, v.y, -v.z}; }
inline Quaternion MirrorZ(const Quaternion& q) { return Quaternion(q.w, -q.x, -q.y, q.z); }
// The mirror and the flip of v each reverse the bitangent, so its sign w stays.
inline Vector4 MirrorTangent(const Vector4& t) { return {t.x, t.y, -t.z, t.w}; }
inline Vector2 FlipV(const Vector2& uv) { return {uv.x, 1.0f - uv.y}; }

}  // namespace engine::gltf
