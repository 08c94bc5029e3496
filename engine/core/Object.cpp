/*
 * Gives each object a shared handle that its Refs look through, and clears that handle in the
 * destructor so they read as none from then on. Destroy only marks the object and queues it with
 * its scene, while DestroyImmediate has the scene or the owning game object remove it at once.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
std::atomic<std::uint64_t> nextObjectId{1};

Scene* SceneOf(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) return go->scene();
    if (auto* c = dynamic_cast<Component*>(object))
        return c->gameObject() ? c->gameObject()->scene() : nullptr;
    return nullptr;
}
}  // namespace

Object::Object(std::string name)
    : name_(std::move(name)), handle_(std::make_shared<detail::Handle>()), id_(nextObjectId++) {
    handle_->object = this;
}

// Copies the name only: the copy gets its own handle and id, so existing Refs keep pointing at the
// original.
Object::Object(const Object& other) : Object(other.name_) {}

Object::~Object() { handle_->object = nullptr; }

void Object::Destroy(Object* object) {
    // The flag makes repeated calls harmless, so an object is queued at most once.
    if (!object || object->destroyRequested_) return;
    object->destroyRequested_ = true;
    if (Scene* scene = SceneOf(object)) scene->RequestDestroy(object);
}

void Object::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        go->scene()->DestroyNow(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->gameObject()) c->gameObject()->RemoveComponentNow(c);
    }
}

}  // namespace engine
