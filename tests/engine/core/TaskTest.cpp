/*
 * Drives coroutines and delayed calls frame by frame through Runtime::Step and checks when they
 * resume, stop or fail. The worker's tasks append to a trace as they run, so the size and content
 * of the trace show how far each one got. Starting a task runs it at once up to its first wait,
 * which is why one entry more than the frames stepped is a common count here. Time advances by the
 * step lengths given, not by the wall clock.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// An operation the test completes by hand: a task awaiting it stays suspended until done is set
// and another frame runs.
struct Flag : AsyncOperation {
    bool done = false;
    bool isDone() const override { return done; }
};

class Worker : public Component {
public:
    std::vector<std::string> trace;
    Flag flag;
    int pinged = 0;
    int* ticks = nullptr;  // outlives the worker

    Task Steps() {
        trace.push_back("start@" + std::to_string(Time::frameCount()));
        co_await NextFrame();
        trace.push_back("next@" + std::to_string(Time::frameCount()));
        co_await EndOfFrame();
        trace.push_back("end@" + std::to_string(Time::frameCount()));
        co_await Seconds(1.0f);
        trace.push_back("1s@" + std::to_string(Time::frameCount()));
        co_await flag;
        trace.push_back("op@" + std::to_string(Time::frameCount()));
    }
    Task Inner() {
        co_await NextFrame();
        trace.push_back("inner");
        // Thrown after a suspension, so the exception has to travel from a resumed task into the
        // co_await of the one waiting for it.
        throw std::runtime_error("inner failed");
    }
    Task Outer() {
        try {
            co_await Inner();
        } catch (const std::exception& e) {
            trace.push_back(std::string("caught ") + e.what());
        }
        co_await NextFrame();
        trace.push_back("outer done");
    }
    Task Forever() {
        for (;;) {
            trace.push_back("tick");
            if (ticks) ++*ticks;
            co_await NextFrame();
        }
    }
    Task Failing() {
        co_await NextFrame();
        throw std::runtime_error("task broke");
    }
    void Ping() { ++pinged; }
};

// Forever and Ping are started by name in the tests and so need registering; the other tasks are
// handed over as Task objects.
ENGINE_REGISTER_COMPONENT(Worker, engine::Component) {
    type.Method("Forever", &Worker::Forever);
    type.Method("Ping", &Worker::Ping);
}

class TaskTest : public testing::Test {
protected:
    // Frame numbers and times are compared exactly, so the clock restarts for each test.
    void SetUp() override { Runtime::ResetClock(); }
    Scene scene;
    Worker* worker = GameObject::Create("W")->AddComponent<Worker>();
};

}  // namespace

TEST_F(TaskTest, WaitsResumeInTheirPhase) {
    // With steps of 0.25 the one-second wait begins at the end of frame 2, at time 0.5, and is due
    // at 1.5, which is frame 6.
    Runtime::Step(0.25f);  // frame 1
    worker->StartCoroutine(worker->Steps(), "Steps");
    EXPECT_EQ(worker->trace, (std::vector<std::string>{"start@1"})) << "runs to its first wait";
    Runtime::Step(0.25f);  // frame 2: next frame, then the end of it
    EXPECT_EQ(worker->trace, (std::vector<std::string>{"start@1", "next@2", "end@2"}));
    Runtime::StepFrames(3, 0.25f);  // time 1.25 at frame 5: not yet a full second after 0.5
    EXPECT_EQ(worker->trace.size(), 3u);
    Runtime::Step(0.25f);  // frame 6, time 1.5
    EXPECT_EQ(worker->trace.back(), "1s@6");
    Runtime::StepFrames(2, 0.25f);
    EXPECT_EQ(worker->trace.size(), 4u) << "waits for the operation";
    worker->flag.done = true;
    Runtime::Step(0.25f);
    EXPECT_EQ(worker->trace.back(), "op@9");
}

TEST_F(TaskTest, SecondsFollowTheTimeScale) {
    Time::SetTimeScale(0.5f);
    worker->StartCoroutine(worker->Steps());
    // Each step adds 0.5 * 0.5 = 0.25 scaled seconds. On unscaled time the one-second wait would
    // already be over after these three.
    Runtime::StepFrames(3, 0.5f);  // next, end; scaled time 0.75
    EXPECT_EQ(worker->trace.size(), 3u);
    Runtime::StepFrames(2, 0.5f);  // scaled time 1.25, wait started at 0.5
    EXPECT_EQ(worker->trace.size(), 4u);
}

TEST_F(TaskTest, NestedTaskExceptionsReachTheAwaitingTask) {
    worker->StartCoroutine(worker->Outer());
    Runtime::StepFrames(3);
    EXPECT_EQ(worker->trace,
              (std::vector<std::string>{"inner", "caught inner failed", "outer done"}));
}

TEST_F(TaskTest, UncaughtExceptionEndsOnlyThatTaskAndIsLogged) {
    LogCapture log;
    worker->StartCoroutine(worker->Failing(), "Failing");
    // A bystander started after the failing task: four ticks, one at the start and one for each of
    // three frames, show it was not disturbed.
    worker->StartCoroutine("Forever");
    Runtime::StepFrames(3);
    EXPECT_TRUE(log.Contains("Exception in W.Worker.Failing: task broke"));
    EXPECT_EQ(std::count(worker->trace.begin(), worker->trace.end(), "tick"), 4);
}

TEST_F(TaskTest, StopByNameByHandleAndOnDestroy) {
    worker->StartCoroutine("Forever");
    Runtime::Step(0.016f);
    worker->StopCoroutine("Forever");
    Runtime::StepFrames(2);
    // One tick at the start and one from the single step; the two frames after the stop add none.
    EXPECT_EQ(worker->trace.size(), 2u);

    Coroutine* c = worker->StartCoroutine(worker->Forever());
    worker->StopCoroutine(c);
    Runtime::StepFrames(2);
    EXPECT_EQ(worker->trace.size(), 3u);

    // Counted outside the worker, because its trace is gone once the object is destroyed.
    int ticks = 0;
    Worker* doomed = GameObject::Create("Doomed")->AddComponent<Worker>();
    doomed->ticks = &ticks;
    doomed->StartCoroutine(doomed->Forever());
    Object::Destroy(doomed->gameObject());
    Runtime::StepFrames(3);
    EXPECT_EQ(ticks, 2) << "at its start, and once more in the frame it was destroyed";
}

TEST_F(TaskTest, DeactivationStopsTasks) {
    worker->StartCoroutine("Forever");
    // Switching the object back on does not revive the task, so the tick from its start stays the
    // only one.
    worker->gameObject()->SetActive(false);
    worker->gameObject()->SetActive(true);
    Runtime::StepFrames(2);
    EXPECT_EQ(worker->trace.size(), 1u);
}

TEST_F(TaskTest, InvokeCancelAndRepeat) {
    worker->Invoke("Ping", 1.0f);
    EXPECT_TRUE(worker->IsInvoking("Ping"));
    Runtime::StepSeconds(0.9f, 0.1f);
    EXPECT_EQ(worker->pinged, 0);
    Runtime::StepSeconds(0.2f, 0.1f);
    EXPECT_EQ(worker->pinged, 1);
    EXPECT_FALSE(worker->IsInvoking());

    worker->InvokeRepeating("Ping", 0.0f, 0.5f);
    // Runs slightly past 1.0 so the third repeat is surely due. Three calls on top of the earlier
    // one make 4.
    Runtime::StepSeconds(1.05f, 0.05f);
    EXPECT_EQ(worker->pinged, 4) << "at 0, 0.5 and 1.0 seconds";
    worker->CancelInvoke("Ping");
    Runtime::StepSeconds(1.0f, 0.05f);
    EXPECT_EQ(worker->pinged, 4);

    LogCapture log;
    worker->Invoke("NoSuchMethod", 0.0f);
    Runtime::Step(0.016f);
    EXPECT_TRUE(log.Contains("has no method 'NoSuchMethod'"));
}
