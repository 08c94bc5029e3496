#include "game/decorations/CameraFraming.h"
#include "game/catalogue/ScenePaths.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// The panels that bound the free area of each build screen that frames the shoe, and the
// edge of the screen each one stands along.
enum class Edge { Top, Bottom, Left, Right };
struct Panel {
    std::string_view screen;
    std::string_view path;
    Edge edge;
};
constexpr Panel kPanels[] = {
    {"BuildMode2", "UiCanvasMainMenu/BuildMode2/TopBar", Edge::Top},
    {"BuildMode2", scene::kPartsScrollHolder, Edge::Bottom},
    {"BuildMode2", "UiCanvasMainMenu/BuildMode2/FrontShoe", Edge::Left},
    {"BuildMode3.5", "UiCanvasMainMenu/BuildMode3.5/TopBar", Edge::Top},
    {"BuildMode3.5", scene::kDecorationsScrollHolder, Edge::Bottom},
    {"BuildMode3.5", "UiCanvasMainMenu/BuildMode3.5/Controls/Background", Edge::Right},
};

// A little air between the subject's area and the panels round it.
constexpr float kMargin = 16;

}  // namespace

engine::Rect FreeScreenArea(const engine::Camera& camera, std::string_view screen) {
    const engine::Rect whole = camera.pixelRect();
    float left = whole.xMin(), right = whole.xMax(), bottom = whole.yMin(), top = whole.yMax();
    for (const Panel& entry : kPanels) {
        if (entry.screen != screen) continue;
        engine::GameObject* panel = engine::GameObject::Find(entry.path);
        if (!panel) continue;  // not open now: it covers nothing
        const auto* rect = dynamic_cast<const engine::RectTransform*>(panel->transform());
        if (!rect) continue;
        const engine::Rect r = rect->worldRect();
        switch (entry.edge) {
            case Edge::Top: top = std::min(top, r.yMin() - kMargin); break;
            case Edge::Bottom: bottom = std::max(bottom, r.yMax() + kMargin); break;
            case Edge::Left: left = std::max(left, r.xMax() + kMargin); break;
            case Edge::Right: right = std::min(right, r.xMin() - kMargin); break;
        }
    }
    if (right <= left || top <= bottom) return whole;
    return {left, bottom, right - left, top - bottom};
}

void ShiftAim(engine::Camera& camera, const engine::Vector3& point, const engine::Vector2& at) {
    engine::Transform* t = camera.transform();
    const engine::Vector3 toPoint = point - t->position();
    if (glm::length(toPoint) < 1e-6f) return;
    const engine::Vector3 through = camera.ScreenPointToRay(at).direction;
    const engine::Vector3 want = glm::normalize(toPoint);
    const float cosine = std::clamp(glm::dot(through, want), -1.0f, 1.0f);
    engine::Vector3 axis = glm::cross(through, want);
    if (glm::length(axis) < 1e-7f) return;
    axis = glm::normalize(axis);
    // The ray through `at` swung onto the point: the camera turns by the same rotation.
    t->SetRotation(glm::angleAxis(std::acos(cosine), axis) * t->rotation());
}

}  // namespace game
