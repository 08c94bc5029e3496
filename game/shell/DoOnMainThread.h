// DoOnMainThread: actions handed over to the main thread. Any thread may enqueue; the
// queue is drained in order once per frame, after the ordinary per-frame step, and
// actions enqueued while draining run in the same pass.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include "engine/core/Component.h"

namespace game {

class MainThreadQueue {
public:
    void Enqueue(std::function<void()> action);
    bool empty() const;
    // Runs the oldest action; false when there was none.
    bool RunOne();
    void Clear();

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> actions_;
};

class DoOnMainThread : public engine::Component {
public:
    static inline MainThreadQueue ExecuteOnMainThread;

    void LateUpdate() override;
};

}  // namespace game
