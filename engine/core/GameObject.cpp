/*
 * Builds game objects, switches them on and off, and copies whole trees of them. Activity flows
 * down the hierarchy: a change to one object's own flag is combined with its parent's state, and
 * the result drives the hooks of its components and then its children. awoken_ and onEnableCalled_
 * on each component record which hooks have run, so that repeated or nested changes don't run them
 * twice. Components are owned here, while the scene is told of those attached, cloned or removed.
 */
#include "engine/core/GameObject.h"

#include <unordered_map>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"

namespace engine {

namespace detail {
const std::vector<Transform*>& ChildrenOf(const GameObject* go) {
    return go->transform()->children();
}
GameObject* ObjectOf(const Transform* t) { return t->gameObject(); }
const Transform* ParentOf(const GameObject* go) { return go->transform()->parent(); }
}  // namespace detail

// The plain Transform made here takes slot 0 of components_, where ReplaceTransform and
// Instantiate expect it. It is marked awake at once, so ActivateComponents skips its Awake.
GameObject::GameObject(std::string name, Scene* scene) : Object(std::move(name)), scene_(scene) {
    auto t = std::make_unique<Transform>();
    t->cloner_ = &detail::CloneAs<Transform>;
    t->gameObject_ = this;
    t->awoken_ = true;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

// The parent's scene wins over the current one, so a child lands in the same scene as its parent.
// Throws when there is neither.
GameObject* GameObject::Create(std::string name, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene() : Scene::Current();
    if (!scene) throw std::logic_error("GameObject::Create with no current scene");
    return scene->NewObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    Scene* s = Scene::Current();
    return s ? s->Find(nameOrPath, false) : nullptr;
}

GameObject* GameObject::FindIncludingInactive(std::string_view nameOrPath) {
    Scene* s = Scene::Current();
    return s ? s->Find(nameOrPath, true) : nullptr;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range("layer must be 0..31");
    layer_ = layer;
}

// Setting the same value again runs no hooks. A root counts as having an active parent.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const Transform* parent = transform_->parent();
    RefreshActiveInHierarchy(parent ? parent->gameObject()->activeInHierarchy_ : true);
}

// An object is active only when its own flag and its parent's state both are: activeSelf_ true
// under an inactive parent gives false. The new state is stored before the hooks run, so they see
// it, and this object's components are handled before its children's.
void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        if (now) ActivateComponents();
        else DeactivateComponents();
    }
    // Index loop: an Awake or OnEnable below may add children.
    const std::vector<Transform*>& children = transform_->children();
    // Reads activeInHierarchy_ afresh rather than `now`, because a hook above may have switched
    // this object again.
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->gameObject()->RefreshActiveInHierarchy(activeInHierarchy_);
}

// Gives each component its first Awake and, if enabled, its OnEnable before moving to the next. An
// Awake that deactivates the object ends the loop; components not reached get their Awake on a
// later activation.
void GameObject::ActivateComponents() {
    // Index loop: Awake may add components.
    for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
        // The raw pointer stays good when Awake adds a component: the vector may move its
        // unique_ptrs, but not what they own.
        Component* c = components_[i].get();
        if (!c->awoken_) {
            c->awoken_ = true;
            Scene::Contain(c, "Awake", [&] { c->Awake(); });
        }
        if (c->enabled_ && !c->onEnableCalled_ && activeInHierarchy_) {
            c->onEnableCalled_ = true;
            Scene::Contain(c, "OnEnable", [&] { c->OnEnable(); });
        }
    }
}

void GameObject::DeactivateComponents() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->onEnableCalled_) {
            c->onEnableCalled_ = false;
            Scene::Contain(c, "OnDisable", [&] { c->OnDisable(); });
        }
        // Outside the if, so a disabled component's coroutines stop too. Delayed calls are not
        // cancelled here, unlike in RemoveComponentNow.
        scene_->StopAll(*c);
    }
}

// The component is linked, stored and registered before Awake, so Awake can already use its name,
// its siblings and the scene. On an inactive object the hooks wait for ActivateComponents.
Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    scene_->Register(c);
    if (activeInHierarchy_) {
        c->awoken_ = true;
        Scene::Contain(c, "Awake", [&] { c->Awake(); });
        // All three are checked again after Awake, which may have disabled the component,
        // deactivated the object or already caused OnEnable through SetEnabled.
        if (c->enabled_ && activeInHierarchy_ && !c->onEnableCalled_) {
            c->onEnableCalled_ = true;
            Scene::Contain(c, "OnEnable", [&] { c->OnEnable(); });
        }
    }
    return c;
}

// Moves the old transform's local placement, parent and children to the replacement, then destroys
// the old one. Any raw Transform pointer to the old one is invalid afterwards. The local placement
// the replacement came with is overwritten.
void GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
    Transform* old = transform_;
    Transform* t = replacement.get();
    t->gameObject_ = this;
    t->localPosition_ = old->localPosition_;
    t->localRotation_ = old->localRotation_;
    t->localScale_ = old->localScale_;
    t->parent_ = old->parent_;
    t->children_ = old->children_;
    for (Transform* child : t->children_) child->parent_ = t;
    if (old->parent_) {
        for (auto& sibling : old->parent_->children_)
            if (sibling == old) sibling = t;
    } else {
        scene_->RemoveRoot(old);
        scene_->AddRoot(t, -1);
    }
    // Cleared before the old transform is destroyed, so it no longer refers to relatives that now
    // belong to the replacement.
    old->parent_ = nullptr;
    old->children_.clear();
    transform_ = t;
    components_[0] = std::move(replacement);  // the old transform goes; its Refs read none
    t->MarkDirty();
    if (activeInHierarchy_) {
        t->awoken_ = true;
        Scene::Contain(t, "Awake", [&] { t->Awake(); });
        t->onEnableCalled_ = true;
        Scene::Contain(t, "OnEnable", [&] { t->OnEnable(); });
    }
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeInfo* type = Registry::Find(typeName);
    if (!type || !type->create) return nullptr;
    return type->create(*this);
}

// A registered subtype of the wanted type matches too, and the first match in component order
// wins. Components already marked for destruction are passed over.
Component* GameObject::GetComponent(std::string_view typeName) const {
    const TypeInfo* wanted = Registry::Find(typeName);
    if (!wanted) return nullptr;
    for (auto& c : components_) {
        if (c->destroyRequested()) continue;
        const TypeInfo* t = Registry::Of(*c);
        if (t && t->IsA(wanted)) return c.get();
    }
    return nullptr;
}

// OnDisable runs first if an OnEnable is still open, then OnDestroy if Awake ever ran, both while
// the component is still attached and can reach its object and scene. Tasks and delayed calls go
// after the hooks, which also clears those the hooks started. A component that isn't on this
// object is ignored.
void GameObject::RemoveComponentNow(Component* component) {
    if (component == transform_) {
        Log::Error("A game object's transform cannot be removed on its own");
        return;
    }
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (components_[i].get() != component) continue;
        if (component->onEnableCalled_) {
            component->onEnableCalled_ = false;
            Scene::Contain(component, "OnDisable", [&] { component->OnDisable(); });
        }
        if (component->awoken_)
            Scene::Contain(component, "OnDestroy", [&] { component->OnDestroy(); });
        scene_->StopAll(*component);
        scene_->CancelInvokes(*component, {});
        // Holds the component alive past the erase, since Unregister still needs it.
        std::unique_ptr<Component> owned = std::move(components_[i]);
        components_.erase(components_.begin() + static_cast<std::ptrdiff_t>(i));
        scene_->Unregister(owned.get());
        return;
    }
}

bool GameObject::SendMessage(std::string_view method) const { return SendMessage(method, Value()); }

bool GameObject::SendMessage(std::string_view method, std::string_view argument) const {
    return SendMessage(method, Value(std::string(argument)));
}

// Inactive objects and disabled components get the message as well. The result says whether a
// component has the method, not whether the call succeeded.
bool GameObject::SendMessage(std::string_view method, const Value& argument) const {
    bool found = false;
    // Copy the list: a handler may add or remove components.
    std::vector<Ref<Component>> targets;
    for (auto& c : components_) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        // Reads null when an earlier handler destroyed this component.
        Component* c = ref.get();
        if (!c) continue;
        const TypeInfo* t = Registry::Of(*c);
        if (!t || !t->FindMethod(method)) continue;
        found = true;
        Scene::Contain(c, method, [&] { Registry::Call(*c, method, argument); });
    }
    return found;
}

// --- Instantiate ------------------------------------------------------------------------

namespace {

// `objects` leads from an original object, transform or component to its copy; a component that
// couldn't be copied has no entry. `copies` lists the new components whose references need
// re-pointing.
struct CloneMap {
    std::unordered_map<const Object*, Object*> objects;
    std::vector<Component*> copies;
};

GameObject* CloneTree(const GameObject* src, Transform* parent, CloneMap& map) {
    GameObject* copy = GameObject::Create(src->name(), parent);
    map.objects[src] = copy;
    map.objects[src->transform()] = copy->transform();
    copy->SetLayer(src->layer());
    copy->SetTag(src->tag());
    return copy;
}

}  // namespace

// Works in three passes: copy the tree under an inactive holder, re-point references from
// originals to copies, then move the root to its real parent and drop the holder. The order
// matters: a reference may lead to an object copied later, so none can be resolved until the whole
// tree exists.
GameObject* GameObject::Instantiate(const GameObject* original, Transform* parent,
                                    bool worldPositionStays) {
    if (!original) return nullptr;
    Scene* scene = parent ? parent->gameObject()->scene() : original->scene_;
    CloneMap map;

    // Build the copy inactive so no Awake runs before every reference is re-pointed.
    struct Pending {
        const GameObject* src;
        GameObject* copy;
    };
    std::vector<Pending> order;
    GameObject* holder = scene->NewObject("__instantiate", nullptr);
    holder->activeSelf_ = false;
    holder->RefreshActiveInHierarchy(true);

    // Depth-first, keeping child order.
    std::function<void(const GameObject*, Transform*)> copyNode = [&](const GameObject* src,
                                                                      Transform* under) {
        GameObject* copy = CloneTree(src, under, map);
        // Written directly rather than through SetActive, so no hooks run. A child switched off in
        // the original stays off in the copy.
        copy->activeSelf_ = src->activeSelf_;
        copy->activeInHierarchy_ = false;
        // Transform subtype (e.g. a rectangle transform) with its own state.
        if (typeid(*src->transform_) != typeid(Transform) && src->transform_->cloner_) {
            auto t = src->transform_->cloner_(*src->transform_);
            std::unique_ptr<Transform> tt(static_cast<Transform*>(t.release()));
            copy->ReplaceTransform(std::move(tt));
            // CloneTree mapped the transform that ReplaceTransform has just destroyed, so the
            // entry must be renewed.
            map.objects[src->transform()] = copy->transform();
        }
        // Must follow ReplaceTransform, which gives the cloned transform the placement of the new
        // object's default one.
        copy->transform_->localPosition_ = src->transform_->localPosition_;
        copy->transform_->localRotation_ = src->transform_->localRotation_;
        copy->transform_->localScale_ = src->transform_->localScale_;
        copy->transform_->MarkDirty();
        // Starts at 1 because slot 0 is the transform, handled above.
        for (std::size_t i = 1; i < src->components_.size(); ++i) {
            const Component* c = src->components_[i].get();
            if (c->destroyRequested()) continue;
            if (!c->cloner_) {
                Log::Warning("Instantiate: " + c->typeName() + " on '" + src->name() +
                             "' cannot be copied");
                continue;
            }
            // The clone keeps enabled_ and cloner_ but starts with awoken_ false, so it gets its
            // own Awake and can itself be cloned.
            std::unique_ptr<Component> cc = c->cloner_(*c);
            Component* raw = cc.get();
            raw->gameObject_ = copy;
            copy->components_.push_back(std::move(cc));
            scene->Register(raw);
            map.objects[c] = raw;
            map.copies.push_back(raw);
        }
        order.push_back({src, copy});
        for (Transform* child : src->transform_->children_)
            copyNode(child->gameObject(), copy->transform_);
    };
    copyNode(original, holder->transform_);

    // Re-point registered object fields that refer into the copied tree.
    for (Component* c : map.copies) {
        const TypeInfo* t = Registry::Of(*c);
        // Walks up the base types, since a type's list may leave out the fields registered on its
        // base.
        for (; t; t = t->base())
            for (const FieldInfo& f : t->fields) {
                if (f.type != FieldType::Object) continue;
                Object* target = std::get<Object*>(f.get(*c));
                auto it = map.objects.find(target);
                // References to objects outside the copied tree, and null ones, have no entry and
                // stay as they are.
                if (it != map.objects.end()) f.set(*c, it->second);
            }
        for (t = Registry::Of(*c); t; t = t->base())
            for (const EventInfo& e : t->events)
                for (PersistentCall& call : e.access(*c).persistentCalls) {
                    auto it = map.objects.find(call.target.get());
                    if (it != map.objects.end()) call.target = Ref<Object>(it->second);
                    // An object passed as the bound argument is re-pointed as well as the target.
                    if (call.argument.kind() != Value::Kind::Object) continue;
                    it = map.objects.find(call.argument.AsObject());
                    if (it != map.objects.end()) call.argument = Value(it->second);
                }
    }

    // copyNode records a node before going into its children, so the first entry is the root.
    GameObject* root = order.front().copy;
    root->SetName(original->name() + "(Clone)");
    Transform* rt = root->transform_;
    const Transform* ot = original->transform_;
    if (parent && !worldPositionStays) {
        rt->SetParent(parent, false);
    } else {
        // World values come from the original, because the copy still sits under the holder.
        const Vector3 p = ot->position();
        const Quaternion q = ot->rotation();
        const Vector3 s = ot->lossyScale();
        rt->SetParent(parent, false);
        rt->SetPosition(p);
        rt->SetRotation(q);
        // Dividing by the parent's world scale keeps the copy's world size: an original at scale 2
        // under a parent at scale 4 gets a local scale of 0.5. Without a parent the divisor is 1.
        const Vector3 ps = parent ? parent->lossyScale() : Vector3(1);
        rt->SetLocalScale(s / ps);
    }
    // Only after the root has moved out, since destroying the holder destroys whatever is still
    // under it.
    scene->DestroyNow(holder);
    return root;
}

}  // namespace engine
