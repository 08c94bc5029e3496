// Scene: the world. It owns every game object, the list of live components, the tasks
// and delayed calls, and the queue of objects to destroy at the end of the frame.
//
// One scene is current at a time; GameObject::Create and Find work on it. Constructing
// a Scene makes it current and destroying it restores the previous one, so a test can
// simply declare `engine::Scene scene;`.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Task.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name = "Scene");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene* Current();
    // Makes this scene current (the loader switches to a scene it built in the background).
    void MakeCurrent();

    const std::string& name() const { return name_; }
    const std::vector<Transform*>& roots() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }

    GameObject* Find(std::string_view nameOrPath, bool includeInactive) const;

    // Keeps `resource` alive until the scene is gone (the scene's asset library).
    void KeepAlive(std::shared_ptr<void> resource) { kept_.push_back(std::move(resource)); }

    // --- used by the runtime ------------------------------------------------------------
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunInvokes();
    void RunTasks(bool endOfFrame);
    void FlushDestroyed();
    void Broadcast(void (Component::*hook)(), const char* hookName);
    void BroadcastPause(bool paused);

    // --- used by objects and components -------------------------------------------------
    GameObject* NewObject(std::string name, Transform* parent);
    void AddRoot(Transform* t, int index = -1);
    void RemoveRoot(Transform* t);
    void Register(Component* c);
    void Unregister(Component* c);
    void RequestDestroy(Object* o);
    void DestroyNow(GameObject* go);
    // Hands a root object, its children, their components, tasks and delayed calls over
    // to `to` as they stand: nothing is woken, enabled or started again (an object kept
    // across a scene load).
    void MoveRoot(GameObject* root, Scene& to);

    Coroutine* Start(Component& owner, Task task, std::string name);
    void Stop(Coroutine* c);
    void StopAll(const Component& owner, std::string_view name = {});
    void ResumeNow(Coroutine* c);

    struct Invocation {
        Ref<Component> owner;
        std::string method;
        double due = 0;
        float repeat = -1;
        bool cancelled = false;
    };
    void AddInvoke(Component& owner, std::string_view method, float delay, float repeat);
    void CancelInvokes(const Component& owner, std::string_view method);
    bool IsInvoking(const Component& owner, std::string_view method) const;

    // Calls fn, logging an exception that leaves it with the object and method.
    template <class F>
    static void Contain(const Object* where, std::string_view what, F&& fn);
    static void LogException(const Object* where, std::string_view what);

private:
    void ReleaseObject(GameObject* go);
    std::unique_ptr<GameObject> TakeObject(GameObject* go);

    std::string name_;
    Scene* previous_ = nullptr;
    std::vector<std::shared_ptr<void>> kept_;  // released after every object
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Component*> components_;  // creation order
    std::vector<Component*> pendingStart_;
    std::vector<std::shared_ptr<detail::Handle>> destroyQueue_;
    std::vector<std::unique_ptr<Coroutine>> coroutines_;
    std::vector<Invocation> invocations_;
    bool tearingDown_ = false;
};

template <class F>
void Scene::Contain(const Object* where, std::string_view what, F&& fn) {
    try {
        fn();
    } catch (...) {
        LogException(where, what);
    }
}

}  // namespace engine
