/*
 * Appends quads and triangles to a graphic's mesh and measures their area. Indices are offset by
 * the vertices already present, so calls can be mixed.
 */
#include "engine/ui/UiMesh.h"

#include <cmath>

namespace engine {

// Leaves sections untouched; in a mesh that has some, these indices are drawn only if a section
// covers them.
void UiMesh::AddQuad(Vector2 lo, Vector2 hi, Vector2 uvLo, Vector2 uvHi, const Color& c) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({{lo.x, lo.y}, {uvLo.x, uvLo.y}, c});
    vertices.push_back({{lo.x, hi.y}, {uvLo.x, uvHi.y}, c});
    vertices.push_back({{hi.x, hi.y}, {uvHi.x, uvHi.y}, c});
    vertices.push_back({{hi.x, lo.y}, {uvHi.x, uvLo.y}, c});
    for (std::uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) indices.push_back(base + i);
}

void UiMesh::AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    for (std::uint32_t i = 0; i < 3; ++i) indices.push_back(base + i);
}

float UiMesh::Area() const {
    float area = 0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vector2 a = vertices[indices[i]].position;
        const Vector2 b = vertices[indices[i + 1]].position;
        const Vector2 c = vertices[indices[i + 2]].position;
        // The absolute value makes winding irrelevant. Overlaps count repeatedly; a 4 by 2 quad
        // gives 4 + 4 = 8.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

}  // namespace engine
