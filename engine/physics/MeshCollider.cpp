/*
 * Resolves which mesh to test, keeps a triangle hierarchy for it and turns hierarchy hits into the
 * collider's local hits. Both bvh and RaycastLocal go through BvhFor, which rebuilds when the mesh
 * or its version differs from the cached one. The cache refers to the mesh weakly, so it does not
 * keep it alive.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Registry.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"

namespace engine {

std::shared_ptr<Mesh> MeshCollider::sharedMesh() const {
    if (mesh_) return mesh_;
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh() : nullptr;
}

// Leaves the cached hierarchy alone; the next BvhFor sees that the mesh differs.
void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

Bounds MeshCollider::bounds() const {
    const std::shared_ptr<Mesh> mesh = sharedMesh();
    if (!mesh || !transform()) return {};
    // Uses the mesh's own bounds, so asking for them does not build the hierarchy.
    return mesh->bounds().Transformed(transform()->localToWorldMatrix());
}

const MeshBvh* MeshCollider::bvh() const { return BvhFor(sharedMesh()); }

const MeshBvh* MeshCollider::BvhFor(const std::shared_ptr<Mesh>& mesh) const {
    if (!mesh) return nullptr;
    // Compared by owner so a new mesh at a freed mesh's address still counts as new.
    const bool sameMesh = !bvhMesh_.owner_before(mesh) && !mesh.owner_before(bvhMesh_);
    if (!bvh_ || !sameMesh || bvhVersion_ != mesh->version()) {
        // Makes a new hierarchy instead of altering the old one, which copies of this collider may
        // still share. Pointers returned earlier do not keep the old one alive.
        bvh_ = std::make_shared<const MeshBvh>(*mesh);
        bvhMesh_ = mesh;
        bvhVersion_ = mesh->version();
    }
    return bvh_.get();
}

bool MeshCollider::RaycastLocal(const Vector3& origin, const Vector3& dir, float maxT,
                                LocalHit& hit) const {
    const std::shared_ptr<Mesh> mesh = sharedMesh();
    const MeshBvh* tree = BvhFor(mesh);
    MeshBvh::Hit h;
    if (!tree || !tree->Raycast(origin, dir, maxT, !Physics::queriesHitBackfaces, h)) return false;
    hit.t = h.t;
    // Seen from behind (back faces on), the surface faces the ray.
    const float side = glm::dot(h.faceNormal, dir) > 0.0f ? -1.0f : 1.0f;
    hit.normal = h.faceNormal * side;
    // The weights sum to 1: u = 0.2 and v = 0.3 leave 0.5 for the first vertex.
    hit.barycentric = Vector3(1.0f - h.u - h.v, h.u, h.v);
    hit.triangle = h.triangle;
    hit.smoothNormal = Vector3(0);
    const std::vector<Vector3>& normals = mesh->normals();
    // Without one normal per vertex, smoothNormal stays zero and Collider::Raycast uses the face
    // normal instead.
    if (normals.size() == mesh->vertices().size()) {
        const std::uint32_t* idx = tree->TriangleIndices(h.triangle);
        hit.smoothNormal = normals[idx[0]] * hit.barycentric.x +
                           normals[idx[1]] * hit.barycentric.y +
                           normals[idx[2]] * hit.barycentric.z;
        hit.smoothNormal *= side;
    }
    return true;
}

ENGINE_REGISTER_COMPONENT(MeshCollider, Collider) {}

}  // namespace engine
