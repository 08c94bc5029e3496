#include "engine/platform/InputState.h"

#include <array>
#include <map>

#include "engine/core/Runtime.h"

namespace engine {

namespace {

constexpr int kButtons = 3;
constexpr int kKeys = static_cast<int>(KeyCode::Count);

struct Switch {
    bool held = false;  // state now
    bool pressedPending = false;
    bool releasedPending = false;
    bool down = false;  // latched for this frame
    bool up = false;
};

struct State {
    Vector2 mouse{0};
    std::array<Switch, kButtons> buttons;
    std::array<Switch, kKeys> keys;
    Vector2 scrollPending{0}, scroll{0};
    std::vector<KeyPress> pressesPending, presses;
    std::string textPending, text;
    std::map<int, std::function<void()>> pumps;
    int nextPump = 1;
};

State& S() {
    static State s;
    return s;
}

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

const Switch* Button(int b) { return b >= 0 && b < kButtons ? &S().buttons[b] : nullptr; }
const Switch* Key(KeyCode k) {
    const int i = static_cast<int>(k);
    return i > 0 && i < kKeys ? &S().keys[i] : nullptr;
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
}

void InputState::Reset() {
    State& s = S();
    auto pumps = std::move(s.pumps);
    const int next = s.nextPump;
    s = State();
    s.pumps = std::move(pumps);
    s.nextPump = next;
}

}  // namespace engine
