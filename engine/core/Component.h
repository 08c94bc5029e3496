// Component: behaviour attached to a game object, called by the engine through its life
// cycle (see Runtime.h for the order within a frame).
//
// On creation (once the object is active): Awake, then OnEnable. Before the first Update:
// Start. Every frame while enabled and active: Update, then LateUpdate. Also OnDisable,
// OnDestroy, OnApplicationPause(bool) and OnApplicationQuit. Exceptions that leave any of
// these are logged with the object and method, and the frame goes on.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace engine {

class GameObject;
class Transform;
struct TypeInfo;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    // A component is named after its game object.
    const std::string& name() const override;
    void SetName(std::string name) override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // The registered type of this component (null for unregistered test types).
    const TypeInfo* type() const;
    // The registered type name, or the C++ type name when unregistered.
    std::string typeName() const;

    // --- life cycle hooks ---------------------------------------------------------------
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // --- tasks --------------------------------------------------------------------------
    // Starts a task owned by this component; it runs at once up to its first wait. The
    // name lets StopCoroutine(name) find it.
    Coroutine* StartCoroutine(Task task, std::string name = {});
    // Starts the registered task method `method` (optionally with its one argument).
    Coroutine* StartCoroutine(std::string_view method);
    void StopCoroutine(Coroutine* coroutine);
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();

    // --- delayed calls of registered methods ----------------------------------------------
    void Invoke(std::string_view method, float delaySeconds);
    void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

protected:
    Component();
    Component(const Component& other);

private:
    friend class GameObject;
    friend class Scene;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    GameObject* gameObject_ = nullptr;
    Cloner cloner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not run since
    std::size_t sceneIndex_ = static_cast<std::size_t>(-1);
};

// Name kept for familiarity: every component here can be enabled and disabled.
using Behaviour = Component;

}  // namespace engine

#include "engine/core/GameObject.h"

template <class T>
T* engine::Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
