// MeshCollider: ray casts against a mesh's triangles.
//
// The mesh is the one given to SetSharedMesh, or else the object's MeshFilter mesh. Its
// triangle hierarchy is built on the first ray cast and rebuilt when the mesh or its
// version changes; copies of the collider share it until then.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/MeshBvh.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshCollider : public Collider {
public:
    // The mesh ray casts test: the one set here, else the MeshFilter's (null when none).
    std::shared_ptr<Mesh> sharedMesh() const;
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    Bounds bounds() const override;

    // The hierarchy for the current mesh, built now if it is missing or stale.
    const MeshBvh* bvh() const;

protected:
    bool RaycastLocal(const Vector3& origin, const Vector3& dir, float maxT,
                      LocalHit& hit) const override;

private:
    const MeshBvh* BvhFor(const std::shared_ptr<Mesh>& mesh) const;

    std::shared_ptr<Mesh> mesh_;
    mutable std::shared_ptr<const MeshBvh> bvh_;
    mutable std::weak_ptr<Mesh> bvhMesh_;
    mutable std::uint64_t bvhVersion_ = 0;
};

}  // namespace engine
