/*
 * Converts a length in centimetres into the event system's whole-pixel drag threshold, once, at
 * start.
 */
#include "game/shell/EventTest.h"

#include "engine/core/Registry.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"

namespace game {

namespace {
constexpr float kInchCm = 2.54f;
}

void EventTest::Start() {
    if (!eventSystem) eventSystem = GetComponent<engine::EventSystem>();
    // Centimetres times dots per inch, over centimetres per inch: 0.5 cm at 96 dpi is 18.9, which
    // the cast cuts to 18 pixels.
    if (eventSystem)
        eventSystem->pixelDragThreshold =
            static_cast<int>(dragThresholdCM * engine::Screen::dpi() / kInchCm);
}

ENGINE_REGISTER_COMPONENT(EventTest, engine::Component) {
    type.Field("eventSystem", &EventTest::eventSystem);
    type.Field("dragThresholdCM", &EventTest::dragThresholdCM);
}

}  // namespace game
