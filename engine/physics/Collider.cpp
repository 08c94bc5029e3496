#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/physics/Physics.h"

namespace engine {

// A copy (Instantiate) is listed when its own OnEnable runs.
Collider::Collider(const Collider& other) : Component(other) {}

Collider::~Collider() { Physics::Remove(this); }

void Collider::OnEnable() { Physics::Add(this); }

void Collider::OnDisable() { Physics::Remove(this); }

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    const Transform* t = transform();
    const float length = glm::length(ray.direction);
    if (!t || !(maxDistance >= 0.0f) || !(length > 0.0f)) return false;
    const Vector3 direction = ray.direction / length;
    const Matrix4& toWorld = t->localToWorldMatrix();
    // A collapsed scale leaves no surface to hit (and no inverse).
    if (std::abs(glm::determinant(glm::mat3(toWorld))) < 1e-24f) return false;
    const Matrix4 toLocal = glm::inverse(toWorld);
    const Vector3 origin(toLocal * Vector4(ray.origin, 1.0f));
    const Vector3 dir(toLocal * Vector4(direction, 0.0f));
    LocalHit local;
    if (!RaycastLocal(origin, dir, maxDistance, local)) return false;

    // Normals go to world space through the inverse transpose, which keeps them
    // perpendicular to the surface under non-uniform scale.
    const glm::mat3 normalToWorld = glm::transpose(glm::mat3(toLocal));
    hit.distance = local.t;
    hit.point = ray.origin + direction * local.t;
    hit.normal = glm::normalize(normalToWorld * local.normal);
    const float smoothLength = glm::length(local.smoothNormal);
    hit.smoothNormal =
        smoothLength > 1e-20f ? glm::normalize(normalToWorld * local.smoothNormal) : hit.normal;
    hit.barycentricCoordinate = local.barycentric;
    hit.triangleIndex = local.triangle;
    hit.collider = const_cast<Collider*>(this);
    return true;
}

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

// Abstract: registered so derived types inherit "enabled" through it.
ENGINE_REGISTER_COMPONENT(Collider, Component) {}

}  // namespace engine
