// StepBar: the slim row of dots under a build screen's title that shows where the
// player is among the six build steps (kind, heel, parts, decorations, colours, finish):
// steps done in ink, the current one larger in the accent colour, the rest muted, joined
// by a thin line. Built from its own size when it wakes, so every screen shares one look.
#pragma once

#include "engine/core/Component.h"

namespace game {

class StepBar : public engine::Component {
public:
    static constexpr int kSteps = 6;

    int current = 1;  // 1..kSteps

    void Awake() override;
};

}  // namespace game
