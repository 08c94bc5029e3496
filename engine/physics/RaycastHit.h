// RaycastHit: what a ray cast reports about the surface it reached.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;
class GameObject;
class Transform;

struct RaycastHit {
    Vector3 point{0};         // world space
    Vector3 normal{0};        // unit face normal, world space, on the side the ray came from
    Vector3 smoothNormal{0};  // unit interpolated vertex normal; equals normal without normals
    Vector3 barycentricCoordinate{0};  // weights of the triangle's three vertices
    float distance = 0;                // from the ray origin, world units
    int triangleIndex = -1;  // across sub-meshes in sub-mesh order; -1 for non-mesh colliders
    Ref<Collider> collider;

    Transform* transform() const;
    GameObject* gameObject() const;
};

}  // namespace engine
