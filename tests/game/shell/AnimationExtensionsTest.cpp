/*
 * Drives the animation helpers on a tiny two-object scene and checks the clip time, speed and pose
 * they leave. A test hands a task to the Runner, steps the engine frame by frame and reads either
 * the state's normalized time, which the helpers set, or the arm's x, which moves only when the
 * clip is sampled. The helpers keep speeds and brakes in static fields and the time scale is
 * global too, so the fixture puts them back around each test. Times are mostly fractions of the
 * clip from 0 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/shell/AnimationExtensions.h"
#include "game/shell/NumberedCard.h"

using namespace engine;
using game::AnimationExtensions;

namespace {

// Counts what its setter was asked, as a material card's setter would do its work.
class CountingCard : public game::NumberedCard {
public:
    int MyCurrentCardNum() const override { return number; }
    void SetMyCurrentCardNum(int n) override {
        number = n;
        ++sets;
    }
    // Starts at 10 so that a turn of six either way, to 4 or to 16, is easy to tell from no turn.
    int number = 10;
    // Tells one call of the setter from several that end on the same number.
    int sets = 0;
};

// Starts tasks and notes when they end.
class Runner : public Component {
public:
    // The task runs up to its first wait inside this call, so tests can check what it did before
    // stepping any frame.
    void Run(Task task) { StartCoroutine(Wrap(std::move(task))); }
    // Keeps growing over a test, so later runs compare it with the count noted before they began.
    int finished = 0;

private:
    // Takes the task by value, so the coroutine's own frame keeps it alive while it waits. The
    // count goes up only after the inner task has ended; one that never ends is never counted.
    Task Wrap(Task task) {
        co_await std::move(task);
        ++finished;
    }
};

// "Arm" under "Root" slides from x 0 to 10 over the clip "Slide" (1 s), so a sampled pose
// shows the time; "Spin" is the same clip looping.
class AnimationExtensionsTest : public ::testing::Test {
protected:
    // The clock and the static state are reset before anything is built. Automatic play is off, so
    // the clip moves only when a test or a helper makes it.
    AnimationExtensionsTest() {
        Runtime::ResetClock();
        AnimationExtensions::Reset();
        root = GameObject::Create("Root");
        arm = GameObject::Create("Arm", root->transform());
        animation = root->AddComponent<Animation>();
        animation->playAutomatically = false;
        animation->AddClip(Clip("Slide", WrapMode::Once));
        animation->AddClip(Clip("Spin", WrapMode::Loop));
        runner = root->AddComponent<Runner>();
    }
    // Undoes what would leak into the next test: the brakes and speeds set here, and a time scale
    // of 0 from the paused test.
    ~AnimationExtensionsTest() override {
        AnimationExtensions::Reset();
        Time::SetTimeScale(1);
    }
    // The curve runs from 0 at 0 s to 10 at 1 s, so the sampled x is ten times the normalized
    // time: 0.5 gives 5 and 0.999 gives 9.99.
    static std::shared_ptr<AnimationClip> Clip(std::string name, WrapMode mode) {
        auto clip = std::make_shared<AnimationClip>(std::move(name), 0, mode);
        clip->AddCurve({"Arm", "", "localPosition.x"}, {{0, 0.f}, {1, 10.f}});
        return clip;
    }
    // Follows the pointer from GetState unchecked, so the name must be one of the clips added in
    // the constructor.
    AnimationState& State(const char* clip = "Slide") { return *animation->GetState(clip); }
    float ArmX() const { return arm->transform()->localPosition().x; }
    // Steps frames until the runner has seen `count` tasks end; the frames it took.
    int StepUntilFinished(int count = 1, int limit = 1000) {
        // Here `count` is the total since the fixture was built, not the number of further tasks.
        // The limit ends the loop when a task hangs, so the checks after it fail instead of the
        // test never ending.
        int frames = 0;
        while (runner->finished < count && frames < limit) {
            Runtime::Step(1.0f / 60);
            ++frames;
        }
        return frames;
    }

    Scene scene;
    GameObject* root;
    GameObject* arm;
    Animation* animation;
    Runner* runner;
};

}  // namespace

// A step moves the time by numberOfFrames / frameCount and wraps only when it goes beyond an end.
// From 0.9, one frame of six gives 1.0667, which wraps to 0.0667 and takes the card from 10 to 4;
// from 0.1 backward it gives 0.9333 and card 16. Landing exactly on 0 or 1 neither wraps nor turns
// the card.
TEST_F(AnimationExtensionsTest, PlayFrameStepsAndWrapsTurningTheCardBySix) {
    struct Case {
        const char* story;
        float from, numberOfFrames, frameCount;
        float time;
        int cardNumber;  // from 10
    };
    const Case cases[] = {
        {"forward past the end", 0.9f, 1, 6, 0.9f + 1.0f / 6 - 1, 4},
        {"backward past the start", 0.1f, -1, 6, 0.1f - 1.0f / 6 + 1, 16},
        {"inside", 0.25f, 1, 4, 0.5f, 10},
        {"exactly the end stays", 0.5f, 3, 6, 1.0f, 10},
        {"exactly the start stays", 0.5f, -3, 6, 0.0f, 10},
        {"frame count 0 changes nothing", 0.7f, 1, 0, 0.7f, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        CountingCard card;
        State().SetNormalizedTime(c.from);
        const int before = runner->finished;
        runner->Run(AnimationExtensions::PlayFrame(*animation, "Slide", c.numberOfFrames,
                                                   c.frameCount, &card));
        // Checked before any frame is stepped: the new time and card are in place at once, and
        // only the end of the task waits for the next frame.
        EXPECT_NEAR(State().normalizedTime(), c.time, 1e-6);
        EXPECT_EQ(card.number, c.cardNumber);
        EXPECT_EQ(card.sets, c.cardNumber == 10 ? 0 : 1) << "through the setter";
        if (c.frameCount == 0) {
            EXPECT_EQ(runner->finished, before + 1) << "ends at once";
        } else {
            EXPECT_EQ(runner->finished, before) << "waits one frame";
            Runtime::Step(1.0f / 60);
            EXPECT_EQ(runner->finished, before + 1);
        }
    }
    EXPECT_FLOAT_EQ(ArmX(), 0) << "the state is not sampled";
}

TEST_F(AnimationExtensionsTest, CardlessPlayFrameWrapsTheSameWay) {
    // 0.9 + 1/6 passes the end and comes round to about 0.0667, as in the first case with a card.
    State().SetNormalizedTime(0.9f);
    runner->Run(AnimationExtensions::PlayFrame(*animation, "Slide", 1, 6));
    EXPECT_NEAR(State().normalizedTime(), 0.9f + 1.0f / 6 - 1, 1e-6);
}

TEST_F(AnimationExtensionsTest, ImmediateOperationsSetTimeAndSpeedAndPlay) {
    struct Case {
        const char* story;
        // The pointer's exact type also picks the right function where a name has several
        // overloads.
        void (*op)(Animation&, const std::string&);
        float time, speed;
    };
    const Case cases[] = {
        {"PlayFromStart", &AnimationExtensions::PlayFromStart, 0, 1},
        {"SetOnStart", &AnimationExtensions::SetOnStart, 0, 0},
        {"SetOnEnd", &AnimationExtensions::SetOnEnd, 0.999f, 0},
        {"PlayFromEnd", &AnimationExtensions::PlayFromEnd, 0.99999f, -1},
        {"PlayFromEndWithSpeed", &AnimationExtensions::PlayFromEndWithSpeed, 0.99999f, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        // Stopped and moved to the middle first, so that playing, the time and the speed can only
        // be the work of the operation under test.
        animation->Stop();
        State().SetNormalizedTime(0.5f);
        c.op(*animation, "Slide");
        EXPECT_TRUE(animation->IsPlaying("Slide"));
        EXPECT_FLOAT_EQ(State().normalizedTime(), c.time);
        EXPECT_FLOAT_EQ(State().speed, c.speed);
    }
    // A held last frame stays: at 1 a clip that does not loop would end and rewind.
    AnimationExtensions::SetOnEnd(*animation, "Slide");
    Runtime::StepFrames(5);
    EXPECT_TRUE(animation->IsPlaying("Slide"));
    EXPECT_FLOAT_EQ(State().normalizedTime(), 0.999f);
    EXPECT_NEAR(ArmX(), 9.99f, 1e-4);
}

TEST_F(AnimationExtensionsTest, PlayTimescaleWithTimeScaleJustPlaysAndNeverCompletes) {
    int completions = 0;
    runner->Run(AnimationExtensions::PlayTimescale(*animation, "Slide", true,
                                                   [&](bool) { ++completions; }));
    EXPECT_TRUE(animation->IsPlaying("Slide"));
    // 120 frames are two seconds, twice the clip's length, so a completion at the clip's end would
    // have shown by now.
    Runtime::StepFrames(120);
    EXPECT_EQ(completions, 0);
}

TEST_F(AnimationExtensionsTest, PlayTimescaleWithoutItRunsOnRealTimeWhilePaused) {
    // With the scale at 0 scaled time stands still, so any movement of the arm below has to come
    // from real time.
    Time::SetTimeScale(0);
    std::vector<bool> completions;
    runner->Run(AnimationExtensions::PlayTimescale(*animation, "Slide", false,
                                                   [&](bool ok) { completions.push_back(ok); }));
    Runtime::StepFrames(30);
    EXPECT_NEAR(ArmX(), 5, 0.01) << "half a second of real time into the clip";
    // Thirty of the clip's sixty frames have gone by, so about thirty are left; one either way
    // allows for the frame on which the end is noticed.
    const int frames = StepUntilFinished();
    EXPECT_NEAR(frames, 30, 1);
    EXPECT_EQ(completions, std::vector<bool>{true});
    EXPECT_NEAR(ArmX(), 10, 0.01);
}

TEST_F(AnimationExtensionsTest, ReverseRunsBackOnRealTimeAndStopsTheClipEachFrame) {
    int completions = 0;
    runner->Run(
        AnimationExtensions::Reverse(*animation, "Slide", false, [&](bool) { ++completions; }));
    // The last pose is already applied when the run starts, before the first frame.
    EXPECT_FLOAT_EQ(ArmX(), 10);
    // Fifteen frames are a quarter of a second, which takes the arm from 10 back to 7.5.
    Runtime::StepFrames(15);
    EXPECT_NEAR(ArmX(), 7.5f, 0.01);
    EXPECT_FALSE(animation->IsPlaying("Slide"));
    StepUntilFinished();
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(ArmX(), 0, 0.01);

    // With true the task ends inside Run and does not call back: the finished count rises to 2
    // while the completions stay at 1.
    runner->Run(
        AnimationExtensions::Reverse(*animation, "Slide", true, [&](bool) { ++completions; }));
    EXPECT_EQ(runner->finished, 2) << "with time scale: nothing at all";
    EXPECT_EQ(completions, 1);
}

// The pace is numberOfFrames / 250 clip frames a step. For 25 that is 0.1 frame, or 0.0004 of the
// clip, so 250 steps cover 0.1. For 250 it is 0.004 of the clip: from 0.5 the clip that does not
// loop reaches its end after 125 steps, while the looping one goes all the way round to 0.5. The
// upper bounds leave a few frames for starting and ending.
TEST_F(AnimationExtensionsTest, ChannelPlaySpreadsAnyDistanceOverAboutTotalFrames) {
    struct Case {
        const char* story;
        const char* clip;
        float from, numberOfFrames;
        float to;
        int minFrames, maxFrames;
    };
    const Case cases[] = {
        {"forward", "Slide", 0, 25, 0.1f, 250, 253},
        {"backward at the same pace", "Slide", 0.5f, -25, 0.4f, 250, 253},
        {"a clip that does not loop stops at its end", "Slide", 0.5f, 250, 1, 125, 128},
        {"a looping clip wraps", "Spin", 0.5f, 250, 0.5f, 250, 253},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        animation->Stop();
        State(c.clip).SetNormalizedTime(c.from);
        std::vector<bool> completions;
        const int before = runner->finished;
        runner->Run(AnimationExtensions::Play(
            *animation, c.clip, c.numberOfFrames, 250, false, false,
            [&](bool ok) { completions.push_back(ok); }, 1));
        EXPECT_TRUE(animation->IsPlaying(c.clip));
        EXPECT_FLOAT_EQ(State(c.clip).speed, 0) << "held while the run drives it";
        const int frames = StepUntilFinished(before + 1);
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
        EXPECT_NEAR(State(c.clip).normalizedTime(), c.to, 1e-3);
        EXPECT_EQ(completions, std::vector<bool>{true});
        // The pace is stored without its sign, so the backward case leaves 0.1 as the forward one
        // does.
        EXPECT_FLOAT_EQ(AnimationExtensions::animSpeed1, std::abs(c.numberOfFrames) / 250);
    }
}

TEST_F(AnimationExtensionsTest, BrakeStopsAChannelAndPlayContinueHoldsItForItsRun) {
    int played = 0, continued = 0;
    runner->Run(AnimationExtensions::Play(
        *animation, "Slide", 25, 250, false, false, [&](bool) { ++played; }, 2));
    Runtime::StepFrames(10);
    const float held = State().normalizedTime();
    EXPECT_GT(held, 0);

    // Raising the channel's flag from outside is enough to stop its run. The time then stays where
    // ten frames had brought it, not at the planned end.
    AnimationExtensions::braker2 = true;
    Runtime::StepFrames(3);
    EXPECT_EQ(played, 1) << "a braked run ends and still reports";
    EXPECT_FLOAT_EQ(State().normalizedTime(), held);

    // A continued run on channel 3 brakes the run already there, and lets go at its end.
    runner->Run(AnimationExtensions::Play(
        *animation, "Slide", 25, 250, false, false, [&](bool) { ++played; }, 3));
    // Lets the first run on channel 3 get going, so that the continued run has something to brake.
    Runtime::StepFrames(5);
    runner->Run(AnimationExtensions::PlayContinue(
        *animation, "Slide", 125, 25, 250, true, false, [&](bool) { ++continued; }, 3));
    EXPECT_NEAR(State().normalizedTime(), 0.5f, 0.001) << "starts at somTime / frameCount";
    EXPECT_TRUE(AnimationExtensions::braker3);
    // Three frames are enough for the braked run to notice, end and report, which makes the second
    // count of `played`.
    Runtime::StepFrames(3);
    EXPECT_EQ(played, 2);
    StepUntilFinished(4);
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(AnimationExtensions::braker3);
    // Slowing down counts frames, not distance: 70 steps at 0.8, 100 at 0.6 and 80 at 0.3
    // of the 0.1-frame pace cover 14 of the 25 frames.
    EXPECT_NEAR(State().normalizedTime(), 0.5f + 14.0f / 250, 1e-3);
}

TEST_F(AnimationExtensionsTest, EasedPlayAlwaysMovesOneWayAndCoversTheDistance) {
    State().SetNormalizedTime(0.2f);
    animation->Play("Slide");
    // Speed 0 keeps the playing clip from moving by itself, so each recorded time comes from the
    // eased run alone.
    State().speed = 0;
    std::vector<float> times;
    runner->Run(AnimationExtensions::Play(*animation, "Slide", 10, 100, 1));
    while (runner->finished == 0 && times.size() < 1000) {
        times.push_back(State().normalizedTime());
        Runtime::Step(1.0f / 60);
    }
    // Makes sure there are enough samples for the order check to mean something. Equal neighbours
    // pass that check, as easing may move very little in a frame, but a step back fails.
    ASSERT_GT(times.size(), 10u);
    for (std::size_t i = 1; i < times.size(); ++i) ASSERT_GE(times[i], times[i - 1]) << i;
    // Ten frames of a hundred are 0.1 of the clip, added to the start at 0.2.
    EXPECT_NEAR(State().normalizedTime(), 0.3f, 0.001);
}

TEST_F(AnimationExtensionsTest, Play2TakesFixedStepsAndARemainder) {
    // The run starts at 0 and goes backward, so it wraps below the start: 100 of 240 frames back
    // from 1 is about 0.5833.
    runner->Run(AnimationExtensions::Play2(*animation, "Slide", -100, 30));
    EXPECT_EQ(StepUntilFinished(), 4) << "30, 30, 30, then 10";
    EXPECT_NEAR(State().normalizedTime(), 1 - 100.0f / 240, 1e-5);
    // A step of 0 could never cover the distance, so the task has to end inside Run.
    runner->Run(AnimationExtensions::Play2(*animation, "Slide", 100, 0));
    EXPECT_EQ(runner->finished, 2) << "no skip: nothing to do";
}
