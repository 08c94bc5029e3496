#include <gtest/gtest.h>

#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "support/UiFixture.h"

using namespace engine;
using testing_ui::UiFixture;

namespace {

// A vertical list: a 400 x 400 view at the screen centre (y 340..740) over content
// 1200 high, hung from the view's top.
class Scrolling : public UiFixture {
public:
    void SetUp() override {
        UiFixture::SetUp();
        view = Element("View", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 400});
        view->gameObject()->AddComponent<Image>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = Element("Content", view, {0, 1}, {0, 0}, {0, 1200});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0, 1});
        scroll->content = content;
        scroll->horizontal = false;
        scroll->onValueChanged.AddListener([this](Vector2 p) { reported.push_back(p.y); });
        Frame();
    }
    RectTransform* view = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<float> reported;
};

}  // namespace

TEST_F(Scrolling, NormalisedPositionFollowsTheDrag) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // at the top
    scroll->inertia = false;
    // Dragging up by 400 shows the middle of the 800 hidden units.
    Drag({960, 400}, {960, 800}, 20);
    // The drag began after the first 20-pixel step, which crossed the threshold.
    EXPECT_NEAR(content->anchoredPosition().y, 400 - 20, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 380.0f / 800, 1e-4f);
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back(), scroll->verticalNormalizedPosition(), 1e-4f);

    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition().y, 800, 1e-3f);
    scroll->SetNormalizedPosition({0, 0.25f});
    EXPECT_NEAR(content->anchoredPosition().y, 600, 1e-3f);
}

TEST_F(Scrolling, OverscrollStretchesAndSpringsBack) {
    // Pulling down at the top: the content follows less and less.
    Press({960, 500});
    for (int i = 1; i <= 10; ++i) MoveTo({960, 500 - 30.0f * i});
    const float stretched = content->anchoredPosition().y;
    EXPECT_LT(stretched, -50);
    EXPECT_GT(stretched, -290);
    EXPECT_GT(scroll->verticalNormalizedPosition(), 1);
    Release({960, 200});
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3f);

    // Clamped: the content never leaves the ends.
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Drag({960, 500}, {960, 200}, 10);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
}

TEST_F(Scrolling, ReleasedWithSpeedItGlidesAndSlowsDown) {
    Press({960, 400});
    for (int i = 1; i <= 8; ++i) MoveTo({960, 400 + 25.0f * i});  // 1500 units a second
    Release({960, 600});
    const float atRelease = content->anchoredPosition().y;
    const float speed = scroll->velocity().y;
    EXPECT_GT(speed, 500);
    Frame();
    const float firstStep = content->anchoredPosition().y - atRelease;
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_GT(content->anchoredPosition().y, atRelease + firstStep * 10);
    EXPECT_LT(scroll->velocity().y, speed * 0.6f);
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_EQ(scroll->velocity().y, 0);
    // It came to rest inside the content, at most at the bottom end.
    EXPECT_LE(content->anchoredPosition().y, 800.5f);

    scroll->inertia = false;
    scroll->SetVerticalNormalizedPosition(1);
    Drag({960, 400}, {960, 600}, 4);
    const float stopped = content->anchoredPosition().y;
    Frame();
    EXPECT_EQ(content->anchoredPosition().y, stopped);
}

TEST_F(Scrolling, TheWheelScrollsTheViewUnderThePointer) {
    scroll->scrollSensitivity = 40;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    InputState::SetMousePosition({960, 540});
    InputState::AddScroll({0, -3});  // towards the player: further down the list
    Frame();
    EXPECT_NEAR(content->anchoredPosition().y, 120, 1e-3f);
    InputState::AddScroll({0, 10});  // back up, stopping at the top
    Frame();
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
    InputState::SetMousePosition({100, 100});  // off the list: nothing scrolls
    InputState::AddScroll({0, -3});
    Frame();
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
}

// Without a sensitivity of its own a notch moves one item, whatever the items' size: a
// card and its gap, or a tenth of the view when the content has no items.
TEST_F(Scrolling, AWheelNotchMovesOneItem) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    InputState::SetMousePosition({960, 540});
    InputState::AddScroll({0, -1});
    Frame();
    EXPECT_NEAR(content->anchoredPosition().y, 40, 1e-3f) << "no items: a tenth of 400";
    content->SetAnchoredPosition({0, 0});
    for (int i = 0; i < 6; ++i)
        Element("Card" + std::to_string(i), content, {0.5f, 1},
                {0, -100.0f - 200.0f * static_cast<float>(i)}, {200, 180});
    Frame();
    InputState::AddScroll({0, -2});
    Frame();
    EXPECT_NEAR(content->anchoredPosition().y, 400, 1e-3f) << "two cards 200 apart";
}

TEST_F(Scrolling, ContentShorterThanTheViewRestsAtItsPivot) {
    content->SetSizeDelta({0, 100});
    Frame();
    Drag({960, 500}, {960, 700}, 10);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
}

namespace {

// A horizontal slider 0..10 with a track 200 units long at the screen centre
// (x 860..1060); the handle slides in a child area of the same size.
class Sliding : public UiFixture {
public:
    void SetUp() override {
        UiFixture::SetUp();
        auto* root = Element("Slider", nullptr, {0.5f, 0.5f}, {0, 0}, {200, 20});
        root->gameObject()->AddComponent<Image>();
        slider = root->gameObject()->AddComponent<Slider>();
        auto* fillArea = Element("Fill Area", root, {0, 0}, {0, 0}, {0, 0});
        fillArea->Stretch();
        fill = Element("Fill", fillArea, {0, 0}, {0, 0}, {0, 0});
        auto* handleArea = Element("Handle Area", root, {0, 0}, {0, 0}, {0, 0});
        handleArea->Stretch();
        handle = Element("Handle", handleArea, {0, 0}, {0, 0}, {20, 20});
        handle->gameObject()->AddComponent<Image>();
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->SetMaxValue(10);
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
        Frame();
    }
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> values;
};

}  // namespace

TEST_F(Sliding, DraggingTheHandleSetsTheValue) {
    EXPECT_EQ(slider->value(), 0);
    // Grab the handle 4 pixels right of its centre: the value does not jump.
    Press({864, 540});
    EXPECT_EQ(slider->value(), 0);
    MoveTo({864 + 50, 540});
    EXPECT_NEAR(slider->value(), 2.5f, 1e-4f);  // no threshold for sliders
    MoveTo({864 + 150, 540});
    Release({864 + 150, 540});
    EXPECT_NEAR(slider->value(), 7.5f, 1e-4f);
    EXPECT_NEAR(handle->worldRect().center().x, 860 + 150, 1e-3f);
    EXPECT_NEAR(fill->worldRect().width, 150, 1e-3f);
    EXPECT_NEAR(values.back(), 7.5f, 1e-4f);
    MoveTo({2000, 540});
    EXPECT_NEAR(slider->value(), 7.5f, 1e-4f);  // released: moving does nothing
}

TEST_F(Sliding, PressingTheTrackJumpsAndWholeNumbersRound) {
    slider->SetWholeNumbers(true);
    Press({860 + 63, 540});
    EXPECT_EQ(slider->value(), 3);
    MoveTo({2000, 540});  // past the end clamps
    EXPECT_EQ(slider->value(), 10);
    Release({2000, 540});
    EXPECT_EQ(values, (std::vector<float>{3, 10}));

    slider->direction = Slider::Direction::RightToLeft;
    Press({860 + 40, 540});
    Release({860 + 40, 540});
    EXPECT_EQ(slider->value(), 8);
    EXPECT_NEAR(fill->worldRect().xMin(), 860 + 40, 1e-3f);

    slider->SetValueWithoutNotify(5);
    EXPECT_EQ(values.back(), 8);
    slider->SetValue(5);  // unchanged: no event
    EXPECT_EQ(values.back(), 8);
}

TEST_F(Sliding, NotInteractableSliderIgnoresThePointer) {
    slider->SetInteractable(false);
    Drag({860 + 100, 540}, {860 + 180, 540}, 4);
    EXPECT_EQ(slider->value(), 0);
}
