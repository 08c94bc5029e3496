/*
 * Keeps closures in a mutex-guarded queue and runs them one at a time from LateUpdate, oldest
 * first.
 */
#include "game/shell/DoOnMainThread.h"

#include "engine/core/Registry.h"

namespace game {

void MainThreadQueue::Enqueue(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    actions_.push_back(std::move(action));
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return actions_.empty();
}

bool MainThreadQueue::RunOne() {
    std::function<void()> action;
    {
        std::lock_guard lock(mutex_);
        if (actions_.empty()) return false;
        action = std::move(actions_.front());
        actions_.pop_front();
    }
    // Outside the lock: the action may enqueue more.
    if (action) action();
    // True even for an empty std::function, which is dropped without a call, so the drain loop
    // goes on to the actions behind it.
    return true;
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(mutex_);
    actions_.clear();
}

void DoOnMainThread::LateUpdate() {
    while (ExecuteOnMainThread.RunOne()) {
    }
}

ENGINE_REGISTER_COMPONENT(DoOnMainThread, engine::Component) {}

}  // namespace game
