// GameObject: a named node of the scene with a transform and components.
//
// The scene owns every object; a parent's destruction destroys its children. Everything
// else holds objects through Ref<GameObject>. Find looks up active objects by name or by
// path ("A/B/C", "/A/B" from a root); Transform::Find also sees inactive children.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class Transform;
class Scene;
class Value;

class GameObject final : public Object {
public:
    // Creates an object in the current scene, under `parent` (or at the root).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // Deep copy with children and components; the copy is named original + "(Clone)".
    // Without a parent the copy stands where the original stands in the world; under a
    // parent it keeps the original's local placement unless worldPositionStays.
    // References between the copied objects are re-pointed at the copies.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                                   bool worldPositionStays = false);
    // First active object with this name, or at this path; null when none.
    static GameObject* Find(std::string_view nameOrPath);
    // Like Find, inactive objects included.
    static GameObject* FindIncludingInactive(std::string_view nameOrPath);

    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    int layer() const { return layer_; }
    void SetLayer(int layer);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Adds a component of type T. Adding a Transform subtype (such as a RectTransform)
    // replaces the object's transform, keeping its place in the hierarchy.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    // Adds a component by its registered type name; null when unknown.
    Component* AddComponent(std::string_view typeName);

    template <class T>
    T* GetComponent() const;
    Component* GetComponent(std::string_view typeName) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the registered method on every component of this object that has it.
    // Returns false when no component has it.
    bool SendMessage(std::string_view method) const;
    bool SendMessage(std::string_view method, std::string_view argument) const;
    bool SendMessage(std::string_view method, const Value& argument) const;

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend class Object;
    GameObject(std::string name, Scene* scene);

    Component* Attach(std::unique_ptr<Component> component);
    void ReplaceTransform(std::unique_ptr<Transform> transform);
    void RemoveComponentNow(Component* component);
    void RefreshActiveInHierarchy(bool parentActive);
    void ActivateComponents();
    void DeactivateComponents();

    std::size_t sceneIndex_ = 0;

    Scene* scene_;
    Transform* transform_ = nullptr;  // also in components_[0]
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
};

}  // namespace engine

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

namespace detail {
// The hierarchy as the templates below need it, without Transform's definition.
const std::vector<Transform*>& ChildrenOf(const GameObject* go);
GameObject* ObjectOf(const Transform* t);
const Transform* ParentOf(const GameObject* go);

template <class T>
std::unique_ptr<Component> CloneAs(const Component& c) {
    return std::make_unique<T>(static_cast<const T&>(c));
}
}  // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    if constexpr (std::is_copy_constructible_v<T>) component->cloner_ = &detail::CloneAs<T>;
    T* raw = component.get();
    if constexpr (std::is_base_of_v<Transform, T>) {
        ReplaceTransform(std::move(component));
    } else {
        Attach(std::move(component));
    }
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : detail::ChildrenOf(this))
        if (T* t = detail::ObjectOf(child)->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : detail::ChildrenOf(this))
        for (T* t : detail::ObjectOf(child)->GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* go = this; go;) {
        if (T* c = go->GetComponent<T>()) return c;
        const Transform* parent = detail::ParentOf(go);
        go = parent ? detail::ObjectOf(parent) : nullptr;
    }
    return nullptr;
}

}  // namespace engine
