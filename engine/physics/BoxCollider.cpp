/*
 * Gives a box its world bounds and its local-space ray test. The test cuts the ray against the
 * three pairs of parallel faces and hits where it has entered all three before leaving any.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Registry.h"
#include "engine/physics/Intersect.h"

namespace engine {

Bounds BoxCollider::bounds() const {
    if (!transform()) return {};
    // The absolute value lets a negative size describe the same box as a positive one.
    return Bounds{center, glm::abs(size) * 0.5f}.Transformed(transform()->localToWorldMatrix());
}

bool BoxCollider::RaycastLocal(const Vector3& origin, const Vector3& dir, float maxT,
                               LocalHit& hit) const {
    const Vector3 half = glm::abs(size) * 0.5f;
    const Vector3 mn = center - half, mx = center + half;
    const Vector3 invDir = SafeInverse(dir);
    const Vector3 t0 = (mn - origin) * invDir;
    const Vector3 t1 = (mx - origin) * invDir;
    const Vector3 tNear = glm::min(t0, t1);
    const Vector3 tFar = glm::max(t0, t1);
    // The axis entered last is the face that is hit. From x = -5 along +x, a unit box at the
    // origin gives enter 4.5, exit 5.5 and normal -x.
    int axis = 0;
    if (tNear.y > tNear[axis]) axis = 1;
    if (tNear.z > tNear[axis]) axis = 2;
    const float enter = tNear[axis];
    const float exit = std::min(std::min(tFar.x, tFar.y), tFar.z);
    // A negative entry means the origin is inside the box or already past it.
    if (enter < 0.0f || enter > exit || enter > maxT) return false;
    hit.t = enter;
    hit.normal = Vector3(0);
    hit.normal[axis] = dir[axis] > 0.0f ? -1.0f : 1.0f;
    hit.smoothNormal = Vector3(0);
    hit.barycentric = Vector3(0);
    hit.triangle = -1;
    return true;
}

ENGINE_REGISTER_COMPONENT(BoxCollider, Collider) {
    type.Field("center", &BoxCollider::center);
    type.Field("size", &BoxCollider::size);
}

}  // namespace engine
