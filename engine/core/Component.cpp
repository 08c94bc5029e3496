/*
 * Keeps a component's enabled flag in step with its OnEnable and OnDisable hooks, and passes
 * naming, coroutine and delayed-call requests on to its game object or that object's scene.
 * GameObject sets gameObject_ on attaching; until then those requests do nothing and the name is
 * the component's own. The scene holds the running tasks and pending calls, so no queue lives
 * here. Registered type data turns a method name into a task.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"

namespace engine {

Component::Component() = default;

// A copy starts a fresh life: not attached, not awake, not started.
Component::Component(const Component& other)
    : Object(other), cloner_(other.cloner_), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
    return gameObject_ ? gameObject_->name() : Object::name();
}

void Component::SetName(std::string name) {
    if (gameObject_) gameObject_->SetName(std::move(name));
    else Object::SetName(std::move(name));
}

// onEnableCalled_ keeps the two hooks paired. It changes before the hook runs, so an OnEnable that
// calls SetEnabled(false) still gets its OnDisable. Coroutines go on running after a disable;
// deactivating the game object is what stops them.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; GameObject::ActivateComponents reads it on the
    // next activation.
    if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
    if (enabled && awoken_ && !onEnableCalled_) {
        onEnableCalled_ = true;
        Scene::Contain(this, "OnEnable", [&] { OnEnable(); });
    } else if (!enabled && onEnableCalled_) {
        onEnableCalled_ = false;
        Scene::Contain(this, "OnDisable", [&] { OnDisable(); });
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

const TypeInfo* Component::type() const { return Registry::Of(*this); }

std::string Component::typeName() const {
    if (const TypeInfo* t = type()) return t->name;
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(*this).name();
    std::free(demangled);
    // Keeps what follows the last "::", so "engine::Component" gives "Component".
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

Coroutine* Component::StartCoroutine(Task task, std::string name) {
    if (!gameObject_ || !task.valid()) return nullptr;
    if (!gameObject_->activeInHierarchy()) {
        Log::Error("Coroutine '" + name + "' couldn't be started because the game object '" +
                   this->name() + "' is inactive");
        return nullptr;
    }
    return gameObject_->scene()->Start(*this, std::move(task), std::move(name));
}

// Passes the method's own name on as the task's name, which is how StopCoroutine(name) can find it
// later. The method is called with an empty Value.
Coroutine* Component::StartCoroutine(std::string_view method) {
    const TypeInfo* t = type();
    const MethodInfo* m = t ? t->FindMethod(method) : nullptr;
    if (!m || !m->returnsTask) {
        Log::Error("Coroutine '" + std::string(method) + "' couldn't be started: " + typeName() +
                   " has no such task method");
        return nullptr;
    }
    return StartCoroutine(m->task(*this, Value()), std::string(method));
}

void Component::StopCoroutine(Coroutine* coroutine) {
    if (gameObject_ && coroutine) gameObject_->scene()->Stop(coroutine);
}

void Component::StopCoroutine(std::string_view name) {
    if (gameObject_) gameObject_->scene()->StopAll(*this, name);
}

void Component::StopAllCoroutines() {
    if (gameObject_) gameObject_->scene()->StopAll(*this);
}

// The -1 repeat marks a single call; InvokeRepeating raises a negative repeat to 0, so -2 is not
// taken for one.
void Component::Invoke(std::string_view method, float delaySeconds) {
    if (gameObject_) gameObject_->scene()->AddInvoke(*this, method, delaySeconds, -1.0f);
}

void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
    if (gameObject_)
        gameObject_->scene()->AddInvoke(*this, method, delaySeconds,
                                        repeatSeconds < 0 ? 0 : repeatSeconds);
}

// The empty name passed here and in IsInvoking() stands for every method of this component.
void Component::CancelInvoke() {
    if (gameObject_) gameObject_->scene()->CancelInvokes(*this, {});
}

void Component::CancelInvoke(std::string_view method) {
    if (gameObject_) gameObject_->scene()->CancelInvokes(*this, method);
}

bool Component::IsInvoking() const {
    return gameObject_ && gameObject_->scene()->IsInvoking(*this, {});
}

bool Component::IsInvoking(std::string_view method) const {
    return gameObject_ && gameObject_->scene()->IsInvoking(*this, method);
}

}  // namespace engine
