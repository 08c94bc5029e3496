/*
 * Chains nested tasks into one resumable stack and records what that stack waits for. Awaiting a
 * task passes control straight to the child and the child's end passes it back, while leaf_ on the
 * root Coroutine follows the innermost task. The wait functions only fill in a Wait, which SetWait
 * stores on that root when the task suspends.
 */
#include "engine/core/Task.h"

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace engine {

std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // When A awaits B, leaf_ moves from A to B and has to return to A here; otherwise it would
    // still name the finished B.
    if (p.continuation) {
        if (p.root) p.root->leaf_ = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Task::~Task() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Task::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.root = parent.promise().root;
    child.continuation = parent;
    if (child.root) child.root->leaf_ = handle_;
    return handle_;
}

void Task::await_resume() {
    // The child's exception resurfaces inside the awaiting task, which can catch it or let it
    // travel one level further out.
    if (handle_ && handle_.promise().exception) std::rethrow_exception(handle_.promise().exception);
}

Component* Coroutine::owner() const { return owner_.get(); }

namespace detail {

void SetWait(Coroutine* root, Wait wait) {
    if (!root) return;
    wait.frame = Time::frameCount();
    root->wait_ = std::move(wait);
}

Coroutine* RootOf(Task::Handle h) { return h.promise().root; }

}  // namespace detail

detail::WaitAwaiter NextFrame() {
    Wait w;
    w.kind = Wait::Kind::NextFrame;
    return {std::move(w)};
}

detail::WaitAwaiter EndOfFrame() {
    Wait w;
    w.kind = Wait::Kind::EndOfFrame;
    return {std::move(w)};
}

detail::WaitAwaiter Seconds(float seconds) {
    Wait w;
    w.kind = Wait::Kind::Seconds;
    // The deadline is fixed at the call: at time 10, Seconds(0.5) gives 10.5. With a time scale of
    // 0 this clock stands still.
    w.until = Time::time() + seconds;
    return {std::move(w)};
}

detail::WaitAwaiter SecondsRealtime(float seconds) {
    Wait w;
    w.kind = Wait::Kind::SecondsRealtime;
    w.until = Time::unscaledTime() + seconds;
    return {std::move(w)};
}

detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    Wait w;
    w.kind = Wait::Kind::Until;
    w.predicate = std::move(predicate);
    return {std::move(w)};
}

detail::WaitAwaiter operator co_await(const AsyncOperation& operation) {
    Wait w;
    w.kind = Wait::Kind::Operation;
    w.operation = &operation;
    return {std::move(w)};
}

}  // namespace engine
