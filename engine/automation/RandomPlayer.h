// RandomPlayer: a seeded player that plays at random over what is on screen, for soak runs.
// Each action is chosen from what a person could touch now: the active, interactable
// buttons, toggles, sliders and scroll views found by walking the UI tree (only where a
// touch would reach them, not under an overlay), the 3D objects with colliders (the shoe:
// taps and drags), the back key, taps and drags anywhere, waits, the app to the
// background and back, a jump of the pinned clock, and a restart.
//
// The same seed plays the same actions on the same game: every choice comes from the
// seed's generator and what the scene shows, frames are the driver's fixed ones, and the
// pinned clock moves only by the frames played and the player's own jumps. Each action is
// written as play-script lines (engine/automation/Script.h) after a comment naming it.
#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Driver;
class GameObject;
class Camera;
class Collider;

class RandomPlayer {
public:
    enum class Kind { Button, Slider, Scroll, Shoe };
    // Something on screen the player may touch.
    struct Target {
        Kind kind;
        GameObject* object;
        Rect screen;  // where it shows, in screen pixels (y up), clipped to the screen
        const Camera* camera = nullptr;      // Shoe: the camera that draws it
        const Collider* collider = nullptr;  // Shoe
    };

    static constexpr std::size_t kRecentActions = 50;

    RandomPlayer(Driver& driver, std::uint64_t seed);

    // Plays one action and returns it as script lines (a "# N: what" line first).
    const std::string& PlayOne();

    // Buttons whose object is named `name` are picked `weight` times as often as others
    // (a play that should get somewhere favours the buttons that lead on).
    void Favour(std::string name, int weight) { favoured_.emplace_back(std::move(name), weight); }

    // What may be touched now, in scene order.
    static std::vector<Target> FindTargets();
    // "Root/Child/Object".
    static std::string PathOf(const GameObject& go);

    long long actions() const { return actions_; }
    // The frames the actions have run, all together (a restart's own start not counted).
    long long frames() const { return frames_; }
    int restarts() const { return restarts_; }
    // The last kRecentActions actions, oldest first.
    const std::deque<std::string>& recent() const { return recent_; }
    // Why the last restart failed, or empty.
    const std::string& restartFault() const { return restartFault_; }

private:
    int Below(int n);  // 0 .. n-1
    float Between(float a, float b);
    Vector2 PointIn(const Rect& r, float margin);
    Vector2 Clamp(const Vector2& p) const;

    const Target& PickButton(const std::vector<const Target*>& buttons);
    void TapTarget(const Target& t);
    void DragSlider(const Target& t);
    void DragScroll(const Target& t);
    void TapShoe(const Target& t);
    void DragShoe(const Target& t);
    void TapAnywhere();
    void DragAnywhere();
    void PressBack();
    void Wait();
    void Background();
    void JumpClock();
    void Restart(const char* why);

    // Line helpers: each adds a script line and plays it.
    void Tap(const Vector2& p);
    void Drag(const Vector2& from, const Vector2& to, int frames);
    void Frames(int n);

    void Begin(const std::string& what);
    void Finish();

    Driver& driver_;
    std::mt19937_64 rng_;
    long long actions_ = 0;
    int restarts_ = 0;
    long long framesPlayed_ = 0;  // by the current action
    long long frames_ = 0;
    std::string current_;
    std::string restartFault_;
    std::deque<std::string> recent_;
    std::vector<std::pair<std::string, int>> favoured_;
};

}  // namespace engine
