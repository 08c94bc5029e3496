// BoxCollider: a box in the object's local space, for pick targets that need no mesh.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 center{0};  // local space
    Vector3 size{1};    // local space, full edge lengths

    Bounds bounds() const override;

protected:
    // Rays starting inside the box do not hit it.
    bool RaycastLocal(const Vector3& origin, const Vector3& dir, float maxT,
                      LocalHit& hit) const override;
};

}  // namespace engine
