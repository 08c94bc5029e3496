// Driver: plays the game as a person would, through the same input the platform feeds:
// touches (the mouse as the one finger; two fingers for a pinch), keys, taps on objects found by
// path, frames and seconds of play, screenshots, the app sent to the background and back, and a
// restart. Tests and `heelcraft --headless --script FILE` use it.
//
// Screen points are pixels with y up from the bottom, as InputState reports them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/platform/InputState.h"

namespace engine {

class Driver {
public:
    // Every frame the driver runs lasts `frameSeconds` (fixed, so plays repeat exactly).
    explicit Driver(float frameSeconds = 1.0f / 60.0f) : frameSeconds_(frameSeconds) {}

    float frameSeconds() const { return frameSeconds_; }

    void Step(int frames = 1);
    // Runs whole frames until at least `seconds` have passed.
    void StepSeconds(float seconds);
    // Runs frames until `done` holds, checking before each; false once `seconds` of
    // frames have run without it. Counted in the driver's frames, so a game that stops
    // its time scale cannot make a wait last for ever.
    bool WaitUntil(const std::function<bool()>& done, double seconds);

    void MoveTo(const Vector2& point);
    void Press(const Vector2& point);
    void Release(const Vector2& point);
    // Press, one frame, release, one frame.
    void Tap(const Vector2& point);
    // Press at `from`, move to `to` over `frames` frames, release there.
    void Drag(const Vector2& from, const Vector2& to, int frames = 10);
    // Two fingers centred on `centre`, side by side, moved from `fromDistance` to
    // `toDistance` pixels apart over `frames` frames, then lifted. The first finger
    // presses and moves the mouse as a touch screen's backend does.
    void Pinch(const Vector2& centre, float fromDistance, float toDistance, int frames = 10);
    // Key down for one frame, then up for one.
    void Key(KeyCode key);

    // Where an active object shows on screen: the centre of a UI element's rectangle, or
    // of a 3D object's renderer bounds seen by the last-drawn camera that draws its layer
    // (what the player sees on top: the main camera, or an overlay camera such as a
    // card ring's). None when there is no such active object or it is behind the camera.
    static std::optional<Vector2> ScreenPointOf(std::string_view path);
    // A registered field ("Type.field") of a component of the active object at `path`, as
    // text; none when there is no such object, component or field (`why` says which).
    static std::optional<std::string> FieldText(std::string_view path, std::string_view member,
                                                std::string* why = nullptr);
    // Taps the object's screen point; false (nothing done) when it has none.
    bool TapObject(std::string_view path);
    // Drags from the object's screen point by `offset` pixels over `frames` frames;
    // false (nothing done) when it has none.
    bool DragObject(std::string_view path, const Vector2& offset, int frames = 10);

    // Writes a PNG of the next frame, running that frame.
    void Screenshot(const std::string& file);

    // The engine knows nothing of the game, so the app says how the game starts: what
    // it does after reading its command line (the start-up loads, the loading scene).
    using RestartHandler = std::function<void()>;
    void SetRestartHandler(RestartHandler startGame) { restart_ = std::move(startGame); }
    bool hasRestartHandler() const { return static_cast<bool>(restart_); }
    // Ends the game as a quit does and starts it again in this process, in this order:
    // OnApplicationQuit to every component; the scenes torn down (OnDisable, OnDestroy;
    // a new empty scene current); the preferences committed and closed, so the next
    // read opens the data folder again; input released and the app in the foreground
    // (nobody is told: the old scene is gone); then the handler. The wall clock and the
    // data folder stay. Empty when done; else why not (no handler, or it threw).
    std::string Restart();

private:
    float frameSeconds_;
    RestartHandler restart_;
};

// The key named as in scripts ("Escape", "Return", "Space", "LeftArrow", ...).
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace engine
