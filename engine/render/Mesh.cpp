#include "engine/render/Mesh.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Workers.h"

namespace engine {

namespace {

// Area-weighted, shared by vertices at the same index.
std::vector<Vector3> SmoothNormals(const std::vector<Vector3>& vertices,
                                   const std::vector<std::vector<std::uint32_t>>& subMeshes) {
    std::vector<Vector3> n(vertices.size(), Vector3(0));
    for (auto& sub : subMeshes)
        for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
            const Vector3& a = vertices[sub[i]];
            const Vector3& b = vertices[sub[i + 1]];
            const Vector3& c = vertices[sub[i + 2]];
            // Left-handed, clockwise front faces: (b - a) x (c - a) points out.
            const Vector3 face = glm::cross(b - a, c - a);
            // The cross product is left unnormalised, since its length is twice the triangle's
            // area and so supplies the weight: a right triangle with legs 2 and 3 adds a vector of
            // length 6.
            n[sub[i]] += face;
            n[sub[i + 1]] += face;
            n[sub[i + 2]] += face;
        }
    for (Vector3& v : n) {
        const float len = glm::length(v);
        // A vertex used by no triangle, or only by degenerate ones, has a sum near zero; it gets
        // straight up instead of a division by zero.
        v = len > 1e-12f ? v / len : Vector3(0, 1, 0);
    }
    return n;
}

}  // namespace

const std::vector<Vector3>& Mesh::vertices() const {
    Resident();
    return vertices_;
}
const std::vector<Vector3>& Mesh::normals() const {
    Resident();
    return normals_;
}
const std::vector<Vector4>& Mesh::tangents() const {
    Resident();
    return tangents_;
}
const std::vector<Vector2>& Mesh::uv() const {
    Resident();
    return uv_;
}
const std::vector<Color>& Mesh::colors() const {
    Resident();
    return colors_;
}

void Mesh::SetDeferred(std::shared_ptr<const MeshSource> source, const Bounds& bounds,
                       int vertexCount, std::vector<int> subMeshTriangles) {
    // Must come first, as it resets the very fields set below; it also raises the version.
    Clear();
    source_ = std::move(source);
    bounds_ = bounds;
    deferredVertices_ = std::max(vertexCount, 0);
    deferredTriangles_ = std::move(subMeshTriangles);
    // Without a source the mesh counts as resident and empty, and deferredVertices_ is no longer
    // consulted.
    if (!source_) deferredTriangles_.clear();
}

// Summed over each vertex's triangles.
std::vector<Vector4> UvTangents(const std::vector<Vector3>& vertices,
                                const std::vector<Vector3>& normals, const std::vector<Vector2>& uv,
                                const std::vector<std::vector<std::uint32_t>>& subMeshes) {
    const std::size_t count = vertices.size();
    std::vector<Vector3> tan(count, Vector3(0)), bit(count, Vector3(0));
    for (const auto& sub : subMeshes)
        for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
            const std::uint32_t i0 = sub[i], i1 = sub[i + 1], i2 = sub[i + 2];
            const Vector3 e1 = vertices[i1] - vertices[i0];
            const Vector3 e2 = vertices[i2] - vertices[i0];
            const Vector2 d1 = uv[i1] - uv[i0];
            const Vector2 d2 = uv[i2] - uv[i0];
            const float det = d1.x * d2.y - d2.x * d1.y;
            if (std::abs(det) < 1e-12f) continue;
            const float r = 1.0f / det;
            const Vector3 t = (e1 * d2.y - e2 * d1.y) * r;
            const Vector3 b = (e2 * d1.x - e1 * d2.x) * r;
            for (std::uint32_t k : {i0, i1, i2}) {
                tan[k] += t;
                bit[k] += b;
            }
        }
    std::vector<Vector4> out(count);
    for (std::size_t k = 0; k < count; ++k) {
        const Vector3& n = normals[k];
        Vector3 t = tan[k] - n * glm::dot(n, tan[k]);
        const float len = glm::length(t);
        if (len < 1e-12f) {
            // Any direction across the normal serves where the uvs say nothing.
            t = std::abs(n.x) < 0.9f ? glm::normalize(glm::cross(n, Vector3(1, 0, 0)))
                                     : glm::normalize(glm::cross(n, Vector3(0, 1, 0)));
        } else {
            t /= len;
        }
        const float w = glm::dot(glm::cross(n, t), bit[k]) < 0.0f ? -1.0f : 1.0f;
        out[k] = Vector4(t, w);
    }
    return out;
}

// The streams a source makes, checked against the counts the mesh was deferred with; what
// went wrong, if anything, in `problem`. Reads only what deferring fixed: any thread.
MeshStreams Mesh::Made(const MeshSource& source, std::string& problem) const {
    MeshStreams s;
    try {
        s = source.Make();
    } catch (const std::exception& e) {
        problem = std::string("its geometry cannot be made: ") + e.what();
        s = {};
    }
    const std::size_t n = s.vertices.size();
    bool sound =
        static_cast<int>(n) == deferredVertices_ && s.subMeshes.size() == deferredTriangles_.size();
    for (std::size_t i = 0; sound && i < s.subMeshes.size(); ++i) {
        sound = static_cast<int>(s.subMeshes[i].size()) == 3 * deferredTriangles_[i];
        for (std::uint32_t v : s.subMeshes[i]) sound = sound && v < n;
    }
    for (std::size_t size : {s.normals.size(), s.tangents.size(), s.uv.size(), s.colors.size()})
        sound = sound && (size == 0 || size == n);
    if (!sound) {
        if (!s.vertices.empty()) problem = "its geometry does not match its counts; left empty";
        // Empty, with the sub-meshes in their places, so what was counted stays drawable.
        s = {};
        s.subMeshes.resize(deferredTriangles_.size());
    }
    if (s.smoothNormals) s.normals = SmoothNormals(s.vertices, s.subMeshes);
    if (s.uvTangents && s.uv.size() == n && s.normals.size() == n)
        s.tangents = UvTangents(s.vertices, s.normals, s.uv, s.subMeshes);
    return s;
}

// Const because it fills only the mutable streams; the version stays as it was.
void Mesh::Take(MeshStreams s, const std::string& problem) const {
    if (!problem.empty()) Log::Error("Mesh '" + name_ + "': " + problem);
    vertices_ = std::move(s.vertices);
    normals_ = std::move(s.normals);
    tangents_ = std::move(s.tangents);
    uv_ = std::move(s.uv);
    colors_ = std::move(s.colors);
    subMeshes_ = std::move(s.subMeshes);
}

// Needs source_ to be set, which Resident() checks. The local pointer keeps the source alive until
// its streams are stored.
void Mesh::MakeStreams() const {
    // Taken first, so whatever the source reads of this mesh finds it resident.
    const std::shared_ptr<const MeshSource> source = std::move(source_);
    std::string problem;
    MeshStreams s = Made(*source, problem);
    Take(std::move(s), problem);
}

void Mesh::MakeResident(std::span<const Mesh* const> meshes) {
    std::vector<const Mesh*> deferred;
    std::vector<std::shared_ptr<const MeshSource>> sources;
    for (const Mesh* m : meshes)
        if (m && m->source_) {
            deferred.push_back(m);
            sources.push_back(std::move(m->source_));  // a mesh listed twice is made once
        }
    // Sized before the workers start, so each job writes only its own slot and neither vector
    // grows meanwhile.
    std::vector<MeshStreams> made(deferred.size());
    std::vector<std::string> problems(deferred.size());
    Workers::ForEach(deferred.size(),
                     [&](std::size_t i) { made[i] = deferred[i]->Made(*sources[i], problems[i]); });
    for (std::size_t i = 0; i < deferred.size(); ++i)
        deferred[i]->Take(std::move(made[i]), problems[i]);
}

void Mesh::SetVertices(std::vector<Vector3> v) {
    // The remaining streams are made before this one is replaced. Were source_ still set, the next
    // read would overwrite the new vertices with the source's.
    Resident();
    vertices_ = std::move(v);
    RecalculateBounds();
    Changed();
}
void Mesh::SetNormals(std::vector<Vector3> n) {
    Resident();
    normals_ = std::move(n);
    Changed();
}
void Mesh::SetTangents(std::vector<Vector4> t) {
    Resident();
    tangents_ = std::move(t);
    Changed();
}
void Mesh::SetUVs(std::vector<Vector2> uv) {
    Resident();
    uv_ = std::move(uv);
    Changed();
}
void Mesh::SetColors(std::vector<Color> c) {
    Resident();
    colors_ = std::move(c);
    Changed();
}

void Mesh::SetSubMeshCount(int count) {
    Resident();
    subMeshes_.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
    Changed();
}

const std::vector<std::uint32_t>& Mesh::GetTriangles(int subMesh) const {
    // Gives an out-of-range sub-mesh a lasting empty list to refer to.
    static const std::vector<std::uint32_t> none;
    Resident();
    if (subMesh < 0 || subMesh >= subMeshCount()) return none;
    return subMeshes_[static_cast<std::size_t>(subMesh)];
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices, int subMesh) {
    if (subMesh < 0) throw std::out_of_range("Mesh::SetTriangles: negative sub-mesh");
    Resident();
    // The checks all precede the first write, so a throw leaves the sub-meshes and version
    // unchanged. Vertices must be set before the triangles that index them.
    if (indices.size() % 3 != 0)
        throw std::invalid_argument("Mesh::SetTriangles: index count is not a multiple of 3");
    for (std::uint32_t i : indices)
        if (i >= vertices_.size())
            throw std::out_of_range("Mesh::SetTriangles: index past the vertices in '" + name_ +
                                    "'");
    // Any sub-meshes skipped over are left empty: setting number 2 on a mesh that has only number
    // 0 creates an empty number 1.
    if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<std::size_t>(subMesh) + 1);
    subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(indices);
    Changed();
}

int Mesh::triangleCount() const {
    if (source_) {
        long long deferred = 0;
        for (int t : deferredTriangles_) deferred += t;
        return static_cast<int>(deferred);
    }
    std::size_t n = 0;
    for (auto& s : subMeshes_) n += s.size() / 3;
    return static_cast<int>(n);
}

int Mesh::triangleCountOf(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) return 0;
    const auto i = static_cast<std::size_t>(subMesh);
    return source_ ? deferredTriangles_[i] : static_cast<int>(subMeshes_[i].size() / 3);
}

int Mesh::SubMeshOfTriangle(int triangle) const {
    if (triangle < 0) return -1;
    Resident();
    // Subtracts each sub-mesh's count until the number falls inside one. With counts 4 and 3,
    // triangle 5 becomes 1 and lies in sub-mesh 1; triangle 7 becomes 3, then 0, and gives -1.
    for (int s = 0; s < subMeshCount(); ++s) {
        const int n = static_cast<int>(subMeshes_[static_cast<std::size_t>(s)].size() / 3);
        if (triangle < n) return s;
        triangle -= n;
    }
    return -1;
}

void Mesh::RecalculateBounds() {
    Resident();
    // Returns early because the scan below starts from the first vertex.
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    Vector3 mn = vertices_[0], mx = vertices_[0];
    for (const Vector3& v : vertices_) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    bounds_ = Bounds::FromMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
    Resident();
    normals_ = SmoothNormals(vertices_, subMeshes_);
    Changed();
}

void Mesh::RecalculateTangents() {
    Resident();
    if (uv_.size() != vertices_.size() || normals_.size() != vertices_.size()) return;
    tangents_ = UvTangents(vertices_, normals_, uv_, subMeshes_);
    Changed();
}

void Mesh::Clear() {
    // The source goes too, or the next read would fill the cleared mesh again.
    source_.reset();
    deferredVertices_ = 0;
    deferredTriangles_.clear();
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    uv_.clear();
    colors_.clear();
    subMeshes_.clear();
    bounds_ = {};
    Changed();
}

}  // namespace engine
