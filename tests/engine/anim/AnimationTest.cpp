/*
 * Plays clips on a small object tree and reads the result back from transforms, fields and event
 * receivers. A test starts a state with Play or enables it by hand, then either steps the runtime,
 * which advances state times and writes the pose, or calls Sample, which writes the pose at the
 * times already set. The clock is reset for each test by the base fixture, so steps of 0.25 s land
 * on exact times. Clips find their targets by path from the object that holds the Animation.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/engine/anim/AnimFixtures.h"

using namespace engine;
using animtest::Fader;

namespace {

// A root with a child "Arm"; the clip "Move" slides the arm from x 0 to 10 in 1 s.
class AnimationPlayback : public animtest::AnimFixture {
protected:
    // The Animation sits on the root and the clip names "Arm" as a path, so the child has to keep
    // that name. No default clip is set, so a test has to start playback itself.
    AnimationPlayback() {
        root = GameObject::Create("Root");
        arm = GameObject::Create("Arm", root->transform());
        animation = root->AddComponent<Animation>();
        animation->AddClip(MoveClip(WrapMode::Once));
    }

    static std::shared_ptr<AnimationClip> MoveClip(WrapMode mode, std::string name = "Move") {
        // The length starts at 0 and grows to 1 s when the curve adds its last key.
        auto clip = std::make_shared<AnimationClip>(std::move(name), 0, mode);
        clip->AddCurve({"Arm", "", "localPosition.x"}, {{0, 0.f}, {1, 10.f}});
        return clip;
    }
    float ArmX() const { return arm->transform()->localPosition().x; }

    GameObject* root;
    GameObject* arm;
    Animation* animation;
};

}  // namespace

TEST_F(AnimationPlayback, PlayMovesTheChildFrameByFrame) {
    ASSERT_TRUE(animation->Play("Move"));
    EXPECT_TRUE(animation->IsPlaying("Move"));
    EXPECT_TRUE(animation->isPlaying());
    Runtime::StepFrames(2, 0.25f);
    EXPECT_FLOAT_EQ(ArmX(), 5);
    EXPECT_FLOAT_EQ((*animation)["Move"]->normalizedTime(), 0.5f);
    EXPECT_FLOAT_EQ(arm->transform()->localPosition().y, 0) << "other channels are left alone";
}

TEST_F(AnimationPlayback, WrapModesDecideWhatHappensAtTheEnd) {
    struct Case {
        WrapMode mode;
        float seconds;
        float x;
        bool playing;
    };
    // The clip lasts 1 s and moves 10 units. At 1.25 s Loop is 0.25 s into its second pass, so x
    // is 2.5, and PingPong is 0.25 s into the way back, so x is 7.5. ClampForever holds the last
    // pose and still counts as playing, while Once does not.
    const Case cases[] = {
        {WrapMode::Once, 1.0f, 10, false},  // ends on its last pose, then rewinds
        {WrapMode::Once, 1.5f, 10, false},       {WrapMode::Loop, 1.25f, 2.5f, true},
        {WrapMode::PingPong, 1.25f, 7.5f, true}, {WrapMode::ClampForever, 3.0f, 10, true},
    };
    for (const Case& c : cases) {
        // Every case uses the name "Move", so the new clip has to take the place of the one before
        // it.
        animation->AddClip(MoveClip(c.mode));
        // Clears the pose left by the previous case, which could otherwise pass for this one.
        arm->transform()->SetLocalPosition({0, 0, 0});
        animation->Play("Move");
        Runtime::StepSeconds(c.seconds, 0.25f);
        EXPECT_FLOAT_EQ(ArmX(), c.x) << WrapModeName(c.mode);
        EXPECT_EQ(animation->IsPlaying("Move"), c.playing) << WrapModeName(c.mode);
        if (!c.playing) {
            EXPECT_EQ(animation->GetState("Move")->time, 0) << "rewound";
        }
        animation->Stop();
    }
}

TEST_F(AnimationPlayback, AStateHeldAtSpeedZeroShowsTheTimeSetByHand) {
    AnimationState* state = animation->GetState("Move");
    // Play must keep a time set beforehand: 0.999 of the way gives x 9.99, and speed 0 holds it
    // there through the frames.
    state->SetNormalizedTime(0.999f);
    state->speed = 0;
    animation->Play("Move");
    Runtime::StepFrames(3, 0.25f);
    EXPECT_NEAR(ArmX(), 9.99f, 1e-4f);
    EXPECT_TRUE(animation->isPlaying()) << "held, not finished";

    // Backwards from the end: runs down to the first frame and stops there.
    state->SetNormalizedTime(0.99999f);
    state->speed = -1;
    // Two frames back from almost 1 s leave about 0.5 s, so x is near 5. Four more run past the
    // start, where the time is held at 0 and the state ends.
    Runtime::StepFrames(2, 0.25f);
    EXPECT_NEAR(ArmX(), 5, 1e-3f);
    Runtime::StepFrames(4, 0.25f);
    EXPECT_FLOAT_EQ(ArmX(), 0);
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(AnimationPlayback, PlayStopsTheOthersAndStopRewinds) {
    auto other = std::make_shared<AnimationClip>("Lift", 1, WrapMode::Loop);
    other->AddCurve({"Arm", "", "localPosition.y"}, {{0, 0.f}, {1, 1.f}});
    animation->AddClip(other);
    animation->Play("Move");
    Runtime::Step(0.25f);
    // Play rewinds "Move" but writes no pose for it, so x stays at the 2.5 reached after 0.25 s
    // while "Lift" drives only y.
    animation->Play("Lift");
    EXPECT_FALSE(animation->IsPlaying("Move"));
    EXPECT_EQ(animation->GetState("Move")->time, 0);
    Runtime::Step(0.5f);
    EXPECT_FLOAT_EQ(ArmX(), 2.5f) << "a stopped clip leaves its last pose";
    EXPECT_FLOAT_EQ(arm->transform()->localPosition().y, 0.5f);

    animation->Stop("Lift");
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(animation->GetState("Lift")->time, 0);

    LogCapture log;
    EXPECT_FALSE(animation->Play("Nope"));
    EXPECT_TRUE(log.Contains("no clip 'Nope'"));
    EXPECT_EQ(animation->GetState("Nope"), nullptr);
}

TEST_F(AnimationPlayback, SampleWritesThePoseWithoutAFrame) {
    animation->Play("Move");
    // Play leaves the state enabled, which lets Sample use it; 0.3 s of a 1 s slide is x 3.
    animation->GetState("Move")->time = 0.3f;
    animation->Sample();
    EXPECT_FLOAT_EQ(ArmX(), 3);
}

TEST_F(AnimationPlayback, AnimatesRegisteredFieldsAndSingleColourChannels) {
    auto* fader = arm->AddComponent<Fader>();
    fader->color = {0.2f, 0.4f, 0.6f, 1};
    auto clip = std::make_shared<AnimationClip>("Fade");
    clip->AddCurve({"Arm", "Fader", "alpha"}, {{0, 0.f}, {1, 1.f}});
    // Only the fourth channel is driven. It falls from 1 to 0, so 0.25 s gives 0.75, and green
    // must keep its 0.4.
    clip->AddCurve({"Arm", "Fader", "color.a"}, {{0, 1.f}, {1, 0.f}});
    animation->AddClip(clip);
    animation->Play("Fade");
    Runtime::Step(0.25f);
    EXPECT_FLOAT_EQ(fader->alpha, 0.25f);
    EXPECT_FLOAT_EQ(fader->color.a, 0.75f);
    EXPECT_FLOAT_EQ(fader->color.g, 0.4f) << "the other channels keep their values";
}

TEST_F(AnimationPlayback, ActiveKeysSwitchAChildOnAndOff) {
    auto clip = std::make_shared<AnimationClip>("Blink");
    // At 0.25 s a straight line between the first two keys would be at 0.5, yet the arm must still
    // be off: it comes on at the key, not halfway to it. The Animation is on the root, so
    // switching the arm off does not stop the playback that has to switch it on again.
    clip->AddCurve({"Arm", "", "active"}, {{0, 0.f}, {0.5f, 1.f}, {0.75f, 0.f}, {1, 0.f}});
    animation->AddClip(clip);
    animation->Play("Blink");
    const bool expected[] = {false, true, false, false};  // at 0.25, 0.5, 0.75, 1
    for (bool e : expected) {
        Runtime::Step(0.25f);
        EXPECT_EQ(arm->activeSelf(), e) << "at " << Time::time();
    }
}

TEST_F(AnimationPlayback, TransformCurvesCoverRotationAndScale) {
    auto clip = std::make_shared<AnimationClip>("Turn");
    clip->AddCurve({"", "", "localEulerAngles"}, {{0, {0, 0, 0}}, {1, {0, 90, 0}}});
    // From no rotation to half a turn about z. The midpoint must be a proper rotation of 90
    // degrees, although averaging the components gives (0, 0, 0.5, 0.5), which is not of unit
    // length.
    clip->AddCurve({"Arm", "", "localRotation"}, {{0, {0, 0, 0, 1}}, {1, {0, 0, 1, 0}}});
    clip->AddCurve({"Arm", "", "localScale"}, {{0, {1, 1, 1}}, {1, {3, 3, 3}}});
    animation->AddClip(clip);
    animation->Play("Turn");
    Runtime::Step(0.5f);
    const Vector3 forward = root->transform()->localRotation() * Vector3(0, 0, 1);
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(arm->transform()->localEulerAngles().z, 90, 1e-3f);
    EXPECT_FLOAT_EQ(arm->transform()->localScale().y, 2);
}

TEST_F(AnimationPlayback, WeightedStatesBlend) {
    auto other = MoveClip(WrapMode::ClampForever, "Back");
    // Replaces the slide with a constant 20, so this state adds the same value at any time.
    other->curves[0].keys = {{0, 20.f}, {1, 20.f}};
    animation->AddClip(other);
    AnimationState* a = animation->GetState("Move");
    AnimationState* b = animation->GetState("Back");
    // Both states are enabled by hand because Play would stop the other one. The blend is 0.5 * 10
    // + 0.5 * 20 = 15.
    a->enabled = b->enabled = true;
    a->time = 1;
    a->wrapMode = WrapMode::ClampForever;
    a->weight = b->weight = 0.5f;
    animation->Sample();
    EXPECT_FLOAT_EQ(ArmX(), 15);

    // Weights below one leave the rest to the value already there.
    b->enabled = false;
    // The remaining state weighs 0.5, so the result is 0.5 * 10 + 0.5 * 2 = 6.
    arm->transform()->SetLocalPosition({2, 0, 0});
    animation->Sample();
    EXPECT_FLOAT_EQ(ArmX(), 6);
}

TEST_F(AnimationPlayback, EventsFireOnceWhenPlaybackPassesThem) {
    auto* fader = root->AddComponent<Fader>();
    auto clip = MoveClip(WrapMode::Loop, "Beat");
    // The first event sits on the very time playback starts from and must still fire. The second
    // falls exactly on a frame boundary and must fire in one of the two frames that meet there,
    // not in both.
    clip->AddEvent({0, "Note", "start", true});
    clip->AddEvent({0.5f, "Ping", "", false});
    animation->AddClip(clip);
    animation->Play("Beat");
    Runtime::StepFrames(3, 0.25f);  // 0 .. 0.75
    EXPECT_EQ(fader->notes, "start;");
    EXPECT_EQ(fader->pings, 1);
    Runtime::StepFrames(4, 0.25f);  // .. 1.75: one more loop start and one more half
    EXPECT_EQ(fader->notes, "start;start;");
    EXPECT_EQ(fader->pings, 2);

    LogCapture log;
    animation->Stop();
    auto lonely = MoveClip(WrapMode::Once, "Lonely");
    // Nothing on the root has this method, so the event must end in a log line that names it, not
    // in a failure of the frame.
    lonely->AddEvent({0.1f, "NoOneListens", "", false});
    animation->AddClip(lonely);
    animation->Play("Lonely");
    Runtime::Step(0.25f);
    EXPECT_TRUE(log.Contains("'NoOneListens'"));
}

TEST_F(AnimationPlayback, PlaysTheDefaultClipAutomatically) {
    GameObject* other = GameObject::Create("Other");
    GameObject::Create("Arm", other->transform());
    // The object is switched off before the component is added, so the default clip can be set
    // before activation tries to play it.
    other->SetActive(false);
    auto* a = other->AddComponent<Animation>();
    a->SetClip(MoveClip(WrapMode::Once));
    EXPECT_FALSE(a->isPlaying());
    other->SetActive(true);
    EXPECT_TRUE(a->IsPlaying("Move"));

    a->playAutomatically = false;
    a->Stop();
    other->SetActive(false);
    other->SetActive(true);
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(AnimationPlayback, AnInstantiatedCopyAnimatesItsOwnChildren) {
    animation->Play("Move");
    // At time 0 this also leaves the original arm at x 0. A copy that kept the bound targets would
    // move this arm instead of its own.
    animation->Sample();  // binds the original's curves before the copy is made
    animation->Stop();
    GameObject* copy = GameObject::Instantiate(root);
    GameObject* copyArm = copy->transform()->Find("Arm")->gameObject();
    auto* copyAnimation = copy->GetComponent<Animation>();
    ASSERT_NE(copyAnimation, nullptr);
    ASSERT_NE(copyAnimation, animation);

    copyAnimation->Play("Move");
    Runtime::Step(0.5f);
    EXPECT_FLOAT_EQ(copyArm->transform()->localPosition().x, 5);
    EXPECT_FLOAT_EQ(ArmX(), 0);
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(AnimationPlayback, PausesWithTheObjectAndTimeScale) {
    animation->Play("Move");
    // An inactive object and a time scale of 0 must each hold the state at time 0. The last step
    // then moves the arm to 2.5 with no second Play, so neither pause ends the playback.
    root->SetActive(false);
    Runtime::Step(0.25f);
    root->SetActive(true);
    Time::SetTimeScale(0);
    Runtime::Step(0.25f);
    Time::SetTimeScale(1);
    EXPECT_EQ(animation->GetState("Move")->time, 0);
    Runtime::Step(0.25f);
    EXPECT_FLOAT_EQ(ArmX(), 2.5f);
}
