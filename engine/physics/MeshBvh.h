// MeshBvh: a bounding-volume hierarchy over a mesh's triangles in the mesh's own space,
// so one build serves every object that shares the mesh however it is placed.
//
// Built with binned surface-area splits; traversal is near-child-first with a fixed
// stack and allocates nothing. Triangles are numbered across sub-meshes in sub-mesh
// order, the numbering ray-cast hits report. Used by MeshCollider and the benchmarks.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Mesh;

class MeshBvh {
public:
    struct Hit {
        float t = 0;            // along the ray direction, in multiples of it
        float u = 0, v = 0;     // barycentric weights of the triangle's second and third vertex
        int triangle = -1;      // across sub-meshes, in sub-mesh order
        Vector3 faceNormal{0};  // cross(e1, e2), not normalised
    };

    // Triangles whose indices lie past the vertices are left out (keeping the numbering).
    explicit MeshBvh(const Mesh& mesh);

    // Nearest hit with t in [0, maxT]; back faces are skipped when cullBackFaces.
    bool Raycast(const Vector3& origin, const Vector3& dir, float maxT, bool cullBackFaces,
                 Hit& hit) const;

    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    const std::uint32_t* TriangleIndices(int triangle) const { return &indices_[3 * triangle]; }
    int nodeCount() const { return static_cast<int>(nodes_.size()); }
    int depth() const { return depth_; }
    bool empty() const { return nodes_.empty(); }
    Bounds bounds() const;

    // Deepest tree the fixed traversal stack can hold.
    static constexpr int kMaxDepth = 60;

private:
    struct Node {
        Vector3 min;
        std::uint32_t first;  // leaf: first triangle; inner: left child (right is first + 1)
        Vector3 max;
        std::uint32_t count;  // triangles in a leaf, 0 for an inner node
    };
    struct Tri {
        Vector3 v0, e1, e2;
    };
    struct Builder;

    std::vector<Node> nodes_;
    std::vector<Tri> tris_;               // in leaf order
    std::vector<std::uint32_t> order_;    // leaf order -> triangle number
    std::vector<std::uint32_t> indices_;  // vertex indices by triangle number
    int depth_ = 0;
};

}  // namespace engine
