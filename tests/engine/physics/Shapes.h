// Small meshes for the physics tests, wound clockwise seen from outside.
#pragma once

#include <memory>

#include "engine/render/Mesh.h"

namespace test {

// The square x, y in [-1, 1] at z = 0, facing -z; the triangle above the diagonal y = x
// is sub-mesh 0, the one below it sub-mesh 1.
inline std::shared_ptr<engine::Mesh> MakeQuad() {
    auto mesh = std::make_shared<engine::Mesh>("Quad");
    mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    mesh->SetTriangles({0, 1, 2}, 0);
    mesh->SetTriangles({0, 2, 3}, 1);
    return mesh;
}

// The cube [-0.5, 0.5]^3 with outward faces, two triangles per face.
inline std::shared_ptr<engine::Mesh> MakeCube() {
    using engine::Vector3;
    auto mesh = std::make_shared<engine::Mesh>("Cube");
    std::vector<Vector3> v;
    std::vector<std::uint32_t> idx;
    const Vector3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : normals) {
        const Vector3 u = std::abs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        const Vector3 w = glm::cross(u, n);  // cross(u, w) = -n keeps the winding clockwise
        const auto base = static_cast<std::uint32_t>(v.size());
        for (auto [s, t] : {std::pair{-1, -1}, {-1, 1}, {1, 1}, {1, -1}})
            v.push_back((n + u * float(s) + w * float(t)) * 0.5f);
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + k);
    }
    mesh->SetVertices(std::move(v));
    mesh->SetTriangles(std::move(idx));
    return mesh;
}

}  // namespace test
