/*
 * Drives buttons, toggles, sliders and scrollbars with a simulated pointer and checks their tint,
 * state and events. Widgets are mostly placed at the screen centre, (960, 540), where the presses
 * land. State carries over from step to step within a test: a release acts on the press before it,
 * and a frame has to pass before some results are read.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "support/UiFixture.h"

using namespace engine;
using testing_ui::UiFixture;

TEST_F(UiFixture, ButtonTintFollowsThePointer) {
    auto* rt = Element("Button", nullptr, {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto* image = rt->gameObject()->AddComponent<Image>();
    auto* button = rt->gameObject()->AddComponent<Button>();
    // With no fade a tint reaches its target within one frame, so the steps can compare colours
    // exactly.
    button->colors.fadeDuration = 0;
    const ColorBlock& c = button->colors;
    struct Step {
        const char* what;
        Vector2 at;
        bool down;
        Color tint;
    } steps[] = {
        {"away", {10, 10}, false, c.normalColor},
        {"over", {960, 540}, false, c.highlightedColor},
        {"pressed", {960, 540}, true, c.pressedColor},
        {"held, slid off", {10, 10}, true, c.normalColor},
        {"held, back on", {960, 540}, true, c.pressedColor},
        {"released", {960, 540}, false, c.highlightedColor},
    };
    // The steps depend on their order. The press made over the button is still its own after the
    // pointer slides off, which is why coming back with the mouse held shows the pressed colour
    // again and not the highlighted one.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        InputState::SetMousePosition(s.at);
        InputState::SetMouseButton(0, s.down);
        Frame();
        EXPECT_EQ(image->tint(), s.tint);
    }
    button->SetInteractable(false);
    Frame();
    EXPECT_EQ(image->tint(), c.disabledColor);
    // The button's own flag is switched back on first, so the disabled colour below can come only
    // from the group.
    button->SetInteractable(true);
    rt->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    Frame();
    EXPECT_EQ(image->tint(), c.disabledColor);
}

TEST_F(UiFixture, ButtonBuiltBeforeItsImageStillTintsIt) {
    auto* rt = Element("Button", nullptr, {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto* button = rt->gameObject()->AddComponent<Button>();
    auto* image = rt->gameObject()->AddComponent<Image>();
    button->colors.fadeDuration = 0;
    // No image existed when the button was added, so the button has to find its graphic later, at
    // the latest during this move.
    MoveTo({960, 540});
    EXPECT_EQ(button->targetGraphic.get(), image);
    EXPECT_EQ(image->tint(), button->colors.highlightedColor);
}

TEST_F(UiFixture, TintFadesOverTheFadeDuration) {
    auto* rt = Element("Button", nullptr, {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto* image = rt->gameObject()->AddComponent<Image>();
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->colors.fadeDuration = 0.1f;
    button->colors.pressedColor = Color(0, 0, 0, 1);
    // White and black as the two ends make the red channel show how far the fade has come.
    button->colors.highlightedColor = Color(1);
    Press({960, 540});
    for (int i = 0; i < 2; ++i) Frame();  // 3 of 6 frames of the fade
    // The press itself took the first frame. Half of the fade from 1 to 0 gives 0.5.
    EXPECT_NEAR(image->tint().r, 0.5f, 0.1f);
    for (int i = 0; i < 6; ++i) Frame();
    // Nine frames have passed, more than the fade's six, and the tint must then equal the target
    // exactly.
    EXPECT_EQ(image->tint(), Color(0, 0, 0, 1));
}

TEST_F(UiFixture, ToggleFlipsOnTapAndHidesItsCheck) {
    auto* rt = Element("Toggle", nullptr, {0.5f, 0.5f}, {0, 0}, {100, 100});
    rt->gameObject()->AddComponent<Image>();
    auto* check =
        Element("Check", rt, {0.5f, 0.5f}, {0, 0}, {50, 50})->gameObject()->AddComponent<Image>();
    auto* toggle = rt->gameObject()->AddComponent<Toggle>();
    toggle->graphic = check;
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    Press({960, 540});
    Release({960, 540});
    // The toggle starts switched on, so the first tap turns it off.
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled());
    Press({960, 540});
    Release({960, 540});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(UiFixture, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    auto* rt = Target("Button", nullptr, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->onClick.AddListener([] { throw std::runtime_error("broken handler"); });
    Press({960, 540});
    Release({960, 540});
    // The throwing listener stops neither the test nor the fixture's own record of the click.
    EXPECT_EQ(log, (std::vector<std::string>{"Button:down", "Button:up", "Button:click"}));
    // The next tap works as before.
    log.clear();
    Press({960, 540});
    Release({960, 540});
    // The throwing listener is still registered, and the second tap gives its three entries all
    // the same.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(UiFixture, ScrollbarAndScrollViewDriveEachOther) {
    auto* view = Element("View", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 400});
    view->gameObject()->AddComponent<Image>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    auto* content = Element("Content", view, {0, 1}, {0, 0}, {400, 1600});
    content->SetPivot({0, 1});
    scroll->content = content;
    scroll->horizontal = false;
    // Track 400 units high right of the view (x 1170..1190), handle along it.
    auto* track = Element("Track", nullptr, {0.5f, 0.5f}, {220, 0}, {20, 400});
    track->gameObject()->AddComponent<Image>();
    auto* bar = track->gameObject()->AddComponent<Scrollbar>();
    bar->direction = Scrollbar::Direction::BottomToTop;
    auto* area = Element("Area", track, {0, 0}, {0, 0}, {0, 0});
    area->Stretch();
    auto* handle = Element("Handle", area, {0, 0}, {0, 0}, {0, 0});
    handle->gameObject()->AddComponent<Image>();
    bar->handleRect = handle;
    scroll->verticalScrollbar = bar;
    scroll->SetEnabled(false);  // links scrollbars when enabled
    scroll->SetEnabled(true);
    Frame();
    // The handle's share of the track is the visible share of the content: 400 of 1600.
    EXPECT_NEAR(bar->size(), 0.25f, 1e-4f);
    EXPECT_NEAR(bar->value(), 1, 1e-4f);
    // Value 1 is the top of the list, so the handle, 100 units high, covers y 640..740.
    EXPECT_NEAR(handle->worldRect().yMax(), 740, 0.01f);

    // Dragging the handle down by half the free track scrolls half way.
    Drag({1180, 690}, {1180, 690 - 150}, 5);
    // The handle leaves 400 - 100 = 300 units of free track. The drag starts at its centre, y 690,
    // and its 150 units are half of that.
    EXPECT_NEAR(bar->value(), 0.5f, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-3f);

    // Scrolling the view moves the handle.
    scroll->SetVerticalNormalizedPosition(0);
    // The bar and its handle are read after a frame has passed on the new scroll position.
    Frame();
    EXPECT_NEAR(bar->value(), 0, 1e-4f);
    EXPECT_NEAR(handle->worldRect().yMin(), 340, 0.01f);
}

TEST_F(UiFixture, SettingTheSliderFromCodeNotifiesAndScenesDoNot) {
    auto* rt = Element("Slider", nullptr, {0.5f, 0.5f}, {0, 0}, {200, 20});
    auto* slider = rt->gameObject()->AddComponent<Slider>();
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    slider->SetValue(0.5f);
    const FieldInfo* f = Registry::Of(*slider)->FindField("value");
    ASSERT_NE(f, nullptr);
    // Setting the field by name changes the value without an event, so 0.75 is missing from the
    // list below.
    f->SetFromString(*slider, "0.75");
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    slider->SetValue(2);  // clamped to the maximum
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1}));
}

namespace {

// Adds nothing to the fixture; it gives the test a suite name of its own.
class PressedScale : public testing_ui::UiFixture {};

TEST_F(PressedScale, AButtonShrinksWhileHeldAndComesBackToItsOwnScale) {
    RectTransform* rt = Target("Ok", nullptr, {0.5f, 0.5f}, {0, 0}, {300, 120});
    rt->SetLocalScale(Vector3(2));
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->pressedScale = 0.9f;
    Frame();
    // Read before the press, so that press and release use the same point whatever the scale does.
    const Vector2 centre = rt->worldRect().center();
    Press(centre);
    // The factor multiplies the button's own scale, 2 * 0.9 = 1.8, and the release must bring back
    // 2, not 1.
    EXPECT_EQ(rt->localScale(), Vector3(1.8f));
    Release(centre);
    EXPECT_EQ(rt->localScale(), Vector3(2));
}

}  // namespace
