/*
 * Sums one rate per frame in Update and, when the countdown set by Start or by the last report
 * runs out, writes their mean to the label.
 */
#include "game/shell/HUDFPS.h"

#include <fmt/format.h>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace game {

void HUDFPS::Start() {
    if (auto* go = engine::GameObject::Find("FPS")) text_ = go->GetComponent<engine::Text>();
    timeleft_ = updateInterval;
}

void HUDFPS::Update() {
    const float dt = engine::Time::deltaTime();
    if (dt <= 0) return;  // a paused frame says nothing about the rate
    timeleft_ -= dt;
    accum_ += engine::Time::timeScale() / dt;
    ++frames_;
    if (timeleft_ > 0) return;
    // The mean of the per-frame rates, not frames over elapsed time: one frame at 50 and one at
    // 100 give 75. The count was just raised, so it is at least 1.
    const float fps = accum_ / static_cast<float>(frames_);
    if (text_) {
        text_->SetText(fmt::format("FPS: {:.2f} ", fps));
        text_->color = fps >= 25 ? engine::Colors::green : engine::Color(1, 0.92f, 0.016f, 1);
    }
    timeleft_ = updateInterval;
    accum_ = 0;
    frames_ = 0;
}

ENGINE_REGISTER_COMPONENT(HUDFPS, engine::Component) {
    type.Field("updateInterval", &HUDFPS::updateInterval);
}

}  // namespace game
