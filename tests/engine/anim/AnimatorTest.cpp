/*
 * Drives an Animator through small state machines in hand-stepped time and checks the outcome two
 * ways: the state it reports and the number its clips write into a Fader. Every clip here holds
 * one constant alpha, so the value tells which state is playing, or how far a blend between two
 * has come. The fixture builds a fresh object for each test; a test sets parameters or jumps to a
 * state, steps frames, then reads back. Conditions are weighed during a step, so a changed
 * parameter shows in the state only after stepping.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "tests/engine/anim/AnimFixtures.h"

using namespace engine;
using animtest::Fader;

namespace {

// Both keys carry the same value, so alpha is flat over the clip's 0.5 s and a check does not
// depend on where in the clip it falls.
std::shared_ptr<AnimationClip> AlphaClip(std::string name, float value,
                                         WrapMode mode = WrapMode::Once) {
    auto clip = std::make_shared<AnimationClip>(std::move(name), 0.5f, mode);
    clip->AddCurve({"", "Fader", "alpha"}, {{0, value}, {0.5f, value}});
    return clip;
}

// The panel machine the menus use: Closed <-> Open on the bool "IsOpen", crossfading
// over 0.25 s, and a trigger that closes from any state.
std::shared_ptr<AnimatorController> PanelController() {
    auto c = std::make_shared<AnimatorController>("Panel");
    c->AddParameter("IsOpen", AnimatorParameterType::Bool);
    c->AddParameter("Slam", AnimatorParameterType::Trigger);
    c->AddParameter("Level", AnimatorParameterType::Float);
    c->AddParameter("Mode", AnimatorParameterType::Int, 2);
    // The state added first is the one the machine starts in.
    c->AddState("Closed", AlphaClip("Hide", 0));
    c->AddState("Open", AlphaClip("Show", 1));
    c->AddState("Bright", AlphaClip("Glow", 4));
    c->AddCondition(c->AddTransition("Closed", "Open", 0.25f), AnimatorConditionMode::If, "IsOpen");
    c->AddCondition(c->AddTransition("Open", "Closed", 0.25f), AnimatorConditionMode::IfNot,
                    "IsOpen");
    c->AddCondition(c->AddTransition("any", "Closed"), AnimatorConditionMode::If, "Slam");
    c->AddCondition(c->AddTransition("Open", "Bright"), AnimatorConditionMode::Greater, "Level",
                    0.5f);
    // Adds to the Open to Bright transition made just above, so it must stay directly after it.
    // Both conditions have to hold, and Mode starts at 2, so a high Level alone is not enough.
    c->AddCondition(c->transitions.back(), AnimatorConditionMode::Equals, "Mode", 3);
    // Level starts at 0, which already meets this, so a test that wants to stay in Bright has to
    // raise Level first.
    c->AddCondition(c->AddTransition("Bright", "Open"), AnimatorConditionMode::Less, "Level", 0.5f);
    return c;
}

// Holds one object with a Fader for the clips to write to and an Animator running the panel
// machine. A test may set another controller, which then starts in its own first state.
class AnimatorMachine : public animtest::AnimFixture {
protected:
    AnimatorMachine() {
        panel = GameObject::Create("Panel");
        fader = panel->AddComponent<Fader>();
        animator = panel->AddComponent<Animator>();
        animator->SetController(PanelController());
    }
    // During a crossfade this still names the source state; it changes when the fade is over.
    std::string Current() const { return animator->GetCurrentAnimatorStateInfo(0).name; }

    GameObject* panel;
    Fader* fader;
    Animator* animator;
};

}  // namespace

TEST_F(AnimatorMachine, OpensOnTheBoolAfterTheCrossfade) {
    Runtime::Step(0.05f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Closed"));
    EXPECT_FLOAT_EQ(fader->alpha, 0);

    animator->SetBool("IsOpen", true);
    EXPECT_TRUE(animator->GetBool("IsOpen"));
    Runtime::Step(0.05f);  // the transition starts
    // Half of the 0.25 s fade, so alpha is 0 + (1 - 0) * 0.5 = 0.5. The step before only started
    // the fade and added nothing to it.
    Runtime::Step(0.125f);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Closed"))
        << "the source stays current during the fade";
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Open"));
    EXPECT_FLOAT_EQ(fader->alpha, 0.5f);

    // Ten frames add about 0.167 s to the 0.125 s already faded, which goes past 0.25 s.
    Runtime::StepFrames(10, 1.0f / 60);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Open"));
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0).IsName("Closed"));
    EXPECT_FLOAT_EQ(fader->alpha, 1);

    animator->SetBool("IsOpen", false);
    Runtime::StepFrames(30, 1.0f / 60);
    EXPECT_EQ(Current(), "Closed");
    EXPECT_FLOAT_EQ(fader->alpha, 0);
}

TEST_F(AnimatorMachine, ATriggerIsUsedUpByItsTransition) {
    animator->Play("Open");
    // With IsOpen true the Open to Closed transition cannot fire, so only the trigger can move the
    // machine.
    animator->SetBool("IsOpen", true);
    animator->SetTrigger("Slam");
    Runtime::Step(0.05f);
    EXPECT_EQ(Current(), "Closed") << "any-state transition with no fade";
    // 1.5 s is ample for the 0.25 s fade back to Open. A trigger still set would throw the machine
    // back to Closed.
    Runtime::StepFrames(30, 0.05f);
    EXPECT_EQ(Current(), "Open") << "IsOpen reopens; the used trigger did not fire again";

    animator->SetTrigger("Slam");
    // Withdrawn before a step has seen it, the trigger moves nothing.
    animator->ResetTrigger("Slam");
    Runtime::Step(0.05f);
    EXPECT_EQ(Current(), "Open");
}

TEST_F(AnimatorMachine, NumberConditionsCompareWithThresholds) {
    animator->Play("Open");
    // Keeps the machine from leaving Open for Closed while the number conditions are tried.
    animator->SetBool("IsOpen", true);
    animator->SetFloat("Level", 0.9f);
    Runtime::Step(0.05f);
    EXPECT_EQ(Current(), "Open") << "Mode must equal 3 as well";
    animator->SetInteger("Mode", 3);
    EXPECT_EQ(animator->GetInteger("Mode"), 3);
    Runtime::Step(0.05f);
    EXPECT_EQ(Current(), "Bright");
    Runtime::Step(0.05f);
    EXPECT_FLOAT_EQ(fader->alpha, 4);
    animator->SetFloat("Level", 0.1f);
    Runtime::Step(0.05f);
    EXPECT_EQ(Current(), "Open");
}

TEST_F(AnimatorMachine, ExitTimeWaitsForTheSourceToPlayThrough) {
    auto c = std::make_shared<AnimatorController>("Intro");
    c->AddState("Intro", AlphaClip("Hide", 0));
    c->AddState("Idle", AlphaClip("Spin", 1, WrapMode::Loop));
    c->AddState("Blink", AlphaClip("Show", 2));
    AnimatorTransition& first = c->AddTransition("Intro", "Idle");
    // With no condition and no exitTime given, the transition waits for normalized time 1, the end
    // of the clip.
    first.hasExitTime = true;
    AnimatorTransition& second = c->AddTransition("Idle", "Blink");
    second.hasExitTime = true;
    second.exitTime = 0.5f;  // half way through each loop
    animator->SetController(c);

    // 3 * 0.125 s = 0.375 s of a 0.5 s clip is normalized time 0.75, short of the end.
    Runtime::StepFrames(3, 0.125f);
    EXPECT_EQ(Current(), "Intro");
    Runtime::Step(0.125f);  // normalized time 1
    EXPECT_EQ(Current(), "Idle");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 0.5f);
    // Idle is now at 0.125 / 0.5 = 0.25; the step after brings it to 0.5 and over to Blink.
    Runtime::Step(0.125f);
    EXPECT_EQ(Current(), "Idle");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).loop);
    Runtime::Step(0.125f);
    EXPECT_EQ(Current(), "Blink");
}

TEST_F(AnimatorMachine, PlayJumpsAndReportsNormalizedTime) {
    animator->SetBool("IsOpen", true);
    animator->Play("Open", 0, 0.5f);
    EXPECT_EQ(Current(), "Open");
    // Play set 0.5, and this step adds 0.125 / 0.5 = 0.25.
    Runtime::Step(0.125f);
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.75f);
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(1).IsName("Open")) << "one layer only";

    animator->speed = 2;
    // Speed 2 doubles the step: 0.125 * 2 / 0.5 adds 0.5 to 0.75. Normalized time runs on past 1
    // although the clip does not loop.
    Runtime::Step(0.125f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.25f);
}

TEST_F(AnimatorMachine, CrossFadeBlendsToAnyState) {
    // The length is in seconds and the fade counts from this call, without the extra starting
    // frame that a condition's transition takes.
    animator->CrossFade("Bright", 0.5f);
    Runtime::StepFrames(2, 0.125f);
    EXPECT_FLOAT_EQ(fader->alpha, 2) << "half way from 0 to 4";
    // The fade ends on this frame. Level is 0, which meets Bright's way back to Open, so the state
    // is checked before another step is taken.
    Runtime::StepFrames(2, 0.125f);
    EXPECT_EQ(Current(), "Bright");
}

TEST_F(AnimatorMachine, BadParameterNamesAndTypesAreLoggedAndIgnored) {
    LogCapture log;
    animator->SetBool("IsOpne", true);
    EXPECT_TRUE(log.Contains("no parameter 'IsOpne'"));
    animator->SetBool("Slam", true);
    EXPECT_TRUE(log.Contains("'Slam' is a trigger, not a bool"));
    EXPECT_FALSE(animator->GetBool("Slam"));
    animator->Play("Ajar");
    EXPECT_TRUE(log.Contains("no state 'Ajar'"));
    EXPECT_EQ(Current(), "Closed");
}

TEST_F(AnimatorMachine, SwitchingTheObjectOffAndOnStartsAfresh) {
    animator->SetBool("IsOpen", true);
    Runtime::StepFrames(20, 0.05f);
    ASSERT_EQ(Current(), "Open");
    panel->SetActive(false);
    panel->SetActive(true);
    // No step lies between SetActive and these reads: the reset is done by the time the call
    // returns.
    EXPECT_EQ(Current(), "Closed");
    EXPECT_FALSE(animator->GetBool("IsOpen"));
    EXPECT_EQ(animator->GetInteger("Mode"), 2) << "parameters go back to their defaults";
}

TEST_F(AnimatorMachine, SceneFilesAndButtonsReachItByName) {
    // The library is shared by the whole process, which is why the test clears it at the end.
    AnimationLibrary::AddController(PanelController());
    GameObject* other = GameObject::Create("Other");
    auto* otherFader = other->AddComponent<Fader>();
    auto* a = static_cast<Animator*>(other->AddComponent("Animator"));
    ASSERT_NE(a, nullptr);
    const TypeInfo* type = Registry::Of(*a);
    // The text is the controller's name, looked up in the library, so AddController has to come
    // first.
    ASSERT_TRUE(type->FindField("controller")->SetFromString(*a, "Panel"));
    ASSERT_NE(a->controller(), nullptr);

    // Keeps Bright from falling back to Open during the step that follows.
    a->SetFloat("Level", 0.9f);
    EXPECT_TRUE(Registry::Call(*a, "Play", Value("Bright")));
    Runtime::Step(0.05f);
    EXPECT_FLOAT_EQ(otherFader->alpha, 4);
    EXPECT_TRUE(Registry::Call(*a, "SetTrigger", Value("Slam")));
    Runtime::Step(0.05f);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Closed");
    EXPECT_FLOAT_EQ(otherFader->alpha, 0);
    AnimationLibrary::Clear();
}

TEST_F(AnimatorMachine, AnInstantiatedCopyRunsItsOwnMachine) {
    Runtime::Step(0.05f);  // binds the original
    // Copied after binding on purpose: if the copy kept the original's bindings, its 4 would land
    // on the original's fader.
    GameObject* copy = GameObject::Instantiate(panel);
    auto* copyAnimator = copy->GetComponent<Animator>();
    auto* copyFader = copy->GetComponent<Fader>();
    copyAnimator->SetFloat("Level", 0.9f);
    copyAnimator->Play("Bright");
    Runtime::Step(0.05f);
    EXPECT_FLOAT_EQ(copyFader->alpha, 4);
    EXPECT_FLOAT_EQ(fader->alpha, 0);
    EXPECT_EQ(Current(), "Closed");
    EXPECT_FLOAT_EQ(animator->GetFloat("Level"), 0) << "parameters are the copy's own";
}
