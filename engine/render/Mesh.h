// Mesh: triangle geometry kept on the CPU (for bounds, ray casts and tools) and uploaded
// to the GPU lazily by the renderer, so logic and tests need no graphics device.
//
// A mesh has sub-meshes, each a list of triangle indices drawn with the renderer's
// material of the same index. Every change bumps version(); the renderer re-uploads and
// mesh colliders rebuild their hierarchy when it moves. Meshes are shared by pointer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Mesh {
public:
    explicit Mesh(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // --- vertex streams (all the same length as vertices, or empty) ---------------------
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector4>& tangents() const { return tangents_; }  // w: bitangent sign
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetTangents(std::vector<Vector4> t);
    void SetUVs(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> c);
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    // --- sub-meshes ---------------------------------------------------------------------
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void SetSubMeshCount(int count);
    // Triangle indices of one sub-mesh (three per triangle).
    const std::vector<std::uint32_t>& GetTriangles(int subMesh) const;
    // Replaces one sub-mesh's indices (growing the sub-mesh count when needed); throws
    // std::out_of_range for an index past the vertices.
    void SetTriangles(std::vector<std::uint32_t> indices, int subMesh = 0);
    // Total triangles over all sub-meshes.
    int triangleCount() const;
    // Sub-mesh of a triangle numbered across all sub-meshes in order; -1 when out of range.
    int SubMeshOfTriangle(int triangle) const;

    // --- derived data -------------------------------------------------------------------
    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Smooth normals: area-weighted, shared by vertices at the same index.
    void RecalculateNormals();
    // Tangents from positions, normals and uvs (for normal mapping).
    void RecalculateTangents();
    void Clear();

    std::uint64_t version() const { return version_; }

    // Renderer-owned GPU copy; the mesh only keeps it alive.
    std::shared_ptr<void> gpuData;
    std::uint64_t gpuVersion = 0;

private:
    void Changed() { ++version_; }

    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::vector<std::uint32_t>> subMeshes_;
    Bounds bounds_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
