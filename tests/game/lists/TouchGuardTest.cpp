// Touches on a list or a control never reach the 3D scene: the guard raises
// GlobalVariables::disableGUI from the press until the release, or until the end of a
// drag that scrolls the list.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/lists/ScrollBarDisableRotOfModel.h"
#include "support/UiFixture.h"

using namespace engine;
using game::GlobalVariables;

namespace {

class TouchGuard : public testing_ui::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GlobalVariables::disableGUI = false;
        // A horizontal list with one card button, as the parts list holds them.
        RectTransform* list = Element("List", nullptr, {0.5f, 0.5f}, {0, 0}, {800, 240});
        list->gameObject()->AddComponent<Image>();
        RectTransform* content = Element("Scroll", list, {0, 0.5f}, {0, 0}, {1600, 240});
        auto* scroll = list->gameObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = true;
        scroll->vertical = false;
        RectTransform* card = Element("Card", content, {0, 0.5f}, {200, 0}, {200, 200});
        card->gameObject()->AddComponent<Image>();
        card->gameObject()->AddComponent<Button>();
        for (GameObject* go : {list->gameObject(), card->gameObject()})
            go->AddComponent<game::ScrollBarDisableRotOfModel>();
        Frame();
        cardPoint = card->worldRect().center();
    }
    void TearDown() override {
        GlobalVariables::disableGUI = false;
        UiFixture::TearDown();
    }
    Vector2 cardPoint{0};
};

TEST_F(TouchGuard, APressHoldsTheSceneUntilTheRelease) {
    Press(cardPoint);
    EXPECT_TRUE(GlobalVariables::disableGUI);
    Release(cardPoint);
    EXPECT_FALSE(GlobalVariables::disableGUI);
}

TEST_F(TouchGuard, ADragThatScrollsTheListHoldsItUntilTheDragEnds) {
    Press(cardPoint);
    std::vector<bool> during;
    for (int i = 1; i <= 8; ++i) {
        MoveTo(cardPoint + Vector2(-30.0f * i, 0));
        during.push_back(GlobalVariables::disableGUI);
    }
    EXPECT_EQ(during, std::vector<bool>(8, true));
    Release(cardPoint + Vector2(-240, 0));
    EXPECT_FALSE(GlobalVariables::disableGUI) << "the end of the drag lets go";
}

TEST_F(TouchGuard, APressOffTheInterfaceRaisesNothing) {
    Press({20, 20});
    EXPECT_FALSE(GlobalVariables::disableGUI);
    Release({20, 20});
}

}  // namespace
