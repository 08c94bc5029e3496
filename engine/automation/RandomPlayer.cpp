#include "engine/automation/RandomPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>

#include <fmt/format.h>

#include "engine/automation/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {

Rect ScreenRect() {
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// The part of `r` on screen; empty (zero size) when none.
Rect Clip(const Rect& r) {
    const Rect s = ScreenRect();
    const float x0 = std::max(r.x, s.x), y0 = std::max(r.y, s.y);
    const float x1 = std::min(r.x + r.width, s.width), y1 = std::min(r.y + r.height, s.height);
    // A strip thinner than 2 pixels counts as off screen. The right and top edges can be compared
    // with the screen's width and height because its rectangle starts at 0, 0.
    if (x1 - x0 < 2 || y1 - y0 < 2) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// A touch at `p` reaches `go`: the topmost graphic there is `go` or under it.
bool Reaches(const GameObject& go, const Vector2& p) {
    // The list is static to reuse its memory between calls, so this must stay on one thread.
    static std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(p, hits);
    return !hits.empty() && hits.front().gameObject &&
           hits.front().gameObject->transform()->IsChildOf(go.transform());
}

// Where a touch on the UI object reaches it: its centre, else none (covered, or off
// screen).
bool Touchable(const GameObject& go, Rect& screen) {
    const auto* rect = dynamic_cast<const RectTransform*>(go.transform());
    if (!rect) return false;
    screen = Clip(rect->worldRect());
    if (screen.width <= 0) return false;
    // A group that does not block raycasts lets the touch through to whatever lies behind.
    if (!CanvasGroup::Effective(&go).blocksRaycasts) return false;
    return Reaches(go, screen.center());
}

// Walks depth first, and an inactive object ends its whole branch. An object gives at most one
// target, but its children are visited even when it gives none, as a covered panel may have a
// child that can be reached.
void WalkUi(const Transform& t, std::vector<RandomPlayer::Target>& out) {
    GameObject& go = *t.gameObject();
    if (!go.activeInHierarchy()) return;
    RandomPlayer::Kind kind{};
    bool found = false;
    for (const auto& c : go.components()) {
        if (!c->enabled()) continue;
        // The first component that fits decides the kind. A selectable that is not interactable
        // falls through to the scroll test below.
        if (auto* s = dynamic_cast<const Selectable*>(c.get()); s && s->IsInteractable()) {
            kind = dynamic_cast<const Slider*>(s) || dynamic_cast<const Scrollbar*>(s)
                       ? RandomPlayer::Kind::Slider
                       : RandomPlayer::Kind::Button;
            found = true;
            break;
        }
        if (dynamic_cast<const ScrollRect*>(c.get())) {
            kind = RandomPlayer::Kind::Scroll;
            found = true;
            break;
        }
    }
    Rect screen;
    if (found && Touchable(go, screen)) out.push_back({kind, &go, screen});
    for (const Transform* child : t.children()) WalkUi(*child, out);
}

// The camera on screen that draws `layer`, the last drawn (topmost) first.
const Camera* CameraFor(int layer) {
    const std::vector<Camera*>& cameras = Camera::allCameras();
    // A camera drawing into a texture is passed over, because its picture is not directly under
    // the finger. The shift binds tighter than the &, so this tests the layer's own bit.
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it)
        if (!(*it)->targetTexture && ((*it)->cullingMask >> layer & 1)) return *it;
    return nullptr;
}

// The screen box of a world box seen by `camera`; empty when any corner is behind it.
Rect ScreenBox(const Camera& camera, const Bounds& b) {
    // Starts inside out, so the first corner sets both ends.
    Vector2 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose min or max for x, y and z: i = 5 gives max x, min y, max z.
        const Vector3 corner(i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y,
                             i & 4 ? b.max().z : b.min().z);
        const Vector3 s = camera.WorldToScreenPoint(corner);
        // A corner behind the camera projects to a misleading place and would spoil the whole box,
        // so the object is left out even if part of it shows.
        if (s.z <= 0) return {};
        lo = glm::min(lo, Vector2(s));
        hi = glm::max(hi, Vector2(s));
    }
    return Clip({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
}

}  // namespace

RandomPlayer::RandomPlayer(Driver& driver, std::uint64_t seed) : driver_(driver), rng_(seed) {}

// The targets hold plain pointers into the scene, so they must be used before anything destroys
// those objects.
std::vector<RandomPlayer::Target> RandomPlayer::FindTargets() {
    std::vector<Target> out;
    Scene* scene = Scene::Current();
    if (!scene) return out;
    for (const Transform* root : scene->roots()) WalkUi(*root, out);
    for (const Collider* c : Physics::colliders()) {
        GameObject* go = c->gameObject();
        if (!go || !go->activeInHierarchy()) continue;
        const Camera* camera = CameraFor(go->layer());
        if (!camera) continue;
        const Rect box = ScreenBox(*camera, c->bounds());
        // Colliders get no cover test here, unlike UI objects, so a touch meant for one can land
        // on UI in front of it.
        if (box.width > 0) out.push_back({Kind::Shoe, go, box, camera, c});
    }
    return out;
}

std::string RandomPlayer::PathOf(const GameObject& go) {
    std::string path = go.name();
    for (const Transform* t = go.transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

// Gives 0 to n - 1. With a single choice nothing is drawn, so the random sequence does not move
// on.
int RandomPlayer::Below(int n) { return n <= 1 ? 0 : static_cast<int>(rng_() % n); }

float RandomPlayer::Between(float a, float b) {
    // The shift leaves 53 bits of a 64-bit number, as many as a double holds exactly, and the
    // scale brings them to 0 up to just below 1. The cast to float can round that up to 1, so b
    // itself is possible.
    const double unit = static_cast<double>(rng_() >> 11) * 0x1.0p-53;
    return a + static_cast<float>(unit) * (b - a);
}

Vector2 RandomPlayer::PointIn(const Rect& r, float margin) {
    // The margin is a share of each side: x 100, width 200 and margin 0.1 give 120 to 280.
    return {Between(r.x + r.width * margin, r.x + r.width * (1 - margin)),
            Between(r.y + r.height * margin, r.y + r.height * (1 - margin))};
}

Vector2 RandomPlayer::Clamp(const Vector2& p) const {
    // Keeps a point at least one pixel inside the screen, so a drag aimed past the edge ends just
    // short of it.
    const Rect s = ScreenRect();
    return glm::clamp(p, Vector2(1), Vector2(s.width - 1, s.height - 1));
}

// --- script lines -----------------------------------------------------------------------

void RandomPlayer::Tap(const Vector2& p) {
    // The same rounded point goes to the script and to the driver, so a replay touches the same
    // pixel.
    const Vector2 q = glm::round(p);
    current_ += fmt::format("tap {} {}\n", q.x, q.y);
    driver_.Tap(q);
    framesPlayed_ += 2;
}

void RandomPlayer::Drag(const Vector2& from, const Vector2& to, int frames) {
    const Vector2 a = glm::round(Clamp(from)), b = glm::round(Clamp(to));
    current_ += fmt::format("drag {} {} {} {} {}\n", a.x, a.y, b.x, b.y, frames);
    driver_.Drag(a, b, frames);
    // Two more than the moves: one frame for the press and one for the release.
    framesPlayed_ += frames + 2;
}

void RandomPlayer::Frames(int n) {
    current_ += fmt::format("frames {}\n", n);
    driver_.Step(n);
    framesPlayed_ += n;
}

void RandomPlayer::Begin(const std::string& what) {
    // Finish raises actions_ only at the end, hence the + 1.
    current_ = fmt::format("# {}: {}\n", actions_ + 1, what);
    framesPlayed_ = 0;
}

void RandomPlayer::Finish() {
    frames_ += framesPlayed_;
    // The pinned clock runs with the frames played, as a wall clock would.
    if (Clock::pinned() && framesPlayed_ > 0)
        Clock::Advance(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double>(framesPlayed_ * driver_.frameSeconds())));
    ++actions_;
    recent_.push_back(current_);
    if (recent_.size() > kRecentActions) recent_.pop_front();
}

// --- actions ----------------------------------------------------------------------------

void RandomPlayer::TapTarget(const Target& t) {
    Begin("tap " + PathOf(*t.object));
    // Mostly the middle, sometimes near an edge, where a finger also lands.
    Vector2 p = Below(4) == 0 ? PointIn(t.screen, 0.1f) : t.screen.center();
    // The point near an edge may be covered by something else; the centre was already tested when
    // the target was found.
    if (!Reaches(*t.object, p)) p = t.screen.center();
    Tap(p);
}

void RandomPlayer::DragSlider(const Target& t) {
    Begin("slide " + PathOf(*t.object));
    // The longer side is taken as the sliding direction, and the other coordinate stays where the
    // press was.
    const bool across = t.screen.width >= t.screen.height;
    const Vector2 from = PointIn(t.screen, 0.05f);
    Vector2 to = from;
    (across ? to.x : to.y) = across ? Between(t.screen.x, t.screen.x + t.screen.width)
                                    : Between(t.screen.y, t.screen.y + t.screen.height);
    Drag(from, to, 4 + Below(12));
}

void RandomPlayer::DragScroll(const Target& t) {
    Begin("scroll " + PathOf(*t.object));
    const auto* scroll = t.object->GetComponent<ScrollRect>();
    const Vector2 from = PointIn(t.screen, 0.2f);
    Vector2 by(0);
    // An axis the view does not scroll stays at 0. On a view 400 pixels wide the drag goes up to
    // 320 either way, and Drag holds its end on screen.
    if (!scroll || scroll->horizontal) by.x = Between(-0.8f, 0.8f) * t.screen.width;
    if (!scroll || scroll->vertical) by.y = Between(-0.8f, 0.8f) * t.screen.height;
    // A quick flick leaves the view rolling on its inertia.
    Drag(from, from + by, Below(3) == 0 ? 3 : 6 + Below(20));
}

// A point on the collider's surface where one can be found in a few tries, else the
// middle of its box.
static Vector2 PointOnShoe(const RandomPlayer::Target& t, const std::function<Vector2()>& guess) {
    // The screen box is wider than the shape in it, so a random point can miss. The ray is tested
    // against this collider alone, so others in front do not count.
    for (int i = 0; i < 6; ++i) {
        const Vector2 p = guess();
        RaycastHit hit;
        if (t.collider->Raycast(t.camera->ScreenPointToRay(p), hit, Physics::Infinity)) return p;
    }
    return t.screen.center();
}

void RandomPlayer::TapShoe(const Target& t) {
    Begin("tap on " + PathOf(*t.object));
    Tap(PointOnShoe(t, [&] { return PointIn(t.screen, 0); }));
}

void RandomPlayer::DragShoe(const Target& t) {
    Begin("drag on " + PathOf(*t.object));
    const Vector2 from = PointOnShoe(t, [&] { return PointIn(t.screen, 0); });
    const Rect s = ScreenRect();
    // Sized by the screen and not by the object: on a screen 1000 pixels wide the sideways move is
    // up to 300 either way.
    const Vector2 by(Between(-0.3f, 0.3f) * s.width, Between(-0.2f, 0.2f) * s.height);
    Drag(from, from + by, 6 + Below(30));
}

void RandomPlayer::TapAnywhere() {
    Begin("tap anywhere");
    Tap(PointIn(ScreenRect(), 0));
}

void RandomPlayer::DragAnywhere() {
    Begin("drag anywhere");
    Drag(PointIn(ScreenRect(), 0), PointIn(ScreenRect(), 0), 3 + Below(25));
}

void RandomPlayer::PressBack() {
    Begin("the back key");
    current_ += "key Escape\n";
    driver_.Key(KeyCode::Escape);
    // Driver::Key runs one frame with the key down and one with it up.
    framesPlayed_ += 2;
}

void RandomPlayer::Wait() {
    Begin("wait");
    // Waits 10 to 179 frames, just under 3 seconds at 60 frames a second.
    Frames(10 + Below(170));
}

void RandomPlayer::Background() {
    Begin("the app to the background and back");
    current_ += "pause\n";
    Runtime::SetPaused(true);
    // These frames are counted although the app is paused, so a pinned clock runs on in the
    // background too.
    Frames(1 + Below(30));
    current_ += "resume\n";
    Runtime::SetPaused(false);
}

void RandomPlayer::JumpClock() {
    Begin("time passes");
    // Up to a day and a half: sometimes a daily reward falls due, sometimes not yet.
    const int seconds = 600 + Below(36 * 3600);
    current_ += fmt::format("advance-clock {}\n", seconds);
    // The jump is 600 to 130199 seconds. The script line is written either way, but only a pinned
    // clock is moved; Finish then adds the frames played on top.
    if (Clock::pinned()) Clock::Advance(std::chrono::seconds(seconds));
}

void RandomPlayer::Restart(const char* why) {
    Begin(why);
    current_ += "restart\n";
    // A quit ends the process: the next start has a fresh clock and no quit pending.
    if (Runtime::quitRequested()) Runtime::ResetClock();
    // Empty when the restart worked, else the reason. The count below includes failed attempts.
    restartFault_ = driver_.Restart();
    ++restarts_;
}

// Draws one button by weight: 1 unless favoured_ names it, and the last matching entry wins. The
// list must not be empty and at least one weight must be above 0, or the loop would run past the
// end. With weights 1, 5, 1 a roll of 3 passes the first, becomes 2 and lands on the second.
const RandomPlayer::Target& RandomPlayer::PickButton(const std::vector<const Target*>& buttons) {
    std::vector<int> weights;
    int total = 0;
    for (const Target* t : buttons) {
        int w = 1;
        for (const auto& [name, weight] : favoured_)
            if (t->object->name() == name) w = weight;
        weights.push_back(w);
        total += w;
    }
    int roll = Below(total);
    std::size_t i = 0;
    while (roll >= weights[i]) roll -= weights[i++];
    return *buttons[i];
}

const std::string& RandomPlayer::PlayOne() {
    // Once the game has asked to quit, a restart is the only action that fits. Without a handler
    // play simply goes on.
    if (Runtime::quitRequested() && driver_.hasRestartHandler()) {
        Restart("the game quit; it starts again");
        Finish();
        return recent_.back();
    }
    // Searched afresh for each action, as the last one's frames may have destroyed objects. byKind
    // points into this vector, so it must stay unchanged until the action is done.
    const std::vector<Target> targets = FindTargets();
    // Indexed by the value of Kind, so another kind needs a larger array.
    std::vector<const Target*> byKind[4];
    for (const Target& t : targets) byKind[static_cast<int>(t.kind)].push_back(&t);
    // Must be called only for a kind that has targets; the zero weights below see to that.
    const auto pick = [&](Kind k) {
        return *byKind[static_cast<int>(k)]
                      [Below(static_cast<int>(byKind[static_cast<int>(k)].size()))];
    };
    const auto has = [&](Kind k) { return !byKind[static_cast<int>(k)].empty(); };

    // Weights out of the choices open now: mostly buttons and the shoe.
    enum Choice {
        Button,
        Slider,
        Scroll,
        ShoeTap,
        ShoeDrag,
        Back,
        TapAny,
        DragAny,
        Idle,
        Pause,
        ClockJump,
        Restarting,
        kChoices
    };
    // Weights are shares of whatever is open, not percentages. With everything open they add up to
    // 99; with no targets and a restart handler only 20 remain, so the back key's 5 becomes one in
    // four.
    int weights[kChoices] = {};
    weights[Button] = has(Kind::Button) ? 45 : 0;
    weights[Slider] = has(Kind::Slider) ? 6 : 0;
    weights[Scroll] = has(Kind::Scroll) ? 8 : 0;
    weights[ShoeTap] = has(Kind::Shoe) ? 10 : 0;
    weights[ShoeDrag] = has(Kind::Shoe) ? 10 : 0;
    weights[Back] = 5;
    weights[TapAny] = 4;
    weights[DragAny] = 2;
    weights[Idle] = 4;
    weights[Pause] = 2;
    weights[ClockJump] = 2;
    weights[Restarting] = driver_.hasRestartHandler() ? 1 : 0;
    int total = 0;
    for (int w : weights) total += w;
    // A weight of 0 is stepped over without using up the roll, so a closed choice cannot come out.
    // With no targets a roll of 6 passes the first five, loses 5 at Back and stops at TapAny with
    // 1 left.
    int roll = Below(total), choice = 0;
    while (roll >= weights[choice]) roll -= weights[choice++];

    switch (choice) {
        case Button: TapTarget(PickButton(byKind[static_cast<int>(Kind::Button)])); break;
        case Slider: DragSlider(pick(Kind::Slider)); break;
        case Scroll: DragScroll(pick(Kind::Scroll)); break;
        case ShoeTap: TapShoe(pick(Kind::Shoe)); break;
        case ShoeDrag: DragShoe(pick(Kind::Shoe)); break;
        case Back: PressBack(); break;
        case TapAny: TapAnywhere(); break;
        case DragAny: DragAnywhere(); break;
        case Idle: Wait(); break;
        case Pause: Background(); break;
        case ClockJump: JumpClock(); break;
        default: Restart("a restart"); break;
    }
    // Animations and overlays settle a little before the next touch, not always fully.
    if (choice != Restarting) Frames(3 + Below(30));
    // Comes after the settling frames so that they are part of this action's script and of the
    // time added to the clock.
    Finish();
    return recent_.back();
}

}  // namespace engine
