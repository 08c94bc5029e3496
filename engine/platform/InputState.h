// InputState: the raw pointer and keyboard state of this frame, as the platform backend
// (window or headless driver) reports it. Everything above (the UI event system, the
// game's input wrapper) reads input here and nowhere else.
//
// Positions are in pixels with y up from the bottom of the screen. The mouse is the one
// pointer (button 0 = the finger). "Down"/"Up" are true during the frame in which the
// press or release arrived; a press and release within one frame report both.
//
// A touch screen also reports its fingers one by one, for the two-finger pinch; the
// backend still moves the mouse with the first finger, so a tap is a tap everywhere.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class KeyCode {
    None,
    Escape,  // the back key
    Return,
    Space,
    Backspace,
    Tab,
    Delete,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    LeftShift,
    LeftControl,
    RightShift,
    RightControl,
    Y,  // letters for the editing shortcuts (Ctrl+Z, Ctrl+Y)
    Z,
    Count
};

// One key press, with the modifiers held when it came.
struct KeyPress {
    KeyCode key = KeyCode::None;
    bool ctrl = false, shift = false;
};

class InputState {
public:
    static Vector2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mouseScrollDelta();
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // The key presses of this frame in the order they came. Shortcuts read these, not
    // the held state: Ctrl+Z typed within one frame has Ctrl released again by the time
    // the frame looks, and two quick presses are two.
    static const std::vector<KeyPress>& keyPresses();
    // Text typed during this frame (UTF-8).
    static const std::string& inputString();
    // Fingers on a touch screen now (0 with a mouse).
    static int fingerCount();
    // How much the first two fingers spread apart this frame: their distance now over
    // their distance a frame ago (above 1 apart, below 1 together); 1 without two fingers
    // in both frames.
    static float pinchScale();

    // --- feeding: backends and tests ------------------------------------------------------
    static void SetMousePosition(const Vector2& pixels);
    static void SetMouseButton(int button, bool down);
    static void AddScroll(const Vector2& delta);
    static void SetKey(KeyCode key, bool down);
    static void AddText(const std::string& utf8);
    // A finger down or moved (`down`) or lifted; ids are the backend's, any int.
    static void SetFinger(int id, const Vector2& pixels, bool down);

    // A backend's event pump, run at the start of every frame before the state is latched.
    // Returns an id for RemoveEventSource.
    static int AddEventSource(std::function<void()> pump);
    static void RemoveEventSource(int id);

    // Runs the event pumps and latches this frame's presses and releases. The runtime
    // calls it in the input phase of every frame.
    static void BeginFrame();
    // Forgets everything (a fresh test).
    static void Reset();
};

}  // namespace engine
