/*
 * Builds the row once, on waking, from the width and height its rectangle has then, so a later
 * change of the step or the size does not redraw it. One helper makes both the joining line and
 * the dots.
 */
#include "game/shell/StepBar.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/Palette.h"

namespace game {

namespace {

engine::Image* AddDot(engine::Transform* parent, const std::string& name, float x, float size,
                      const engine::Color& color, const char* sprite) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->SetLayer(parent->gameObject()->layer());
    auto* rect = go->AddComponent<engine::RectTransform>();
    // With both anchors on the middle of the left edge, the size delta is the real size and x
    // counts from that edge.
    rect->SetAnchorMin({0, 0.5f});
    rect->SetAnchorMax({0, 0.5f});
    rect->SetSizeDelta({size, size});
    rect->SetAnchoredPosition({x, 0});
    auto* image = go->AddComponent<engine::Image>();
    image->SetSpritePath(sprite);
    image->color = color;
    image->raycastTarget = false;
    return image;
}

}  // namespace

void StepBar::Awake() {
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    if (!rect) return;
    const float width = rect->rect().width, height = rect->rect().height;
    // Out-of-range steps are pulled in: 0 lights the first dot, 9 the sixth.
    const int step = std::clamp(current, 1, kSteps);
    const float gap = width / kSteps;

    engine::Image* line = AddDot(transform(), "Line", width / 2, 0, Palette::muted, "UI/Pill");
    auto* lineRect = dynamic_cast<engine::RectTransform*>(line->transform());
    // The line spans the first to the last dot centre: at width 600 the gap is 100, the dots stand
    // at 50 to 550 and the line is 500 long.
    lineRect->SetSizeDelta({gap * (kSteps - 1), std::max(2.0f, height * 0.12f)});
    line->color.a = 0.45f;
    for (int i = 1; i <= kSteps; ++i) {
        const bool now = i == step;
        const engine::Color color = now        ? Palette::accent
                                    : i < step ? Palette::ink
                                               : Palette::muted;
        AddDot(transform(), "Step" + std::to_string(i), gap * (i - 0.5f),
               now ? height : height * 0.55f, color, "UI/Circle");
    }
}

ENGINE_REGISTER_COMPONENT(StepBar, engine::Component) { type.Field("current", &StepBar::current); }

}  // namespace game
