#include "engine/core/Workers.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::Workers {

namespace {

class Pool {
public:
    Pool() {
        // The main thread keeps a core of its own; more than eight gain little on
        // start-up's few dozen pictures.
        const int n = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 8);
        for (int i = 0; i < n; ++i) threads_.emplace_back([this] { Work(); });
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

int count() { return P().size(); }

}  // namespace engine::Workers
