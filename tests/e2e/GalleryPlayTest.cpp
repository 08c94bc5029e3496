// Whole plays of the widget gallery through simulated touches: the toolkit as a player
// meets it, drawn by the real renderer from the shipped scene file.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "support/HeadlessGame.h"

using namespace engine;

// Loads the gallery scene, drags the slider's handle and then the list through the simulated touch
// driver, and checks both that the widgets' own values changed and that the pictures taken before
// and after differ.
TEST(GalleryPlay, DraggingTheSliderAndTheListChangesWhatIsShown) {
    HEADLESS_GAME(game, 1920, 1080);
    ASSERT_TRUE(game.LoadScene("gallery"));
    game.Step(2);

    GameObject* sliderObject = GameObject::Find("Slider");
    GameObject* listObject = GameObject::Find("ScrollView");
    ASSERT_NE(sliderObject, nullptr);
    ASSERT_NE(listObject, nullptr);
    Slider* slider = sliderObject->GetComponent<Slider>();
    ScrollRect* list = listObject->GetComponent<ScrollRect>();
    ASSERT_TRUE(slider && list);

    const float before = slider->value();
    const std::optional<Vector2> knob = Driver::ScreenPointOf("Slider/Handle Area/Handle");
    ASSERT_TRUE(knob);
    // Taken before the first drag, so the comparison at the end covers both drags together and
    // does not tell which of them changed the pixels.
    const auto shotBefore = game.Screenshot();
    game.driver().Drag(*knob, *knob + Vector2(300, 0), 8);
    EXPECT_GT(slider->value(), before) << "dragging right raises the value";

    const Vector2 scrollBefore = list->normalizedPosition();
    const std::optional<Vector2> inList = Driver::ScreenPointOf("ScrollView");
    ASSERT_TRUE(inList);
    game.driver().Drag(*inList, *inList + Vector2(0, 200), 8);
    // The position and the last picture are read a second after the finger lifts, so movement that
    // goes on after the release is included.
    game.StepSeconds(1.0f);
    EXPECT_NE(list->normalizedPosition(), scrollBefore) << "the list scrolled";

    const auto shotAfter = game.Screenshot();
    ASSERT_TRUE(shotBefore && shotAfter);
    EXPECT_NE(shotBefore->GetPixels32(), shotAfter->GetPixels32()) << "the player sees it";
    EXPECT_FALSE(game.log().Contains("Exception in"));
}
