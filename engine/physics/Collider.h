// Collider: a shape that ray casts can hit, on its object's layer (0-31).
//
// Enabled colliders on active objects are kept in the physics world's list (added in
// OnEnable, removed in OnDisable), so a ray cast never walks the scene. Shapes are
// tested in the object's local space through the inverse of its world matrix, so
// rotation and non-uniform scale still give world distances.
#pragma once

#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider : public Component {
public:
    ~Collider() override;

    // World-space box around the shape.
    virtual Bounds bounds() const = 0;
    // Nearest hit of this collider alone within maxDistance.
    // Ignores layers and whether the collider is enabled.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    void OnEnable() final;
    void OnDisable() final;

protected:
    Collider() = default;
    Collider(const Collider& other);

    // A hit in local space: t along the local direction, which carries world distances.
    struct LocalHit {
        float t = 0;
        Vector3 normal{0};        // local, any length
        Vector3 smoothNormal{0};  // local, any length; zero when the shape has none
        Vector3 barycentric{0};
        int triangle = -1;
    };
    virtual bool RaycastLocal(const Vector3& origin, const Vector3& dir, float maxT,
                              LocalHit& hit) const = 0;

private:
    friend class Physics;
    static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
    std::size_t physicsIndex_ = kNotListed;
};

}  // namespace engine
