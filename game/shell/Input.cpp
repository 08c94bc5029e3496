#include "game/shell/Input.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"

namespace game {

namespace {

using engine::InputState;

// Where the pointer stood at the end of the last two frames, for a touch's movement:
// read during a frame it moved from the end of the one before; read after a frame has
// ended (a test between frames), from the end of the frame before that.
struct FrameEnd {
    long long frame = -1;
    engine::Vector2 position{0};
};
FrameEnd frameEnds[2];
[[maybe_unused]] const int endOfFrameHook =
    engine::Runtime::AddHook(engine::Runtime::Phase::Present, [] {
        frameEnds[0] = frameEnds[1];
        frameEnds[1] = {engine::Time::frameCount(), InputState::mousePosition()};
    });

engine::Vector2 LastFramePosition() {
    return frameEnds[1].frame == engine::Time::frameCount() ? frameEnds[0].position
                                                            : frameEnds[1].position;
}

bool FingerOnScreen() {
    return InputState::GetMouseButton(0) || InputState::GetMouseButtonDown(0) ||
           InputState::GetMouseButtonUp(0);
}

Touch MouseTouch() {
    Touch t;
    t.position = InputState::mousePosition();
    t.deltaPosition = t.position - LastFramePosition();
    t.deltaTime = engine::Time::deltaTime();
    t.tapCount = 1;
    if (InputState::GetMouseButtonDown(0)) t.phase = TouchPhase::Began;
    else if (InputState::GetMouseButtonUp(0)) t.phase = TouchPhase::Ended;
    else if (t.deltaPosition != engine::Vector2(0)) t.phase = TouchPhase::Moved;
    else t.phase = TouchPhase::Stationary;
    return t;
}

}  // namespace

engine::Vector3 Input::acceleration() { return engine::Vector3(0); }

engine::Vector3 Input::mousePosition() {
    if (overRideNeeded) return outsite;
    return engine::Vector3(InputState::mousePosition(), 0);
}

int Input::touchCount() { return !overRideNeeded && FingerOnScreen() ? 1 : 0; }

std::vector<Touch> Input::touches() {
    if (touchCount() == 0) return {};
    return {MouseTouch()};
}

bool Input::pinching() { return !overRideNeeded && InputState::fingerCount() >= 2; }
float Input::pinchScale() { return overRideNeeded ? 1.0f : InputState::pinchScale(); }

DeviceOrientation Input::deviceOrientation() { return DeviceOrientation::Unknown; }

bool Input::GetKey(engine::KeyCode key) { return !overRideNeeded && InputState::GetKey(key); }
const std::vector<engine::KeyPress>& Input::KeyPresses() {
    static const std::vector<engine::KeyPress> none;
    return overRideNeeded ? none : InputState::keyPresses();
}

bool Input::GetKeyDown(engine::KeyCode key) {
    return !overRideNeeded && InputState::GetKeyDown(key);
}
bool Input::GetKeyUp(engine::KeyCode key) { return !overRideNeeded && InputState::GetKeyUp(key); }
bool Input::GetMouseButton(int b) { return !overRideNeeded && InputState::GetMouseButton(b); }
bool Input::GetMouseButtonDown(int b) {
    return !overRideNeeded && InputState::GetMouseButtonDown(b);
}
bool Input::GetMouseButtonUp(int b) { return !overRideNeeded && InputState::GetMouseButtonUp(b); }

Touch Input::GetTouch(int index) {
    if (overRideNeeded || index != 0 || touchCount() == 0) return Touch{};
    return MouseTouch();
}

void Input::TurnOffUserInteraction() {
    // A second call finds no current system (the first one disabled it); keep the one
    // to give back, or the UI would stay dead after interaction comes back.
    if (engine::EventSystem* current = engine::EventSystem::current()) {
        last = current;
        current->SetEnabled(false);
    }
    overRideNeeded = true;
}

void Input::TurnOnUserInteraction() {
    if (!overRideNeeded) return;
    // Enabling makes it the current system again.
    if (last) last->SetEnabled(true);
    overRideNeeded = false;
}

void Input::Reset() {
    last = nullptr;
    overRideNeeded = false;
    multiTouchEnabled = false;
}

}  // namespace game
