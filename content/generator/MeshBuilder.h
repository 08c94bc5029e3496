// MeshBuilder: collects vertices and triangles by material name and turns them into an
// engine mesh with one sub-mesh per material, smooth normals and tangents.
//
// Triangles are clockwise seen from the side they face (the engine's front faces).
// Vertices may carry a normal of their own (surfaces that know theirs analytically);
// the others get area-weighted normals from their triangles.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace content {

using engine::Vector2;
using engine::Vector3;

class MeshBuilder {
public:
    // Following triangles go to the sub-mesh of this material (created on first use).
    void UseMaterial(std::string_view name);
    const std::string& currentMaterial() const { return materials_[current_]; }

    std::uint32_t AddVertex(const Vector3& position, const Vector2& uv,
                            const Vector3& normal = Vector3(0));
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Quad a-b-c-d in order round its edge; split along its shorter diagonal.
    void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);

    const Vector3& position(std::uint32_t i) const { return positions_[i]; }
    std::size_t vertexCount() const { return positions_.size(); }
    int triangleCount() const;
    bool empty() const { return triangleCount() == 0; }
    const std::vector<std::string>& materials() const { return materials_; }

    // Appends another builder's geometry, materials matched by name.
    void Append(const MeshBuilder& other);

    // The mesh; sub-meshes without triangles are left out, `materialNames` gets the
    // material of each remaining sub-mesh in order.
    std::shared_ptr<engine::Mesh> Build(std::string name,
                                        std::vector<std::string>& materialNames) const;

private:
    std::vector<Vector3> positions_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uvs_;
    std::vector<std::string> materials_{"ShoeOutsideMaterial"};
    std::vector<std::vector<std::uint32_t>> triangles_{{}};
    std::size_t current_ = 0;
};

}  // namespace content
