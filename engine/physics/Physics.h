// Physics: ray casts against the colliders of the current scene.
//
// Layer masks select objects by layer: bit n stands for layer n (mask 2048 = layer 11).
// Only enabled colliders on active objects take part; the list of them is kept up to date
// by the colliders themselves, so a cast allocates nothing and never walks the scene.
#pragma once

#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

class Physics {
public:
    static constexpr int AllLayers = -1;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Nearest hit within maxDistance on a layer in layerMask.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = AllLayers);
    // Whether anything is hit at all.
    static bool Raycast(const Ray& ray, float maxDistance = Infinity, int layerMask = AllLayers);
    // The nearest hit of every collider the ray reaches, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              int layerMask = AllLayers);
    // The same into a caller's vector (cleared first), so repeated casts reuse its storage.
    static int RaycastAll(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance,
                          int layerMask);

    // Mesh faces seen from behind are passed through unless this is set (as the renderer
    // culls them, what cannot be seen cannot be hit).
    static inline bool queriesHitBackfaces = false;

    // Colliders currently taking part, in every scene.
    static const std::vector<Collider*>& colliders();

private:
    friend class Collider;
    static void Add(Collider* collider);
    static void Remove(Collider* collider);
};

}  // namespace engine
