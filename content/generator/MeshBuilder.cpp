/*
 * Collects geometry in shared vertex arrays with one triangle list per material, then packs it
 * into an engine mesh. UseMaterial selects the list that AddTriangle and AddQuad fill, with
 * indices returned by AddVertex. Build leaves the builder unchanged: it drops unused vertices,
 * lets the mesh compute normals, puts the given ones back, smooths seams and computes tangents
 * last. Positions, uvs and normals stay equal in length, as do the material and triangle lists.
 */
#include "content/generator/MeshBuilder.h"

#include <cmath>
#include <unordered_map>

namespace content {

// Selecting a known name again continues its list, so materials can alternate freely while
// sub-meshes keep the order of first use.
void MeshBuilder::UseMaterial(std::string_view name) {
    for (std::size_t i = 0; i < materials_.size(); ++i)
        if (materials_[i] == name) {
            current_ = i;
            return;
        }
    materials_.emplace_back(name);
    triangles_.emplace_back();
    current_ = materials_.size() - 1;
}

std::uint32_t MeshBuilder::AddVertex(const Vector3& position, const Vector2& uv,
                                     const Vector3& normal) {
    positions_.push_back(position);
    uvs_.push_back(uv);
    // A zero normal marks the vertex as having none of its own, and Build then keeps the one
    // computed from its triangles.
    normals_.push_back(normal);
    return static_cast<std::uint32_t>(positions_.size() - 1);
}

void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // Triangles that collapsed to a line or a point (at the poles of a surface) only
    // cost time and break tangents.
    const Vector3 n = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    // The cross product is twice the area, compared squared to save a root. The vertices remain
    // stored even when the triangle is dropped.
    if (glm::dot(n, n) < 1e-18f) return;
    auto& t = triangles_[current_];
    t.push_back(a);
    t.push_back(b);
    t.push_back(c);
}

// Both splits keep the winding of a-b-c-d, and equal diagonals use a-c. If two neighbouring
// corners coincide, one half collapses and AddTriangle drops it, leaving a single triangle.
void MeshBuilder::AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    const float ac = glm::length(positions_[a] - positions_[c]);
    const float bd = glm::length(positions_[b] - positions_[d]);
    if (ac <= bd) {
        AddTriangle(a, b, c);
        AddTriangle(a, c, d);
    } else {
        AddTriangle(a, b, d);
        AddTriangle(b, c, d);
    }
}

int MeshBuilder::triangleCount() const {
    std::size_t n = 0;
    for (auto& t : triangles_) n += t.size() / 3;
    return static_cast<int>(n);
}

void MeshBuilder::Append(const MeshBuilder& other) {
    // Taken before the insertion, since the other builder's indices count from its own zero: with
    // 10 vertices here, its index 3 becomes 13.
    const auto base = static_cast<std::uint32_t>(positions_.size());
    positions_.insert(positions_.end(), other.positions_.begin(), other.positions_.end());
    normals_.insert(normals_.end(), other.normals_.begin(), other.normals_.end());
    uvs_.insert(uvs_.end(), other.uvs_.begin(), other.uvs_.end());
    // UseMaterial moves the selection while merging; it is put back so that the caller's next
    // triangles go where they would have gone before.
    const std::size_t keep = current_;
    for (std::size_t m = 0; m < other.materials_.size(); ++m) {
        UseMaterial(other.materials_[m]);
        for (std::uint32_t i : other.triangles_[m]) triangles_[current_].push_back(base + i);
    }
    current_ = keep;
}

namespace {

// Vertices split only for their uvs (the seam of a ring, patches meeting on a line) get
// one normal, so the seam does not show; corners sharper than about 50 degrees stay sharp.
void SmoothAcrossSeams(const std::vector<Vector3>& pos, std::vector<Vector3>& normals) {
    const float cell = 1e-4f;
    std::unordered_map<std::int64_t, std::vector<std::uint32_t>> buckets;
    // Rounds each coordinate to the cell grid and mixes them into one number. Different places can
    // share a key, so the distance is tested again below.
    auto key = [&](const Vector3& p) {
        const auto q = [&](float v) { return static_cast<std::int64_t>(std::lround(v / cell)); };
        return (q(p.x) * 73856093LL) ^ (q(p.y) * 19349663LL) ^ (q(p.z) * 83492791LL);
    };
    for (std::uint32_t i = 0; i < pos.size(); ++i) buckets[key(pos[i])].push_back(i);
    // Sums read the old normals and results go to a copy, so the outcome does not depend on the
    // order of the vertices.
    std::vector<Vector3> out = normals;
    for (auto& [k, list] : buckets) {
        if (list.size() < 2) continue;
        for (std::uint32_t i : list) {
            Vector3 sum(0);
            // For unit normals 0.64 is the cosine of about 50 degrees: two at 40 degrees (0.77)
            // are averaged, two at 60 degrees (0.5) keep their own.
            for (std::uint32_t j : list)
                if (glm::length(pos[i] - pos[j]) < cell && glm::dot(normals[i], normals[j]) > 0.64f)
                    sum += normals[j];
            const float len = glm::length(sum);
            if (len > 1e-6f) out[i] = sum / len;
        }
    }
    normals = std::move(out);
}

}  // namespace

std::shared_ptr<engine::Mesh> MeshBuilder::Build(std::string name,
                                                 std::vector<std::string>& materialNames) const {
    // Only the vertices some triangle uses, renumbered in first-use order.
    std::vector<std::int64_t> remap(positions_.size(), -1);
    std::vector<Vector3> pos, given;
    std::vector<Vector2> uv;
    std::vector<std::vector<std::uint32_t>> subs;
    materialNames.clear();
    for (std::size_t m = 0; m < materials_.size(); ++m) {
        if (triangles_[m].empty()) continue;
        std::vector<std::uint32_t> tri;
        tri.reserve(triangles_[m].size());
        for (std::uint32_t i : triangles_[m]) {
            if (remap[i] < 0) {
                remap[i] = static_cast<std::int64_t>(pos.size());
                pos.push_back(positions_[i]);
                uv.push_back(uvs_[i]);
                given.push_back(normals_[i]);
            }
            tri.push_back(static_cast<std::uint32_t>(remap[i]));
        }
        // The list and its name are added together, so entry s of materialNames belongs to
        // sub-mesh s although empty materials were skipped.
        subs.push_back(std::move(tri));
        materialNames.push_back(materials_[m]);
    }
    auto mesh = std::make_shared<engine::Mesh>(std::move(name));
    mesh->SetVertices(std::move(pos));
    mesh->SetUVs(std::move(uv));
    mesh->SetSubMeshCount(static_cast<int>(subs.size()));
    for (std::size_t s = 0; s < subs.size(); ++s)
        mesh->SetTriangles(std::move(subs[s]), static_cast<int>(s));
    mesh->RecalculateNormals();
    // The computed normals cover all vertices first; those that came with a normal then get it
    // back at unit length.
    std::vector<Vector3> normals = mesh->normals();
    for (std::size_t i = 0; i < normals.size(); ++i) {
        const float len = glm::length(given[i]);
        if (len > 1e-6f) normals[i] = given[i] / len;
    }
    SmoothAcrossSeams(mesh->vertices(), normals);
    mesh->SetNormals(std::move(normals));
    // Comes last because tangents depend on the uvs and the final normals.
    mesh->RecalculateTangents();
    return mesh;
}

}  // namespace content
