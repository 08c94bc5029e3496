#include "engine/platform/InputState.h"

#include <array>
#include <cmath>
#include <map>

#include "engine/core/Runtime.h"

namespace engine {

namespace {

constexpr int kButtons = 3;
constexpr int kFingers = 10;
constexpr int kKeys = static_cast<int>(KeyCode::Count);

// Press and release have separate pending marks, so a tap that starts and ends between two latches
// reports both, though held is already false.
struct Switch {
    bool held = false;  // state now
    bool pressedPending = false;
    bool releasedPending = false;
    bool down = false;  // latched for this frame
    bool up = false;
};

struct Finger {
    int id = 0;
    Vector2 position{0};
};

// The first two fingers' distance at the last latch, for the pinch.
struct Spread {
    int first = 0, second = 0;
    float distance = 0;  // 0: not two fingers then
};

struct State {
    Vector2 mouse{0};
    // In the order they touched down; fixed room, so a frame allocates nothing.
    std::array<Finger, kFingers> fingers;
    int fingerCount = 0;
    Spread spread;
    float pinch = 1;
    std::array<Switch, kButtons> buttons;
    std::array<Switch, kKeys> keys;
    Vector2 scrollPending{0}, scroll{0};
    std::vector<KeyPress> pressesPending, presses;
    std::string textPending, text;
    std::map<int, std::function<void()>> pumps;
    int nextPump = 1;
};

// Built on first use, so static initialisers elsewhere can call in before main.
State& S() {
    static State s;
    return s;
}

// A repeated report of the same state is dropped, so key auto-repeat gives a single press.
void Set(Switch& s, bool down) {
    if (down == s.held) return;
    s.held = down;
    if (down) s.pressedPending = true;
    else s.releasedPending = true;
}

void Latch(Switch& s) {
    s.down = s.pressedPending;
    s.up = s.releasedPending;
    s.pressedPending = s.releasedPending = false;
}

// Null for an unknown button, which the queries turn into false.
const Switch* Button(int b) { return b >= 0 && b < kButtons ? &S().buttons[b] : nullptr; }
const Switch* Key(KeyCode k) {
    const int i = static_cast<int>(k);
    return i > 0 && i < kKeys ? &S().keys[i] : nullptr;
}

Spread SpreadNow(const State& s) {
    if (s.fingerCount < 2) return {};
    const Finger &a = s.fingers[0], &b = s.fingers[1];
    return {a.id, b.id, std::hypot(a.position.x - b.position.x, a.position.y - b.position.y)};
}

[[maybe_unused]] const int latchHook =
    Runtime::AddHook(Runtime::Phase::Input, &InputState::BeginFrame);

}  // namespace

Vector2 InputState::mousePosition() { return S().mouse; }
bool InputState::GetMouseButton(int b) { return Button(b) && Button(b)->held; }
bool InputState::GetMouseButtonDown(int b) { return Button(b) && Button(b)->down; }
bool InputState::GetMouseButtonUp(int b) { return Button(b) && Button(b)->up; }
Vector2 InputState::mouseScrollDelta() { return S().scroll; }
bool InputState::GetKey(KeyCode k) { return Key(k) && Key(k)->held; }
bool InputState::GetKeyDown(KeyCode k) { return Key(k) && Key(k)->down; }
bool InputState::GetKeyUp(KeyCode k) { return Key(k) && Key(k)->up; }
const std::string& InputState::inputString() { return S().text; }
int InputState::fingerCount() { return S().fingerCount; }
float InputState::pinchScale() { return S().pinch; }

void InputState::SetMousePosition(const Vector2& p) { S().mouse = p; }
void InputState::SetMouseButton(int b, bool down) {
    if (b >= 0 && b < kButtons) Set(S().buttons[b], down);
}
void InputState::AddScroll(const Vector2& d) { S().scrollPending += d; }
void InputState::SetKey(KeyCode k, bool down) {
    const int i = static_cast<int>(k);
    if (i <= 0 || i >= kKeys) return;
    State& s = S();
    if (down && !s.keys[i].held)
        s.pressesPending.push_back({k,
                                    GetKey(KeyCode::LeftControl) || GetKey(KeyCode::RightControl),
                                    GetKey(KeyCode::LeftShift) || GetKey(KeyCode::RightShift)});
    Set(s.keys[i], down);
}
const std::vector<KeyPress>& InputState::keyPresses() { return S().presses; }
void InputState::AddText(const std::string& utf8) { S().textPending += utf8; }

void InputState::SetFinger(int id, const Vector2& pixels, bool down) {
    State& s = S();
    int i = 0;
    while (i < s.fingerCount && s.fingers[i].id != id) ++i;
    if (down) {
        if (i == s.fingerCount) {
            if (s.fingerCount == kFingers) return;  // more than a hand: ignore the rest
            ++s.fingerCount;
        }
        s.fingers[i] = {id, pixels};
    } else if (i < s.fingerCount) {
        for (; i + 1 < s.fingerCount; ++i) s.fingers[i] = s.fingers[i + 1];
        --s.fingerCount;
    }
}

int InputState::AddEventSource(std::function<void()> pump) {
    const int id = S().nextPump++;
    S().pumps.emplace(id, std::move(pump));
    return id;
}

void InputState::RemoveEventSource(int id) { S().pumps.erase(id); }

void InputState::BeginFrame() {
    State& s = S();
    for (auto& [id, pump] : s.pumps) pump();
    for (Switch& b : s.buttons) Latch(b);
    for (Switch& k : s.keys) Latch(k);
    // Swapped, not copied: both keep their room, so a steady frame allocates nothing.
    s.presses.swap(s.pressesPending);
    s.pressesPending.clear();
    s.scroll = s.scrollPending;
    s.scrollPending = Vector2(0);
    s.text = std::move(s.textPending);
    s.textPending.clear();
    // The same two fingers at both latches make a pinch; a new pair starts from here.
    const Spread now = SpreadNow(s);
    const bool samePair = now.distance > 0 && s.spread.distance > 0 &&
                          now.first == s.spread.first && now.second == s.spread.second;
    s.pinch = samePair ? now.distance / s.spread.distance : 1.0f;
    s.spread = now;
}

void InputState::Reset() {
    State& s = S();
    // Event sources and the id counter survive, so ids held by backends stay valid and are not
    // handed out twice.
    auto pumps = std::move(s.pumps);
    const int next = s.nextPump;
    s = State();
    s.pumps = std::move(pumps);
    s.nextPump = next;
}

}  // namespace engine
