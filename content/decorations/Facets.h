// Facets: a mesh builder for hard-edged shapes, where every triangle keeps its own
// vertices and its face's normal (gems, folded ribbon edges), plus smooth patches for
// soft cloth. Triangles are wound by the side they face, so callers give an outward
// hint instead of thinking about winding.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace content::decor {

using engine::Vector2;
using engine::Vector3;

class Facets {
public:
    // A flat triangle facing the side `outward` points to.
    void AddFlat(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward);
    // A flat quad (a-b-c-d round its edge), split a-c.
    void AddFlatQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                     const Vector3& outward);
    // A smooth vertex of a patch; triangles of it face the side the normals give.
    std::uint32_t AddSmooth(const Vector3& position, const Vector3& normal, const Vector2& uv);
    void AddSmoothTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

    // Scales everything about the origin (shapes are drawn up in centimetres).
    void Scale(float factor);

    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    // One sub-mesh drawn with the named material; uvs of flat facets project on xy.
    std::shared_ptr<engine::Mesh> Build(const std::string& name) const;
    Vector3 minimum() const;
    Vector3 maximum() const;

private:
    std::vector<Vector3> positions_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uvs_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace content::decor
