#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/InputState.h"
#include "engine/ui/EventSystem.h"
#include "game/shell/Input.h"

using namespace engine;
using game::Input;

namespace {

class InputWrapper : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::ResetClock();
        InputState::Reset();
        Input::Reset();
        system = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    // Runs before the scene member is destroyed, so the wrapper is reset while an event system it
    // may remember still exists.
    void TearDown() override {
        Input::Reset();
        InputState::Reset();
    }
    // The back key and the finger both going down at (300, 200), latched as a frame does.
    static void PressEverything() {
        InputState::SetMousePosition({300, 200});
        // Mouse button 0 doubles as the finger: the tests read this press back both as a button
        // and as touch 0.
        InputState::SetMouseButton(0, true);
        InputState::SetKey(KeyCode::Escape, true);
        Runtime::Step(1.0f / 60);
    }

    Scene scene;
    EventSystem* system = nullptr;
};

}  // namespace

TEST_F(InputWrapper, PassesTheEngineThroughWhileInteractionIsOn) {
    PressEverything();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(300, 200, 0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, game::TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(300, 200));

    InputState::SetMousePosition({310, 190});
    Runtime::Step(1.0f / 60);
    EXPECT_EQ(Input::GetTouch(0).phase, game::TouchPhase::Moved);
    // The delta is the new position less the one latched a frame earlier: (310, 190) - (300, 200)
    // = (10, -10).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, -10));
    InputState::SetMouseButton(0, false);
    Runtime::Step(1.0f / 60);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The release frame still carries a touch, in phase Ended; the count falls to 0 one frame
    // later.
    EXPECT_EQ(Input::GetTouch(0).phase, game::TouchPhase::Ended);
    Runtime::Step(1.0f / 60);
    EXPECT_EQ(Input::touchCount(), 0) << "the finger is off the screen";
}

TEST_F(InputWrapper, ReportsNothingWhileInteractionIsOff) {
    Input::TurnOffUserInteraction();
    PressEverything();
    EXPECT_TRUE(Input::overRideNeeded);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::KeyPresses().empty());
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::touches().empty());
    const game::Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.position, Vector2(0));
    EXPECT_EQ(t.deltaPosition, Vector2(0));
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.tapCount, 0);
    EXPECT_EQ(Input::mousePosition(), Vector3(-55555, 555555, 55555));
    EXPECT_FALSE(system->enabled()) << "buttons and lists stop reacting";
    EXPECT_EQ(EventSystem::current(), nullptr);

    Input::TurnOnUserInteraction();
    EXPECT_FALSE(Input::overRideNeeded);
    EXPECT_TRUE(system->enabled());
    EXPECT_EQ(EventSystem::current(), system);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << "the engine's answer again";
    EXPECT_FALSE(Input::KeyPresses().empty());
}

TEST_F(InputWrapper, TurningOnWithoutTurningOffChangesNothing) {
    // Disabled by the test itself, so an On with no Off before it must leave the system as it was
    // found.
    system->SetEnabled(false);
    Input::TurnOnUserInteraction();
    EXPECT_FALSE(system->enabled()) << "nothing was switched off by the wrapper";
    EXPECT_FALSE(Input::overRideNeeded);
}

TEST_F(InputWrapper, OffTwiceThenOnGivesBackTheSystemThatWasCurrent) {
    // Off twice with one system: the second call finds none current and must not forget it.
    Input::TurnOffUserInteraction();
    Input::TurnOffUserInteraction();
    Input::TurnOnUserInteraction();
    EXPECT_EQ(EventSystem::current(), system);
    EXPECT_TRUE(system->enabled());

    // A second system made current between the calls is the one given back.
    Input::TurnOffUserInteraction();
    // The first system is disabled at this point, so the new one becomes current and the next Off
    // has a system to switch off and remember.
    EventSystem* other = GameObject::Create("Other")->AddComponent<EventSystem>();
    Input::TurnOffUserInteraction();
    EXPECT_FALSE(other->enabled());
    Input::TurnOnUserInteraction();
    EXPECT_EQ(EventSystem::current(), other);
    EXPECT_FALSE(Input::overRideNeeded);
}

// Fingers as a touch screen reports them: the spread of the first two, frame by frame.
TEST_F(InputWrapper, TwoFingersMakeAPinchMeasuredFrameByFrame) {
    const auto frame = [] { Runtime::Step(1.0f / 60); };
    InputState::SetFinger(7, {100, 100}, true);
    frame();
    EXPECT_FALSE(Input::pinching()) << "one finger is a touch, not a pinch";
    EXPECT_EQ(Input::pinchScale(), 1.0f);

    InputState::SetFinger(9, {300, 100}, true);
    frame();
    EXPECT_TRUE(Input::pinching());
    EXPECT_EQ(Input::pinchScale(), 1.0f) << "a new pair starts where it landed";

    InputState::SetFinger(9, {500, 100}, true);  // 200 px apart, now 400
    frame();
    EXPECT_FLOAT_EQ(Input::pinchScale(), 2.0f);
    frame();
    EXPECT_EQ(Input::pinchScale(), 1.0f) << "fingers at rest spread nothing";

    InputState::SetFinger(3, {900, 900}, true);  // a third finger changes nothing
    InputState::SetFinger(7, {300, 100}, true);  // 400 apart, now 200
    frame();
    EXPECT_FLOAT_EQ(Input::pinchScale(), 0.5f);

    InputState::SetFinger(7, {0, 0}, false);  // the first lifts: the next pair starts afresh
    frame();
    EXPECT_TRUE(Input::pinching());
    EXPECT_EQ(Input::pinchScale(), 1.0f);

    Input::TurnOffUserInteraction();
    InputState::SetFinger(9, {800, 100}, true);
    frame();
    EXPECT_FALSE(Input::pinching()) << "nothing while interaction is off";
    EXPECT_EQ(Input::pinchScale(), 1.0f);
    Input::TurnOnUserInteraction();
    InputState::SetFinger(9, {0, 0}, false);
    InputState::SetFinger(3, {0, 0}, false);
    frame();
    EXPECT_FALSE(Input::pinching());
}
