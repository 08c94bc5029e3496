/*
 * Collects triangles as parallel position, normal and UV arrays plus an index list, and turns them
 * into an engine mesh. Flat triangles get three vertices of their own, while smooth ones refer by
 * index to vertices added before. Both settle their winding from a direction the caller supplies.
 * Scale affects only what has been added so far.
 */
#include "content/decorations/Facets.h"

#include <algorithm>

namespace content::decor {

// With a (0,0,0), b (1,0,0), c (0,1,0) and outward (0,0,-1), the cross product is +z, so b and c
// swap and the normal becomes -z.
void Facets::AddFlat(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward) {
    // Clockwise from outside: (b - a) x (c - a) points out.
    Vector3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // This also keeps the division below from dividing by zero.
    if (len < 1e-14f) return;  // a sliver has no face to show
    n /= len;
    const bool flip = glm::dot(n, outward) < 0;
    const Vector3& second = flip ? c : b;
    const Vector3& third = flip ? b : c;
    if (flip) n = -n;
    const auto base = static_cast<std::uint32_t>(positions_.size());
    for (const Vector3* p : {&a, &second, &third}) {
        positions_.push_back(*p);
        normals_.push_back(n);
        uvs_.push_back(Vector2(p->x, p->y) * 10.0f + 0.5f);
    }
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

void Facets::AddFlatQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                         const Vector3& outward) {
    // The quad is split along a-c, so the corners must follow its outline.
    AddFlat(a, b, c, outward);
    AddFlat(a, c, d, outward);
}

// The normal must not be zero, since it is normalised here.
std::uint32_t Facets::AddSmooth(const Vector3& position, const Vector3& normal, const Vector2& uv) {
    positions_.push_back(position);
    normals_.push_back(glm::normalize(normal));
    uvs_.push_back(uv);
    return static_cast<std::uint32_t>(positions_.size() - 1);
}

void Facets::AddSmoothTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vector3 face = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    if (glm::length(face) < 1e-14f) return;
    // Only the sum's direction matters, so it is not normalised.
    const Vector3 n = normals_[a] + normals_[b] + normals_[c];
    if (glm::dot(face, n) < 0) std::swap(b, c);
    indices_.insert(indices_.end(), {a, b, c});
}

void Facets::Scale(float factor) {
    // Normals stay valid under a positive uniform factor, and UVs keep their values from before
    // scaling.
    for (Vector3& p : positions_) p *= factor;
}

std::shared_ptr<engine::Mesh> Facets::Build(const std::string& name) const {
    auto mesh = std::make_shared<engine::Mesh>(name);
    mesh->SetVertices(positions_);
    mesh->SetNormals(normals_);
    mesh->SetUVs(uvs_);
    mesh->SetTriangles(indices_, 0);
    // Tangents come last because they derive from the data set above.
    mesh->RecalculateTangents();
    return mesh;
}

Vector3 Facets::minimum() const {
    // Zero is returned only when there are no vertices; otherwise the first position replaces it,
    // so the origin does not distort the result.
    Vector3 m(0);
    for (std::size_t i = 0; i < positions_.size(); ++i)
        m = i ? glm::min(m, positions_[i]) : positions_[i];
    return m;
}

Vector3 Facets::maximum() const {
    Vector3 m(0);
    for (std::size_t i = 0; i < positions_.size(); ++i)
        m = i ? glm::max(m, positions_[i]) : positions_[i];
    return m;
}

}  // namespace content::decor
