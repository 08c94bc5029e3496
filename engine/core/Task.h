// Tasks: work that spans frames, written as C++20 coroutines.
//
//   Task FadeIn() {
//       co_await NextFrame();        // resume next frame, after Update
//       co_await Seconds(0.5f);      // game time (scaled)
//       co_await EndOfFrame();       // after the frame is drawn
//       co_await *request;           // until an AsyncOperation is done
//       co_await OtherTask();        // run another task to its end
//   }
//
// A component starts a task with StartCoroutine; the task belongs to it and stops when
// the component is destroyed or its object deactivated. An exception that leaves a task
// is logged with the object and task name, and ends only that task.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include "engine/core/StdCoroutine.h"

#include "engine/core/Object.h"

namespace engine {

class Component;
class Coroutine;

// Something that completes in the background (a web request, a scene load).
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool isDone() const = 0;
    virtual float progress() const { return isDone() ? 1.0f : 0.0f; }
};

// What a suspended task waits for.
struct Wait {
    enum class Kind { None, NextFrame, EndOfFrame, Seconds, SecondsRealtime, Operation, Until };
    Kind kind = Kind::None;
    double until = 0;     // Seconds / SecondsRealtime: the clock value to reach
    long long frame = 0;  // NextFrame: frame number it was requested in
    const AsyncOperation* operation = nullptr;
    std::function<bool()> predicate;
};

class Task {
public:
    struct promise_type {
        Coroutine* root = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;

        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a task runs it inside the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();

private:
    Handle handle_;
};

namespace detail {
// Records what the awaiting task's root waits for.
void SetWait(Coroutine* root, Wait wait);
Coroutine* RootOf(Task::Handle h);

struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) { SetWait(RootOf(h), std::move(wait)); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume on the next frame.
detail::WaitAwaiter NextFrame();
// Resume after the current frame has been drawn.
detail::WaitAwaiter EndOfFrame();
// Resume once `seconds` of game time (scaled by Time::timeScale) have passed.
detail::WaitAwaiter Seconds(float seconds);
// Resume once `seconds` of unscaled time have passed.
detail::WaitAwaiter SecondsRealtime(float seconds);
// Resume on the first frame on which `predicate` holds.
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate);

// `co_await *operation` waits until it is done. The operation must outlive the wait.
detail::WaitAwaiter operator co_await(const AsyncOperation& operation);

// A running task, as returned by StartCoroutine; owned by the scheduler.
class Coroutine {
public:
    const std::string& name() const { return name_; }
    Component* owner() const;
    bool finished() const { return finished_; }

private:
    friend class Scene;
    friend struct Task::promise_type;
    friend class Task;
    friend void detail::SetWait(Coroutine*, Wait);

    std::string name_;
    Ref<Component> owner_;
    Task::Handle root_;
    std::coroutine_handle<> leaf_;  // innermost running task
    Wait wait_;
    bool running_ = false;
    bool stopRequested_ = false;
    bool finished_ = false;
};

}  // namespace engine
