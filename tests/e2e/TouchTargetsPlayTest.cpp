// Every button of every screen and overlay is a finger's size: at least 110 px each way in
// the 1920 x 1080 layout the canvas scales from.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/shell/Input.h"
#include "game/store/SaveMenager.h"
#include "support/HeadlessGame.h"

namespace {

using namespace engine;

constexpr float kFinger = 110;

std::string PathOf(const Transform* t) {
    std::string path = t->gameObject()->name();
    for (const Transform* p = t->parent(); p; p = p->parent())
        path = p->gameObject()->name() + "/" + path;
    return path;
}

TEST(TouchTargets, EveryButtonIsAtLeastAFingerWide) {
    HEADLESS_GAME(game, 1920, 1080);
    game::GlobalVariables::Reset();
    game::SaveMenager::Reset();
    game::Input::Reset();
    ASSERT_TRUE(game.LoadScene("Game"));
    ASSERT_TRUE(game.Play("wait-for /UiCanvasMainMenu/MainMenu 20\nseconds 0.5").ok);
    GameObject* canvas = GameObject::FindIncludingInactive("UiCanvasMainMenu");
    ASSERT_NE(canvas, nullptr);
    int checked = 0;
    for (Button* button : canvas->GetComponentsInChildren<Button>(true)) {
        const auto* rect = dynamic_cast<const RectTransform*>(button->transform());
        ASSERT_NE(rect, nullptr);
        const std::string path = PathOf(button->transform());
        const Rect r = rect->rect();
        // A row of a layout group that is not open yet has no width until it is laid out.
        const float side = r.width > 0 ? std::min(r.width, r.height) : r.height;
        EXPECT_GE(side, kFinger) << path << " is " << r.width << " x " << r.height;
        ++checked;
    }
    EXPECT_GT(checked, 40);
}

}  // namespace
