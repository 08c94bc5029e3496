// Mesh: triangle geometry kept on the CPU (for bounds, ray casts and tools) and uploaded
// to the GPU lazily by the renderer, so logic and tests need no graphics device.
//
// A mesh has sub-meshes, each a list of triangle indices drawn with the renderer's
// material of the same index. Every change bumps version(); the renderer re-uploads and
// mesh colliders rebuild their hierarchy when it moves. Meshes are shared by pointer.
//
// A mesh may also be deferred: it knows its bounds and counts, and a MeshSource makes its
// streams on the first read of them. A model's parts that are never shown then cost only
// their compact form in the file; making the streams is not a change (the version stays).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// What a deferred mesh is made of, made when first read.
struct MeshStreams {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<std::vector<std::uint32_t>> subMeshes;
    bool smoothNormals = false;  // normals to be made from the triangles (as Recalculate)
    bool uvTangents = false;     // tangents to be made from the uvs (as RecalculateTangents)
};

// The tangents RecalculateTangents makes, from streams of equal length: per vertex the
// direction of increasing u across the normal, w the side the v direction lies on.
std::vector<Vector4> UvTangents(const std::vector<Vector3>& vertices,
                                const std::vector<Vector3>& normals, const std::vector<Vector2>& uv,
                                const std::vector<std::vector<std::uint32_t>>& subMeshes);

class MeshSource {
public:
    virtual ~MeshSource() = default;
    // The streams, every one as long as the vertices or empty, with the vertex and
    // triangle counts the mesh was deferred with. Throws when they cannot be made.
    virtual MeshStreams Make() const = 0;
};

class Mesh {
public:
    explicit Mesh(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // --- vertex streams (all the same length as vertices, or empty) ---------------------
    const std::vector<Vector3>& vertices() const;
    const std::vector<Vector3>& normals() const;
    const std::vector<Vector4>& tangents() const;  // w: bitangent sign
    const std::vector<Vector2>& uv() const;
    const std::vector<Color>& colors() const;
    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetTangents(std::vector<Vector4> t);
    void SetUVs(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> c);
    int vertexCount() const {
        return source_ ? deferredVertices_ : static_cast<int>(vertices_.size());
    }

    // --- sub-meshes ---------------------------------------------------------------------
    int subMeshCount() const {
        return static_cast<int>(source_ ? deferredTriangles_.size() : subMeshes_.size());
    }
    void SetSubMeshCount(int count);
    // Triangle indices of one sub-mesh (three per triangle).
    const std::vector<std::uint32_t>& GetTriangles(int subMesh) const;
    // Replaces one sub-mesh's indices (growing the sub-mesh count when needed); throws
    // std::out_of_range for an index past the vertices.
    void SetTriangles(std::vector<std::uint32_t> indices, int subMesh = 0);
    // Total triangles over all sub-meshes.
    int triangleCount() const;
    // Triangles of one sub-mesh (0 past the last); a deferred mesh's stay unmade.
    int triangleCountOf(int subMesh) const;
    // Sub-mesh of a triangle numbered across all sub-meshes in order; -1 when out of range.
    int SubMeshOfTriangle(int triangle) const;

    // --- deferred geometry --------------------------------------------------------------
    // Drops the streams; `source` makes them when first read. Counts and bounds are known
    // now: the vertex count and each sub-mesh's triangle count.
    void SetDeferred(std::shared_ptr<const MeshSource> source, const Bounds& bounds,
                     int vertexCount, std::vector<int> subMeshTriangles);
    // False while the streams of a deferred mesh have not been made.
    bool resident() const { return !source_; }
    // Makes the streams of the deferred meshes among `meshes` side by side on the workers
    // (a frame that first shows a part with many meshes); the same as reading each.
    static void MakeResident(std::span<const Mesh* const> meshes);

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
    // Makes a deferred mesh's streams (a read of them is the first use).
    void Resident() const {
        if (source_) MakeStreams();
    }
    void MakeStreams() const;
    MeshStreams Made(const MeshSource& source, std::string& problem) const;
    void Take(MeshStreams s, const std::string& problem) const;

    std::string name_;
    // Mutable: a deferred mesh fills them on its first read, which changes nothing seen.
    mutable std::vector<Vector3> vertices_;
    mutable std::vector<Vector3> normals_;
    mutable std::vector<Vector4> tangents_;
    mutable std::vector<Vector2> uv_;
    mutable std::vector<Color> colors_;
    mutable std::vector<std::vector<std::uint32_t>> subMeshes_;
    mutable std::shared_ptr<const MeshSource> source_;
    // A deferred mesh's counts: vertices, then each sub-mesh's triangles.
    int deferredVertices_ = 0;
    std::vector<int> deferredTriangles_;
    Bounds bounds_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
