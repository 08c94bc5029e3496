/*
 * Keeps one flat list of enabled colliders and answers ray casts by testing them in turn. Each
 * collider stores its own slot in the list, so adding and removing need no search. A cast filters
 * by current scene and layer, then leaves the shape test to Collider::Raycast.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

std::vector<Collider*>& Listed() {
    static std::vector<Collider*> colliders;
    return colliders;
}

// Colliders of a scene being built in the background stay out of the current one's casts.
bool Takes(const Collider& c, int layerMask, const Scene* scene) {
    const GameObject* go = c.gameObject();
    // For layer 3, mask 8 shifts down to 1 and passes, while mask 4 gives 0 and fails. As
    // unsigned, AllLayers has every bit set.
    return go && go->scene() == scene &&
           ((static_cast<unsigned>(layerMask) >> static_cast<unsigned>(go->layer())) & 1u);
}

}  // namespace

const std::vector<Collider*>& Physics::colliders() { return Listed(); }

void Physics::Add(Collider* collider) {
    // A repeated Add is ignored, so a collider holds one slot at most.
    if (collider->physicsIndex_ != Collider::kNotListed) return;
    collider->physicsIndex_ = Listed().size();
    Listed().push_back(collider);
}

void Physics::Remove(Collider* collider) {
    const std::size_t i = collider->physicsIndex_;
    if (i == Collider::kNotListed) return;
    std::vector<Collider*>& list = Listed();
    // The last entry fills the gap: removing A from A, B, C leaves C, B. List order is therefore
    // not kept.
    list[i] = list.back();
    list[i]->physicsIndex_ = i;
    list.pop_back();
    // Must come last, since a collider that was itself the last entry has just had its index
    // rewritten above.
    collider->physicsIndex_ = Collider::kNotListed;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    const Scene* scene = Scene::Current();
    bool found = false;
    float nearest = maxDistance;
    for (const Collider* c : Listed()) {
        if (!Takes(*c, layerMask, scene)) continue;
        RaycastHit h;
        // Each collider only has to beat the nearest hit so far.
        if (c->Raycast(ray, h, nearest)) {
            nearest = h.distance;
            // The caller's hit is written only on success and stays as it was when nothing is
            // found.
            hit = std::move(h);
            found = true;
        }
    }
    return found;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> results;
    RaycastAll(ray, results, maxDistance, layerMask);
    return results;
}

int Physics::RaycastAll(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance,
                        int layerMask) {
    results.clear();
    const Scene* scene = Scene::Current();
    for (const Collider* c : Listed()) {
        if (!Takes(*c, layerMask, scene)) continue;
        RaycastHit h;
        if (c->Raycast(ray, h, maxDistance)) results.push_back(std::move(h));
    }
    // Hits at equal distance keep their list order.
    std::stable_sort(results.begin(), results.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return static_cast<int>(results.size());
}

}  // namespace engine
