/*
 * Checks two small diagnostic components against worked values: the drag threshold taken from the
 * screen's dpi, and the frame rate text with its colour. Each case gets a fresh scene, so the
 * component starts anew with that case's input.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/shell/EventTest.h"
#include "game/shell/HUDFPS.h"

using namespace engine;

// At 96 dpi, 0.5 * 96 / 2.54 is 18.9 and gives 18; at 320 dpi 62.99 still gives 62, which rounding
// would make 63.
TEST(EventTest, DragThresholdIsHalfACentimetreOfTheScreen) {
    // 0.5 cm * dpi / 2.54, cut to whole pixels.
    const std::pair<float, int> cases[] = {{96, 18}, {160, 31}, {320, 62}, {480, 94}};
    for (const auto& [dpi, pixels] : cases) {
        Scene scene;
        Screen::SetDpi(dpi);
        GameObject* go = GameObject::Create("EventSystem");
        auto* system = go->AddComponent<EventSystem>();
        go->AddComponent<game::EventTest>();
        Runtime::Step(1.0f / 60);
        EXPECT_EQ(system->pixelDragThreshold, pixels) << dpi << " dpi";
    }
    // The dpi outlives the scenes, so it is set back for later tests.
    Screen::SetDpi(96);
}

TEST(HUDFPS, ShowsTheAverageRateEveryHalfSecondInItsColour) {
    const struct {
        float frame;
        const char* text;
        bool green;
    } cases[] = {{1.0f / 50, "FPS: 50.00 ", true},
                 {1.0f / 25, "FPS: 25.00 ", true},
                 {1.0f / 20, "FPS: 20.00 ", false}};
    for (const auto& c : cases) {
        Runtime::ResetClock();
        Scene scene;
        auto* text = GameObject::Create("FPS")->AddComponent<Text>();
        GameObject::Create("Hud")->AddComponent<game::HUDFPS>();
        Runtime::Step(c.frame);
        EXPECT_EQ(text->text(), "") << "nothing before the first half second";
        // 0.6 s carries the total past the half second at which the text is first written.
        Runtime::StepSeconds(0.6f, c.frame);
        EXPECT_EQ(text->text(), c.text);
        EXPECT_EQ(text->color == Colors::green, c.green) << c.text;
    }
}
