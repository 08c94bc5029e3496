/*
 * Owns a scene's objects and runs their components' callbacks, delayed calls and coroutines in
 * passes that the frame driver calls in turn. objects_ holds ownership, while roots_, components_
 * and pendingStart_ hold plain pointers that must be withdrawn before an object is freed. A
 * component enters through Register, waits in pendingStart_ for RunStarts, and takes part in
 * updates from then on. Callbacks can change these lists in mid-pass, so the passes walk by index,
 * and dropped entries are nulled or flagged first and swept later. Destruction requested during a
 * frame is queued and carried out by FlushDestroyed.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
Scene* currentScene = nullptr;
// Every live scene, so one that goes never stays behind as another's previous.
std::vector<Scene*>& LiveScenes() {
    static std::vector<Scene*> scenes;
    return scenes;
}

// A component named "Door" of type "Mover" gives "Door.Mover", which LogException extends to
// "Exception in Door.Mover.Update: ...".
std::string Describe(const Object* where) {
    if (!where) return "?";
    if (auto* c = dynamic_cast<const Component*>(where)) return c->name() + "." + c->typeName();
    return where->name();
}
}  // namespace

// previous_ takes the old current scene in the initialiser list, before the body overwrites
// currentScene.
Scene::Scene(std::string name) : name_(std::move(name)), previous_(currentScene) {
    currentScene = this;
    LiveScenes().push_back(this);
}

Scene::~Scene() {
    tearingDown_ = true;
    // This scene is current during its own teardown, so OnDisable and OnDestroy callbacks that ask
    // for Scene::Current() get the scene they belong to.
    Scene* saved = currentScene;
    currentScene = this;
    while (!roots_.empty()) DestroyNow(roots_.back()->gameObject());
    // A coroutine handle does not free its frame by itself. The check skips handles that Stop has
    // already destroyed and cleared.
    for (auto& c : coroutines_)
        if (c->root_) c->root_.destroy();
    coroutines_.clear();
    std::erase(LiveScenes(), this);
    // Splices this scene out of the chain: if B was opened over A and C over B, destroying B
    // leaves C pointing back to A.
    for (Scene* other : LiveScenes())
        if (other->previous_ == this) other->previous_ = previous_;
    // Destroying the current scene falls back to the one before it; destroying another leaves the
    // caller's current scene in place.
    currentScene = saved == this ? previous_ : saved;
}

Scene* Scene::Current() { return currentScene; }

void Scene::MakeCurrent() { currentScene = this; }

// A name containing a slash is treated as a path, anything else as a plain name. Both searches go
// depth first and return the first match, or null.
GameObject* Scene::Find(std::string_view nameOrPath, bool includeInactive) const {
    auto visible = [&](const Transform* t) {
        return includeInactive || t->gameObject()->activeInHierarchy();
    };
    if (nameOrPath.find('/') != std::string_view::npos) {
        const bool fromRoot = nameOrPath.front() == '/';
        std::string_view path = fromRoot ? nameOrPath.substr(1) : nameOrPath;
        // "/A/B/C" gives first "A" and rest "B/C", which is looked up below each root named A.
        // "/A" leaves rest empty, so the root itself is the hit.
        const std::size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        const std::string_view rest =
            slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Depth-first over candidates for the first name: the roots only, or every object.
        std::vector<const Transform*> stack(roots_.rbegin(), roots_.rend());
        while (!stack.empty()) {
            const Transform* t = stack.back();
            stack.pop_back();
            if (t->gameObject()->name() == first) {
                // A candidate whose remaining path fails, or ends at a hidden object, does not end
                // the search, since a later object may share the first name.
                Transform* hit = rest.empty() ? const_cast<Transform*>(t) : t->Find(rest);
                if (hit && visible(hit)) return hit->gameObject();
            }
            // Without a leading slash the path may begin at any depth, so children become
            // candidates too. They are pushed in reverse to be popped in sibling order.
            if (!fromRoot)
                for (auto it = t->children().rbegin(); it != t->children().rend(); ++it)
                    stack.push_back(*it);
        }
        return nullptr;
    }
    std::vector<const Transform*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        // Skips the children as well: nothing below an inactive object is active in the hierarchy.
        if (!visible(t)) continue;
        if (t->gameObject()->name() == nameOrPath) return t->gameObject();
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it)
            stack.push_back(*it);
    }
    return nullptr;
}

// --- objects ----------------------------------------------------------------------------

GameObject* Scene::NewObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), this));
    GameObject* go = owned.get();
    // The object's slot in objects_, which lets TakeObject remove it without a search. It has to
    // be updated whenever the object changes slot.
    go->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    Transform* t = go->transform();
    if (parent) {
        t->parent_ = parent;
        parent->children_.push_back(t);
        // A child created under an inactive parent starts out inactive in the hierarchy; a root
        // keeps the value its constructor gave it.
        go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
    } else {
        roots_.push_back(t);
    }
    return go;
}

void Scene::AddRoot(Transform* t, int index) {
    // With three roots, index 1 inserts in second place, while -1 or 3 appends.
    if (index < 0 || index >= static_cast<int>(roots_.size())) roots_.push_back(t);
    else roots_.insert(roots_.begin() + index, t);
}

void Scene::RemoveRoot(Transform* t) { std::erase(roots_, t); }

void Scene::Register(Component* c) {
    if (dynamic_cast<Transform*>(c)) return;  // transforms have no per-frame work
    c->sceneIndex_ = components_.size();
    components_.push_back(c);
    pendingStart_.push_back(c);
}

void Scene::Unregister(Component* c) {
    // ReleaseObject passes transforms here too, although Register never gave them a slot, so the
    // slot is cleared only if it really holds this component. It is nulled rather than erased
    // because a pass may be walking the list and the other components' indices must stay valid
    // until FlushDestroyed closes the gaps.
    if (c->sceneIndex_ < components_.size() && components_[c->sceneIndex_] == c)
        components_[c->sceneIndex_] = nullptr;
    std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
}

void Scene::RequestDestroy(Object* o) { destroyQueue_.push_back(o->handle()); }

// Works in two rounds: callbacks run over the whole subtree while all of it still exists, and only
// then is memory released. An OnDestroy can therefore still reach its parent, children and
// siblings.
void Scene::DestroyNow(GameObject* go) {
    // Children first is not required; the whole subtree is told, then released.
    std::vector<GameObject*> subtree;
    std::vector<Transform*> stack{go->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        // Each parent is recorded before its descendants, which is why walking this list backwards
        // releases descendants first.
        subtree.push_back(t->gameObject());
        for (Transform* child : t->children()) stack.push_back(child);
    }
    for (GameObject* g : subtree) {
        // Indexed with a fresh size each time, as a callback may add a component to this object.
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->onEnableCalled_) {
                // Cleared before the call, so a callback that leads back here does not get a
                // second OnDisable.
                c->onEnableCalled_ = false;
                Contain(c, "OnDisable", [&] { c->OnDisable(); });
            }
            // A component that never awoke gets no OnDestroy, but its tasks are stopped all the
            // same.
            if (c->awoken_ && c != g->transform()) Contain(c, "OnDestroy", [&] { c->OnDestroy(); });
            StopAll(*c);
        }
    }
    // For a root this also takes it out of roots_, which the scene destructor's loop relies on to
    // come to an end.
    go->transform()->DetachFromParent();
    // Release leaves first so no child outlives its parent's transform.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) ReleaseObject(*it);
}

// Fills the gap with the last object instead of shifting the rest: taking slot 1 of five moves the
// object in slot 4 to slot 1. The order of objects_ therefore carries no meaning.
std::unique_ptr<GameObject> Scene::TakeObject(GameObject* go) {
    const std::size_t index = go->sceneIndex_;
    std::unique_ptr<GameObject> owned = std::move(objects_[index]);
    // Skipped for the last object, whose slot has just been emptied and must not be read through.
    if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->sceneIndex_ = index;
    }
    objects_.pop_back();
    return owned;
}

void Scene::ReleaseObject(GameObject* go) {
    for (auto& c : go->components_) Unregister(c.get());
    std::unique_ptr<GameObject> owned = TakeObject(go);
    // The links are cut before owned goes out of scope, so the object is destroyed with no
    // pointers to relatives that may already be gone.
    owned->transform_->children_.clear();
    owned->transform_->parent_ = nullptr;
}

void Scene::MoveRoot(GameObject* root, Scene& to) {
    // Moving to the same scene, or moving an object this scene does not hold, does nothing.
    if (&to == this || root->scene_ != this) return;
    if (root->transform()->parent_) {
        Log::Error("MoveRoot: '" + root->name() + "' is not a root object");
        return;
    }
    RemoveRoot(root->transform());
    to.AddRoot(root->transform());
    std::vector<Transform*> stack{root->transform()};
    while (!stack.empty()) {
        GameObject* go = stack.back()->gameObject();
        stack.pop_back();
        for (Transform* child : go->transform()->children()) stack.push_back(child);
        // Has to come before sceneIndex_ is changed, because TakeObject uses it as an index into
        // this scene's objects_.
        std::unique_ptr<GameObject> owned = TakeObject(go);
        go->scene_ = &to;
        go->sceneIndex_ = to.objects_.size();
        to.objects_.push_back(std::move(owned));
        for (auto& owned_c : go->components_) {
            Component* c = owned_c.get();
            if (dynamic_cast<Transform*>(c)) continue;
            // Asked before Unregister, which wipes the entry being looked for. Without it a moved
            // component would either miss its Start or get a second one.
            const bool waitsForStart =
                std::find(pendingStart_.begin(), pendingStart_.end(), c) != pendingStart_.end();
            Unregister(c);
            c->sceneIndex_ = to.components_.size();
            to.components_.push_back(c);
            if (waitsForStart) to.pendingStart_.push_back(c);
        }
    }
    // By now every moved object points at the target scene, so this test picks out the tasks and
    // invocations whose owners went along.
    const auto movedOwner = [&](const Component* c) {
        return c && c->gameObject() && c->gameObject()->scene_ == &to;
    };
    // Moving the owning pointer keeps the Coroutine at its address, so pointers handed out by
    // Start remain usable. The emptied entries are erased below.
    for (auto& co : coroutines_)
        if (movedOwner(co->owner_.get())) to.coroutines_.push_back(std::move(co));
    std::erase(coroutines_, nullptr);
    // The copy keeps its due time and its cancelled state. The original is flagged, and RunInvokes
    // sweeps it out later.
    for (Invocation& inv : invocations_)
        if (movedOwner(inv.owner.get())) {
            to.invocations_.push_back(inv);
            inv.cancelled = true;
        }
}

void Scene::FlushDestroyed() {
    // OnDestroy may destroy more objects; they go in this same flush. The queue holds
    // handles: a parent's release may already have taken a queued child.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* o = destroyQueue_[i]->object;
        // An object queued twice is destroyed once, because its handle reads as null the second
        // time.
        if (!o) continue;
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            DestroyNow(go);
        } else if (auto* c = dynamic_cast<Component*>(o); c && c->gameObject()) {
            c->gameObject()->RemoveComponentNow(c);
        }
    }
    destroyQueue_.clear();
    std::erase(components_, nullptr);
    // Closing the gaps shifts the slots: in [A, null, C], C moves from 2 to 1. Unregister depends
    // on these indices, so they are renumbered at once.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->sceneIndex_ = i;
    std::erase(pendingStart_, nullptr);
}

// --- life cycle -------------------------------------------------------------------------

void Scene::RunStarts() {
    // Start may add components; they start in this same pass. Those asleep or disabled
    // keep their place (a scene holds hundreds, every hidden part: copying them out each
    // frame allocated), so one destroyed by another's Start is dropped with its slot.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c || !c->awoken_ || !c->isActiveAndEnabled()) continue;
        // Marked as started and taken off the list before the call, so a Start that throws is not
        // tried again.
        c->started_ = true;
        pendingStart_[i] = nullptr;
        Contain(c, "Start", [&] { c->Start(); });
    }
    std::erase(pendingStart_, nullptr);
}

void Scene::RunUpdates() {
    // Components added during the pass lie beyond n and wait for a later one. The bound stays
    // valid because Unregister nulls slots without shrinking the list.
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) Contain(c, "Update", [&] { c->Update(); });
    }
}

void Scene::RunLateUpdates() {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        // A component first enabled during this frame's Update has not had its Start yet, so it
        // gets no LateUpdate until a later frame.
        if (c && c->started_ && c->isActiveAndEnabled())
            Contain(c, "LateUpdate", [&] { c->LateUpdate(); });
    }
}

void Scene::Broadcast(void (Component::*hook)(), const char* hookName) {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        // Asks for awoken_ rather than started_, so a component still waiting for its Start is
        // told as well.
        if (c && c->awoken_ && c->isActiveAndEnabled()) Contain(c, hookName, [&] { (c->*hook)(); });
    }
}

void Scene::BroadcastPause(bool paused) {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->awoken_ && c->isActiveAndEnabled())
            Contain(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
}

// Must be called from inside a catch block: the bare throw raises the current exception again to
// read its message, and with none active it would terminate the program.
void Scene::LogException(const Object* where, std::string_view what) {
    std::string message;
    try {
        throw;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown exception";
    }
    Log::Error("Exception in " + Describe(where) + "." + std::string(what) + ": " + message);
}

// --- invocations ------------------------------------------------------------------------

void Scene::AddInvoke(Component& owner, std::string_view method, float delay, float repeat) {
    // A negative delay counts as zero, and a negative repeat means the call is made once. The
    // delay runs on Time::time(), not on unscaled time.
    invocations_.push_back({Ref<Component>(&owner), std::string(method),
                            Time::time() + std::max(0.0f, delay), repeat, false});
}

// An empty method matches every invocation of the owner. Entries are only flagged, since this may
// be called from a method that RunInvokes is running.
void Scene::CancelInvokes(const Component& owner, std::string_view method) {
    for (Invocation& inv : invocations_)
        if (inv.owner.get() == &owner && (method.empty() || inv.method == method))
            inv.cancelled = true;
}

bool Scene::IsInvoking(const Component& owner, std::string_view method) const {
    for (const Invocation& inv : invocations_)
        if (!inv.cancelled && inv.owner.get() == &owner && (method.empty() || inv.method == method))
            return true;
    return false;
}

void Scene::RunInvokes() {
    const double now = Time::time();
    // Invocations added by the calls below wait for the next pass, even with no delay, so a method
    // that invokes itself again cannot loop within a frame.
    const std::size_t n = invocations_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (invocations_[i].cancelled || now < invocations_[i].due) continue;
        Component* owner = invocations_[i].owner.get();
        if (!owner) {
            invocations_[i].cancelled = true;
            continue;
        }
        const std::string method = invocations_[i].method;
        if (invocations_[i].repeat >= 0) {
            // Counted from the previous due time, so lateness does not add up: due at 1.0 with
            // repeat 0.5 and run at 1.02, it is next due at 1.5. After a long frame it catches up
            // by one call per pass. The minimum keeps the due time moving when repeat is zero.
            invocations_[i].due += std::max(invocations_[i].repeat, 1e-6f);
        } else {
            // Flagged before the call, so IsInvoking called from a method on its last run no
            // longer counts that run.
            invocations_[i].cancelled = true;
        }
        // The call may add invocations (the vector may move): nothing is held across it.
        Contain(owner, method, [&] {
            if (!Registry::Call(*owner, method))
                Log::Error("Invoke: " + owner->typeName() + " has no method '" + method + "'");
        });
    }
    std::erase_if(invocations_, [](const Invocation& inv) { return inv.cancelled; });
}

// --- tasks ------------------------------------------------------------------------------

Coroutine* Scene::Start(Component& owner, Task task, std::string name) {
    auto co = std::make_unique<Coroutine>();
    Coroutine* raw = co.get();
    co->name_ = std::move(name);
    co->owner_ = Ref<Component>(&owner);
    // The scene takes over the coroutine frame here and has to destroy it itself, in ResumeNow,
    // Stop or the destructor.
    co->root_ = task.release();
    co->root_.promise().root = raw;
    co->leaf_ = co->root_;
    co->wait_.kind = Wait::Kind::NextFrame;
    co->wait_.frame = Time::frameCount();
    // Listed before the first resume, because Stop searches this list and the task may stop itself
    // in its first step.
    coroutines_.push_back(std::move(co));
    ResumeNow(raw);
    return raw;
}

void Scene::ResumeNow(Coroutine* co) {
    if (co->finished_ || co->running_) return;
    co->running_ = true;
    // Cleared before resuming, since the next wait is recorded while the body runs and clearing it
    // afterwards would lose it.
    co->wait_ = Wait{};
    co->leaf_.resume();
    co->running_ = false;
    if (co->root_.done()) {
        co->finished_ = true;
        if (co->root_.promise().exception) {
            // The exception was kept in the promise; it is thrown again here because LogException
            // needs an active one.
            try {
                std::rethrow_exception(co->root_.promise().exception);
            } catch (...) {
                LogException(co->owner_.get(), co->name_.empty() ? "task" : co->name_);
            }
        }
    }
    // A stop asked for while the task was running takes effect here, now that the frame is
    // suspended and may be destroyed.
    if (co->finished_ || co->stopRequested_) {
        co->finished_ = true;
        co->root_.destroy();
        co->root_ = {};
    }
}

void Scene::Stop(Coroutine* target) {
    // The target is compared by address and not read, so null or a pointer to a task already swept
    // matches nothing.
    for (auto& co : coroutines_) {
        if (co.get() != target || co->finished_) continue;
        if (co->running_) {
            // Destroying a frame that is still executing is undefined behaviour, so a task that
            // stops itself runs on to its next suspension.
            co->stopRequested_ = true;
        } else {
            co->finished_ = true;
            co->root_.destroy();
            co->root_ = {};
        }
    }
}

void Scene::StopAll(const Component& owner, std::string_view name) {
    for (auto& co : coroutines_)
        if (co->owner_.get() == &owner && (name.empty() || co->name_ == name)) Stop(co.get());
}

// Called twice a frame: with false it wakes every kind of wait except end of frame, with true it
// wakes just those.
void Scene::RunTasks(bool endOfFrame) {
    const long long frame = Time::frameCount();
    // Tasks started during the pass have already run their first step inside Start, so they are
    // left for a later pass.
    const std::size_t n = coroutines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Coroutine* co = coroutines_[i].get();
        if (co->finished_ || co->running_) continue;
        if (!co->owner_) {
            Stop(co);
            continue;
        }
        const Wait& w = co->wait_;
        bool ready = false;
        // End-of-frame waits ignore the frame number, so a task that asks during Update resumes in
        // the same frame. Other waits need a later frame: one recorded in frame 10 is tested from
        // frame 11 on, even if it asked for zero seconds.
        if (endOfFrame) {
            ready = w.kind == Wait::Kind::EndOfFrame;
        } else if (frame > w.frame) {
            switch (w.kind) {
                case Wait::Kind::None:
                case Wait::Kind::NextFrame: ready = true; break;
                case Wait::Kind::EndOfFrame: ready = false; break;
                case Wait::Kind::Seconds: ready = Time::time() >= w.until; break;
                case Wait::Kind::SecondsRealtime: ready = Time::unscaledTime() >= w.until; break;
                case Wait::Kind::Operation: ready = !w.operation || w.operation->isDone(); break;
                // A missing predicate counts as met. One that throws is logged and ends its task,
                // with ready still false so that the task is not resumed.
                case Wait::Kind::Until: {
                    try {
                        ready = !w.predicate || w.predicate();
                    } catch (...) {
                        LogException(co->owner_.get(), co->name_);
                        Stop(co);
                    }
                    break;
                }
            }
        }
        if (ready) ResumeNow(co);
    }
    // Swept once no index is in use; until then finished tasks stay listed and are passed over.
    std::erase_if(coroutines_, [](const std::unique_ptr<Coroutine>& c) { return c->finished_; });
}

}  // namespace engine
