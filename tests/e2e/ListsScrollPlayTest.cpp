// Every scrolling list of the game, opened as the player opens it: one wheel notch over it
// moves its content by about one card, and a drag across it moves it too.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/GameStart.h"
#include "engine/automation/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/platform/InputState.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "support/GamePlays.h"
#include "support/HeadlessGame.h"

namespace {

using namespace engine;

bool ModelBuilt() { return std::filesystem::exists(HEELCRAFT_ASSETS_DIR "/models/shoe.glb"); }

struct List {
    const char* name;
    const char* open;  // script lines that bring it up from the main menu
    const char* view;  // the object with the ScrollRect
    float notch;       // about one card, in canvas units
};

const List kLists[] = {
    {"load", "tap-object /UiCanvasMainMenu/MainMenu/LoadButton\nwait-for /UiCanvasMainMenu/Load\n",
     "UiCanvasMainMenu/Load/GRID/VerticalGrid/LoadHolder/Image/Panel", 150},
    {"parts", "tap-object /UiCanvasMainMenu/BuildMode2/FrontShoe\n",
     "UiCanvasMainMenu/BuildMode2/SCROLLholder/ScrollMesh", 150},
    {"decorations",
     "tap-object /UiCanvasMainMenu/BuildMode2/NextButton\nwait-for /UiCanvasMainMenu/BuildMode3.5\n"
     "seconds 0.5\ntap-object /UiCanvasMainMenu/BuildMode3.5/ModulsButton1\n",
     "UiCanvasMainMenu/BuildMode3.5/SCROLLholder/ScrollMesh", 150},
    {"colours",
     "tap-object /UiCanvasMainMenu/BuildMode3.5/NextButton\nwait-for "
     "/UiCanvasMainMenu/BuildMode3\n",
     "UiCanvasMainMenu/BuildMode3/SCROLLholder/ScrollMesh2", 100},
    {"languages",
     "tap-object /UiCanvasMainMenu/Panel/Panel1/OptionsButton\nwait-for "
     "/UiCanvasMainMenu/Options\n",
     "UiCanvasMainMenu/Options/Background/MenuHolder/MenuGrid/Languages/SCROLLholder/"
     "ScrollLanguages",
     100},
    {"privacy",
     "tap-object /UiCanvasMainMenu/Options/Background/PrivacyButton\n"
     "wait-for /UiCanvasMainMenu/PrivacyPolicy\n",
     "UiCanvasMainMenu/PrivacyPolicy/Background/Scroll", 40},
};

Vector2 ContentAt(const ScrollRect& list) { return list.content->anchoredPosition(); }

TEST(ListsScroll, EveryListScrollsAboutACardANotchAndByDrag) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, 1280, 720);
    ASSERT_TRUE(app::StartGame());
    ASSERT_TRUE(game.Play("wait-for /UiCanvasMainMenu/MainMenu 20\nseconds 0.5\n").ok);
    for (const List& l : kLists) {
        SCOPED_TRACE(l.name);
        // Load from the main menu; then the build lists one from the other, and Options
        // and its privacy page over the colours screen.
        if (std::string(l.name) == "parts") {
            const std::string back = "key Escape\nwait-for /UiCanvasMainMenu/MainMenu\n";
            ASSERT_TRUE(game.Play(back + testing_support::kToThePartsScreen).ok);
        }
        const ScriptResult opened = game.Play(std::string(l.open) + "seconds 0.8\n");
        ASSERT_TRUE(opened.ok) << opened.line << ": " << opened.message;
        GameObject* view = GameObject::Find(l.view);
        ASSERT_TRUE(view);
        auto* list = view->GetComponent<ScrollRect>();
        ASSERT_TRUE(list && list->content);
        const auto point = Driver::ScreenPointOf(l.view);
        ASSERT_TRUE(point);

        InputState::SetMousePosition(*point);
        const Vector2 before = ContentAt(*list);
        InputState::AddScroll({0, -1});
        game.Step(1);
        const float moved = glm::length(ContentAt(*list) - before);
        EXPECT_GT(moved, l.notch) << "one notch";
        EXPECT_LT(moved, 600) << "not a page at once";

        game.StepSeconds(1);  // springs back if it ran past an end
        const Vector2 rested = ContentAt(*list);
        const Vector2 across = list->horizontal ? Vector2(-250, 0) : Vector2(0, 250);
        game.driver().Drag(*point, *point + across, 12);
        EXPECT_GT(glm::length(ContentAt(*list) - rested), 20) << "a drag moves it";
        game.StepSeconds(1);
    }
}

}  // namespace
