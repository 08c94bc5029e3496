#include "engine/automation/Driver.h"

#include <cmath>
#include <exception>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Driver::Step(int frames) {
    for (int i = 0; i < frames; ++i) Runtime::Step(frameSeconds_);
}

void Driver::StepSeconds(float seconds) {
    // The slack of a ten-thousandth of a frame absorbs rounding: half a second at 1/60 that
    // divides to 30.000002 gives 30 frames, not 31. Zero or negative seconds still run one frame.
    const int frames = static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-4f));
    Step(frames < 1 ? 1 : frames);
}

bool Driver::WaitUntil(const std::function<bool()>& done, double seconds) {
    // Unlike StepSeconds there is no minimum: with 0 seconds `done` is checked once and no frame
    // runs. It is also checked after the last frame, before giving up.
    const double frames = std::ceil(seconds / frameSeconds_ - 1e-4);
    for (double ran = 0; !done(); ++ran) {
        if (ran >= frames) return false;
        Step();
    }
    return true;
}

void Driver::MoveTo(const Vector2& point) {
    InputState::SetMousePosition(point);
    Step();
}

void Driver::Press(const Vector2& point) {
    InputState::SetMousePosition(point);
    InputState::SetMouseButton(0, true);
    Step();
}

void Driver::Release(const Vector2& point) {
    InputState::SetMousePosition(point);
    InputState::SetMouseButton(0, false);
    Step();
}

void Driver::Tap(const Vector2& point) {
    Press(point);
    Release(point);
}

void Driver::Drag(const Vector2& from, const Vector2& to, int frames) {
    if (frames < 1) frames = 1;
    Press(from);
    // Starts at 1 because Press has already shown `from`. From x 0 to 100 in 4 frames the moves go
    // to 25, 50, 75 and 100, and the release repeats 100, so the whole drag takes `frames` + 2
    // frames.
    for (int i = 1; i <= frames; ++i)
        MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    Release(to);
}

void Driver::Pinch(const Vector2& centre, float fromDistance, float toDistance, int frames) {
    if (frames < 1) frames = 1;
    const auto fingers = [&](float distance, bool down) {
        const Vector2 half(distance / 2, 0);
        InputState::SetFinger(0, centre - half, down);
        InputState::SetFinger(1, centre + half, down);
        return centre - half;
    };
    Press(fingers(fromDistance, true));
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        MoveTo(fingers(fromDistance + (toDistance - fromDistance) * t, true));
    }
    const Vector2 last = fingers(toDistance, false);
    Release(last);
}

void Driver::Key(KeyCode key) {
    InputState::SetKey(key, true);
    Step();
    InputState::SetKey(key, false);
    Step();
}

std::optional<std::string> Driver::FieldText(std::string_view path, std::string_view member,
                                             std::string* why) {
    const auto fail = [&](std::string reason) -> std::optional<std::string> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    const GameObject* go = GameObject::Find(path);
    if (!go) return fail("no active object '" + std::string(path) + "'");
    const std::size_t dot = member.find('.');
    const std::string type(member.substr(0, dot));
    const std::string field(dot == std::string_view::npos ? "" : member.substr(dot + 1));
    const Component* component = go->GetComponent(type);
    if (!component) return fail("'" + std::string(path) + "' has no " + type);
    const FieldInfo* info = Registry::Of(*component)->FindField(field);
    if (!info) return fail(type + " has no field '" + field + "'");
    return info->GetAsString(*component);
}

std::optional<Vector2> Driver::ScreenPointOf(std::string_view path) {
    GameObject* go = GameObject::Find(path);
    if (!go) return std::nullopt;
    // A canvas lays its elements out in screen pixels.
    if (auto* rect = dynamic_cast<RectTransform*>(go->transform()))
        return rect->worldRect().center();
    const Camera* camera = nullptr;
    const std::vector<Camera*>& cameras = Camera::allCameras();
    // The mask holds one bit per layer, so layer 5 tests bit value 32. Walking the list backwards
    // lets the later camera win.
    for (auto c = cameras.rbegin(); c != cameras.rend() && !camera; ++c)
        if ((*c)->cullingMask & (1 << go->layer())) camera = *c;
    if (!camera) camera = Camera::main();
    if (!camera) return std::nullopt;
    Vector3 centre = go->transform()->position();
    // An object's position is its pivot, which can lie away from what is drawn, so the bounds'
    // centre is preferred.
    if (const Renderer* r = go->GetComponent<Renderer>()) centre = r->bounds().center;
    const Vector3 screen = camera->WorldToScreenPoint(centre);
    // A point behind the camera still projects to some x and y, which would put the touch where
    // nothing shows.
    if (screen.z <= 0) return std::nullopt;
    return Vector2(screen.x, screen.y);
}

bool Driver::TapObject(std::string_view path) {
    const std::optional<Vector2> point = ScreenPointOf(path);
    if (!point) return false;
    Tap(*point);
    return true;
}

bool Driver::DragObject(std::string_view path, const Vector2& offset, int frames) {
    const std::optional<Vector2> point = ScreenPointOf(path);
    if (!point) return false;
    Drag(*point, *point + offset, frames);
    return true;
}

void Driver::Screenshot(const std::string& file) {
    ScreenCapture::CaptureScreenshot(file);
    Step();
}

std::string Driver::Restart() {
    if (!restart_) return "no restart handler is installed (the app installs one)";
    // Tearing the scene down here would destroy objects the running frame may still be using.
    if (Runtime::frameInProgress()) return "a restart cannot run inside a frame";
    // The order of an exit: the quit notice, the scene going, then the last commit, so
    // what OnDestroy writes is kept too.
    Runtime::Quit();
    SceneManager::TearDown();
    PlayerPrefs::Close();
    InputState::Reset();
    Runtime::SetPaused(false);
    Log::Info("Restart: the game starts again");
    // The old scene is already gone by now, so a handler that throws leaves no game to return to;
    // the caller gets the reason as text.
    try {
        restart_();
    } catch (const std::exception& e) {
        return std::string("the game did not start again: ") + e.what();
    } catch (...) {
        return "the game did not start again";
    }
    return {};
}

// The match is exact and case-sensitive: "escape" finds nothing.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    static const std::pair<std::string_view, KeyCode> names[] = {
        {"Escape", KeyCode::Escape},
        {"Return", KeyCode::Return},
        {"Space", KeyCode::Space},
        {"Backspace", KeyCode::Backspace},
        {"Tab", KeyCode::Tab},
        {"Delete", KeyCode::Delete},
        {"LeftArrow", KeyCode::LeftArrow},
        {"RightArrow", KeyCode::RightArrow},
        {"UpArrow", KeyCode::UpArrow},
        {"DownArrow", KeyCode::DownArrow},
        {"LeftShift", KeyCode::LeftShift},
        {"LeftControl", KeyCode::LeftControl},
        {"RightShift", KeyCode::RightShift},
        {"RightControl", KeyCode::RightControl},
        {"Y", KeyCode::Y},
        {"Z", KeyCode::Z},
    };
    for (const auto& [n, k] : names)
        if (n == name) return k;
    return std::nullopt;
}

}  // namespace engine
