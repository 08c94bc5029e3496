// EventTest: sets the event system's drag threshold from a length on the screen, so a
// drag starts after the same half centimetre on any display.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class EventSystem;
}

namespace game {

class EventTest : public engine::Component {
public:
    engine::Ref<engine::EventSystem> eventSystem;  // the own object's when not set
    float dragThresholdCM = 0.5f;

    void Start() override;
};

}  // namespace game
