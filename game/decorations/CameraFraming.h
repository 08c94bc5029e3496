// CameraFraming: where the scene camera puts what it aims at while a build screen's panels
// cover part of the screen. The free area is the screen less the panels along its edges
// (the top bar, the list along the bottom, the controls or the category buttons at the
// sides); AccessoriesMenager turns the camera, after it looked at its aim point, so that
// the subject sits in the middle of that area instead of behind a panel.
#pragma once

#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace game {

// The screen rectangle (pixels, y up) the open panels of `screen` leave free; the whole
// screen for a screen whose panels do not frame the shoe.
engine::Rect FreeScreenArea(const engine::Camera& camera, std::string_view screen);

// Turns the camera about its own position so that `point`, which it looks at, shows at
// the screen point `at` instead of the middle of the screen.
void ShiftAim(engine::Camera& camera, const engine::Vector3& point, const engine::Vector2& at);

}  // namespace game
