#include "engine/render/Primitives.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Good for one mesh: Build moves the arrays out. The three vertex arrays grow together, so one
// index fits them all.
struct Builder {
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;

    std::uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }
    // Adds the triangle wound so that its face points along `outward`.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vector3& outward) {
        // The cross product follows the corner order, so a negative dot product means the face
        // looks away from `outward`; swapping two corners turns it round. The corners must already
        // have been added.
        const Vector3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (glm::dot(face, outward) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // Quad from corners bottom-left, top-left, top-right, bottom-right.
    void Quad(std::uint32_t bl, std::uint32_t tl, std::uint32_t tr, std::uint32_t br,
              const Vector3& outward) {
        Triangle(bl, tl, tr, outward);
        Triangle(bl, tr, br, outward);
    }
    std::shared_ptr<Mesh> Build(const char* name) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetVertices(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUVs(std::move(uvs));
        mesh->SetTriangles(std::move(indices), 0);
        // Comes last because tangents are worked out from the positions, normals, texture
        // coordinates and triangles set above.
        mesh->RecalculateTangents();
        return mesh;
    }
};

}  // namespace

std::shared_ptr<Mesh> Primitives::Cube(float size) {
    Builder b;
    const float h = size * 0.5f;
    const Vector3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    // Each face gets four vertices of its own, 24 in all, because corners shared between faces
    // could not hold a separate normal for each and the edges would shade as if rounded.
    for (const Vector3& n : normals) {
        // On the top and bottom faces +y is parallel to the normal and the cross product below
        // would be zero, so +z serves as up there.
        const Vector3 up = std::abs(n.y) > 0.5f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        const Vector3 right = glm::cross(n, up);
        const Vector3 c = n * h;
        const auto bl = b.Vertex(c - right * h - up * h, n, {0, 0});
        const auto tl = b.Vertex(c - right * h + up * h, n, {0, 1});
        const auto tr = b.Vertex(c + right * h + up * h, n, {1, 1});
        const auto br = b.Vertex(c + right * h - up * h, n, {1, 0});
        b.Quad(bl, tl, tr, br, n);
    }
    return b.Build("Cube");
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Builder b;
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / rings;
        const float polar = v * kPi;  // from the bottom pole
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / segments;
            const float azimuth = u * 2 * kPi;
            const Vector3 n(std::sin(polar) * std::cos(azimuth), -std::cos(polar),
                            std::sin(polar) * std::sin(azimuth));
            b.Vertex(n * radius, n, {u, v});
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const auto i0 = static_cast<std::uint32_t>(r * row + s), i1 = i0 + 1;
            const auto i2 = static_cast<std::uint32_t>((r + 1) * row + s), i3 = i2 + 1;
            const Vector3 out = b.normals[i0] + b.normals[i1] + b.normals[i2] + b.normals[i3];
            if (r > 0) b.Triangle(i0, i2, i1, out);
            if (r < rings - 1) b.Triangle(i1, i2, i3, out);
        }
    return b.Build("Sphere");
}

std::shared_ptr<Mesh> Primitives::Plane(float size, int divisions) {
    // At least one cell, which also keeps the divisions below from dividing by zero.
    divisions = std::max(divisions, 1);
    Builder b;
    const Vector3 up(0, 1, 0);
    for (int z = 0; z <= divisions; ++z)
        for (int x = 0; x <= divisions; ++x) {
            const float u = static_cast<float>(x) / divisions,
                        v = static_cast<float>(z) / divisions;
            b.Vertex({(u - 0.5f) * size, 0, (v - 0.5f) * size}, up, {u, v});
        }
    const int row = divisions + 1;
    for (int z = 0; z < divisions; ++z)
        for (int x = 0; x < divisions; ++x) {
            // Rows run along +x and follow each other along +z, so adding `row` steps to the next
            // z.
            const auto bl = static_cast<std::uint32_t>(z * row + x);
            b.Quad(bl, bl + row, bl + row + 1, bl + 1, up);
        }
    return b.Build("Plane");
}

std::shared_ptr<Mesh> Primitives::Quad(float size) {
    Builder b;
    const float h = size * 0.5f;
    const Vector3 n(0, 0, -1);
    const auto bl = b.Vertex({-h, -h, 0}, n, {0, 0});
    const auto tl = b.Vertex({-h, h, 0}, n, {0, 1});
    const auto tr = b.Vertex({h, h, 0}, n, {1, 1});
    const auto br = b.Vertex({h, -h, 0}, n, {1, 0});
    b.Quad(bl, tl, tr, br, n);
    return b.Build("Quad");
}

// The mesh may be shared with other objects, since just the pointer is handed on.
GameObject* Primitives::CreateObject(const char* name, std::shared_ptr<Mesh> mesh,
                                     std::shared_ptr<Material> material, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return go;
}

}  // namespace engine
