// Input: the game's one way to read pointer, touch and key state. It passes the engine's
// input through, except while the native side has switched user interaction off: then
// nothing is pressed, there are no touches, the pointer sits far outside the screen and
// the UI event system is disabled.
//
// The mouse is the one finger: while button 0 is pressed, held or released this frame it
// is touch 0.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/platform/InputState.h"

namespace engine {
class EventSystem;
}

namespace game {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    engine::Vector2 position{0};
    engine::Vector2 deltaPosition{0};  // since the end of the last frame
    float deltaTime = 0;
    int tapCount = 0;
    TouchPhase phase = TouchPhase::Began;
};

enum class DeviceOrientation {
    Unknown,
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    FaceUp,
    FaceDown
};

class Input {
public:
    static inline engine::Ref<engine::EventSystem> last;  // current when interaction went off
    static inline const engine::Vector3 outsite{-55555, 555555, 55555};
    static inline bool overRideNeeded = false;
    // The engine has one pointer, so multi-touch is off from the start.
    static inline bool multiTouchEnabled = false;

    static engine::Vector3 acceleration();   // no sensor on the desktop: zero
    static engine::Vector3 mousePosition();  // pixels, or outsite while interaction is off
    static int touchCount();
    static std::vector<Touch> touches();
    static DeviceOrientation deviceOrientation();

    static bool GetKey(engine::KeyCode key);
    static bool GetKeyDown(engine::KeyCode key);
    static bool GetKeyUp(engine::KeyCode key);
    // This frame's key presses in order, with their modifiers (none while interaction is off).
    static const std::vector<engine::KeyPress>& KeyPresses();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Touch i, or an all-zero touch while interaction is off or when there is none.
    static Touch GetTouch(int index);
    // Two or more fingers on a touch screen: a pinch, whose first finger is also the
    // one touch above. Neither while interaction is off.
    static bool pinching();
    // The pinch's spread this frame (InputState::pinchScale), 1 when none.
    static float pinchScale();

    static void TurnOffUserInteraction();  // the native bridge's calls
    static void TurnOnUserInteraction();

    // Back to a fresh start (tests).
    static void Reset();
};

}  // namespace game
