// Workers: a few threads for work that touches no engine state (decoding a file's
// bytes), so the main thread goes on while it runs and several run side by side.
//
//   std::future<Pixels> f = Workers::Run([bytes] { return Decode(*bytes); });
//   ...
//   Pixels p = f.get();  // waits only if the work is not done yet
//
// The threads start on first use. Work still queued when the program ends is dropped.
#pragma once

#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine::Workers {

// Queues a job for the next free worker.
void Post(std::function<void()> job);

// Runs `work` on a worker; its result (or exception) comes through the future.
template <class F>
auto Run(F work) -> std::future<std::invoke_result_t<F>> {
    using R = std::invoke_result_t<F>;
    auto task = std::make_shared<std::packaged_task<R()>>(std::move(work));
    auto result = task->get_future();
    Post([task] { (*task)(); });
    return result;
}

// Runs work(i) for every i below `count`, on the workers and the calling thread side by
// side, and returns once every one is done; the first exception thrown comes out here.
// The calling thread takes its share, so busy workers only slow it, never stall it.
void ForEach(std::size_t count, const std::function<void(std::size_t)>& work);

// How many threads run the jobs.
int count();

}  // namespace engine::Workers
