/*
 * Converts between Euler angles in degrees and quaternions, builds look rotations and grows, tests
 * and transforms axis-aligned boxes. Both Euler conversions must agree on the order Y * X * Z, so
 * a change to one needs the matching change in the other.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float WrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative such as -1e-6 rounds to exactly 360 in the addition above; snapping to 0
    // keeps the result below 360.
    if (a >= 360.0f - 1e-4f) a = 0.0f;
    return a;
}
}  // namespace

Quaternion EulerToQuaternion(const Vector3& degrees) {
    const Vector3 r = glm::radians(degrees);
    const Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
    return qy * qx * qz;
}

Vector3 QuaternionToEuler(const Quaternion& q) {
    // R = Ry * Rx * Rz; read the angles back from the rotation matrix.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row].
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    // sx is the sine of x; without the clamp, rounding just past 1 would make asin return NaN.
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold z into y.
        y = std::atan2(-m[0][2], m[0][0]);
        // At x = 90 or -90 degrees, y and z turn about the same line, so only their combination
        // can be recovered.
        z = 0.0f;
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)),
            WrapDegrees(glm::degrees(z))};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const float len = glm::length(forward);
    if (len < 1e-7f) return Quaternion(1, 0, 0, 0);
    const Vector3 f = forward / len;
    Vector3 r = glm::cross(up, f);
    // The cross product vanishes when up is parallel to forward. Looking along (0, 1, 0) with the
    // default up falls back to z and gives r = (-1, 0, 0), u = (0, 0, 1).
    if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = Vector3(1, 0, 0);
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: where x, y and z go
    return glm::normalize(glm::quat_cast(m));
}

void Bounds::Encapsulate(const Vector3& p) {
    *this = FromMinMax(glm::min(min(), p), glm::max(max(), p));
}

void Bounds::Encapsulate(const Bounds& b) {
    *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
}

bool Bounds::Contains(const Vector3& p) const {
    const Vector3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

Bounds Bounds::Transformed(const Matrix4& m) const {
    const Vector3 c = Vector3(m * Vector4(center, 1.0f));
    const glm::mat3 a(m);
    // Absolute values add up each axis's reach: extents of 1 turned 45 degrees about y become
    // about 1.414 in x and z.
    Vector3 e(0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) e[i] += std::abs(a[j][i]) * extents[j];
    return {c, e};
}

}  // namespace engine
