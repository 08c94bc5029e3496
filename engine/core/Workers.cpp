#include "engine/core/Workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::Workers {

namespace {

// The browser build runs without threads (they would need every library built for them
// and headers from the server): there the jobs run inline, on the caller's thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

class Pool {
public:
    Pool() {
        // The main thread keeps a core of its own; more than eight gain little on
        // start-up's few dozen pictures.
        const int n = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 8);
        for (int i = 0; kThreads && i < n; ++i) threads_.emplace_back([this] { Work(); });
    }
    ~Pool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            jobs_.clear();
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
    }

    void Post(std::function<void()> job) {
        if (threads_.empty()) return job();
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }
    int size() const { return static_cast<int>(threads_.size()); }

private:
    void Work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (stopping_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Runs unlocked, so other workers can take jobs meanwhile and a job may itself call
            // Post. An exception leaving a job would end the program; ForEach's helpers catch
            // theirs first.
            job();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

Pool& P() {
    static Pool pool;
    return pool;
}

}  // namespace

void Post(std::function<void()> job) { P().Post(std::move(job)); }

void ForEach(std::size_t items, const std::function<void(std::size_t)>& work) {
    if (items == 0) return;
    // Shared with the helpers: one that starts after every item is taken finds none left
    // and never touches `work`, which lives only until this returns.
    struct Share {
        std::atomic<std::size_t> next{0};
        std::size_t items = 0;
        const std::function<void(std::size_t)>* work = nullptr;
        std::mutex mutex;
        std::condition_variable allDone;
        std::size_t done = 0;
        std::exception_ptr error;
    };
    auto share = std::make_shared<Share>();
    share->items = items;
    share->work = &work;
    auto take = [](Share& s) {
        // Each number goes to one thread only. With 3 items the claims 0, 1 and 2 do work, and a
        // claim of 3 or more ends that thread's loop.
        for (std::size_t i; (i = s.next.fetch_add(1)) < s.items;) {
            std::exception_ptr error;
            try {
                (*s.work)(i);
            } catch (...) {
                error = std::current_exception();
            }
            std::lock_guard lock(s.mutex);
            // A failed item still counts as done, so the other items run and the wait below can
            // end.
            if (error && !s.error) s.error = error;
            if (++s.done == s.items) s.allDone.notify_all();
        }
    };
    // The caller works too, so 3 items need at most 2 helpers and a single item posts none.
    const std::size_t helpers = std::min(items - 1, static_cast<std::size_t>(P().size()));
    for (std::size_t h = 0; h < helpers; ++h) P().Post([share, take] { take(*share); });
    take(*share);
    std::unique_lock lock(share->mutex);
    // Waits for items, not helpers: a helper job still queued behind other work does not hold up
    // the return.
    share->allDone.wait(lock, [&] { return share->done == share->items; });
    if (share->error) std::rethrow_exception(share->error);
}

int count() { return P().size(); }

}  // namespace engine::Workers
