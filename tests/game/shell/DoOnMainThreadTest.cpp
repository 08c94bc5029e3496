/*
 * Checks that closures queued on DoOnMainThread::ExecuteOnMainThread run on the thread that steps
 * the frames, in the order their producer queued them, and that a closure queued by a running one
 * joins the same frame. The queue is static and outlives a test, so the fixture clears it on both
 * sides and puts a draining component into a fresh scene.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/shell/DoOnMainThread.h"

using namespace engine;
using game::DoOnMainThread;

namespace {

class MainThreadQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        DoOnMainThread::ExecuteOnMainThread.Clear();
        GameObject::Create("Main")->AddComponent<DoOnMainThread>();
    }
    void TearDown() override { DoOnMainThread::ExecuteOnMainThread.Clear(); }
    Scene scene;
};

}  // namespace

TEST_F(MainThreadQueueTest, ActionsFromSeveralThreadsAllRunOnTheMainThreadInTheirOrder) {
    constexpr int kThreads = 4, kEach = 500;
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::vector<int>> seen(kThreads);
    bool offMain = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                DoOnMainThread::ExecuteOnMainThread.Enqueue([&, t, i] {
                    // offMain and seen carry no lock: the closures are expected to run one after
                    // another on the stepping thread. Each producer has its own row, so order is
                    // compared within a thread, not between threads.
                    if (std::this_thread::get_id() != main) offMain = true;
                    seen[t].push_back(i);
                });
        });
    // Frames run while the threads are still pushing.
    for (int frame = 0; frame < 20; ++frame) Runtime::Step(1.0f / 60);
    for (auto& th : threads) th.join();
    // After the joins no Enqueue is pending, so this one step has to drain whatever the twenty
    // frames left, at most 2000 closures.
    Runtime::Step(1.0f / 60);

    EXPECT_FALSE(offMain);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kEach)) << "thread " << t;
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
    EXPECT_TRUE(DoOnMainThread::ExecuteOnMainThread.empty());
}

TEST_F(MainThreadQueueTest, ActionsEnqueuedWhileDrainingRunInTheSamePass) {
    std::vector<std::string> order;
    DoOnMainThread::ExecuteOnMainThread.Enqueue([&] {
        order.push_back("first");
        DoOnMainThread::ExecuteOnMainThread.Enqueue([&] { order.push_back("from first"); });
    });
    DoOnMainThread::ExecuteOnMainThread.Enqueue([&] { order.push_back("second"); });
    EXPECT_TRUE(order.empty()) << "nothing runs before the frame";
    Runtime::Step(1.0f / 60);
    // The nested closure goes behind "second", which was already waiting.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "from first"}));
}
