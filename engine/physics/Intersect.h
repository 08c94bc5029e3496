// Ray intersection primitives shared by the colliders and the triangle hierarchy.
//
// Directions need not be unit length: t is measured in multiples of the direction, so a
// ray carried into an object's local space keeps its world distances.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

// Per-axis reciprocal of a direction, kept finite so a ray lying in a slab plane never
// produces 0 * inf.
inline Vector3 SafeInverse(const Vector3& d) {
    Vector3 inv;
    for (int k = 0; k < 3; ++k)
        inv[k] = std::abs(d[k]) > 1e-30f ? 1.0f / d[k] : std::copysign(1e30f, d[k]);
    return inv;
}

// Slab test against an axis-aligned box. On a hit, tEnter is where the ray enters (0 when
// the origin is inside) and the box overlaps [0, tMax].
inline bool IntersectRayBox(const Vector3& origin, const Vector3& invDir, const Vector3& boxMin,
                            const Vector3& boxMax, float tMax, float& tEnter) {
    const Vector3 t0 = (boxMin - origin) * invDir;
    const Vector3 t1 = (boxMax - origin) * invDir;
    const Vector3 tNear = glm::min(t0, t1);
    const Vector3 tFar = glm::max(t0, t1);
    const float enter = std::max(std::max(tNear.x, tNear.y), std::max(tNear.z, 0.0f));
    const float exit = std::min(std::min(tFar.x, tFar.y), std::min(tFar.z, tMax));
    tEnter = enter;
    return enter <= exit;
}

// Möller–Trumbore against the triangle v0, v0 + e1, v0 + e2. Front faces wind clockwise
// seen from outside, so their normal cross(e1, e2) points against an incoming ray. With
// cullBack, rays reaching a face from behind pass through. Hits at t in [0, tMax].
inline bool IntersectRayTriangle(const Vector3& origin, const Vector3& dir, const Vector3& v0,
                                 const Vector3& e1, const Vector3& e2, bool cullBack, float tMax,
                                 float& t, float& u, float& v) {
    const Vector3 p = glm::cross(dir, e2);
    const float det = glm::dot(e1, p);  // > 0 for front faces
    if (cullBack ? !(det > 0.0f) : !(det != 0.0f)) return false;
    const float invDet = 1.0f / det;
    const Vector3 s = origin - v0;
    const float uu = glm::dot(s, p) * invDet;
    if (uu < 0.0f || uu > 1.0f) return false;
    const Vector3 q = glm::cross(s, e1);
    const float vv = glm::dot(dir, q) * invDet;
    if (vv < 0.0f || uu + vv > 1.0f) return false;
    const float tt = glm::dot(e2, q) * invDet;
    if (!(tt >= 0.0f && tt <= tMax)) return false;
    t = tt;
    u = uu;
    v = vv;
    return true;
}

}  // namespace engine
