// --view: the named views and turns in degrees round from the toe, and which side of the
// shoe a turn shows the camera.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "content/studio/ShoeShowcase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/Parser.h"
#include "game/store/SaveMenager.h"
#include "support/HeadlessGame.h"

namespace {

using namespace engine;

TEST(ShoeView, NamedViewsAndWholeDegrees) {
    struct Case {
        const char* text;
        std::optional<int> yaw;  // none: refused
    };
    const Case cases[] = {
        {"side", studio::ShoeView::Side.yaw},
        {"front", studio::ShoeView::Front.yaw},
        {"0", studio::ShoeView::Front.yaw},
        {"90", studio::ShoeView::Side.yaw},  // the outer side
        {"180", 270},
        {"270", 180},  // the inner side
        {"-90", 180},
        {"450", studio::ShoeView::Side.yaw},
        {"-2147483648", 218},  // -128 once round, with no overflow on the way
        {"", std::nullopt},
        {"back", std::nullopt},
        {"90deg", std::nullopt},
        {"12.5", std::nullopt},
        {" 90", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto view = studio::ParseShoeView(c.text);
        ASSERT_EQ(view.has_value(), c.yaw.has_value()) << "'" << c.text << "'";
        if (!view) continue;
        EXPECT_EQ(view->yaw, *c.yaw) << "'" << c.text << "'";
        EXPECT_GE(view->yaw, 0);
        EXPECT_LT(view->yaw, 360);
    }
    EXPECT_EQ(studio::ParseShoeView("180")->pitch, studio::ShoeView::Side.pitch);
}

// The heel (the model's +x) comes round to the camera at 180, the toe (-x) at 0, the
// outer side (+z) at 90, and the camera stays in front of the studio's wall.
TEST(ShoeView, ATurnShowsThatSideToTheCameraBeforeTheWall) {
    HEADLESS_GAME(game, 320, 240);
    Scene scene("View");
    game::GlobalVariables::Reset();
    game::SaveMenager::Reset();
    game::SaveMenager::SetPlayer();
    game::Parser::ParseXMLS();
    studio::BuildShoeShowcase("regular/HighHeels", studio::ShoeView::Side);
    GameObject* stand = GameObject::Find("ShoeStandScene");
    ASSERT_NE(stand, nullptr);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    Transform* holder = stand->transform()->Find("RotationHolder");
    const struct {
        int degrees;
        Vector3 towardsCamera;  // in the model's frame
    } cases[] = {{0, {-1, 0, 0}}, {90, {0, 0, 1}}, {180, {1, 0, 0}}, {270, {0, 0, -1}}};
    for (const auto& c : cases) {
        studio::TurnToView(*stand, *camera, studio::TurnedFromToe(c.degrees));
        const Vector3 toCamera = camera->transform()->position() - holder->position();
        const Vector3 side = holder->rotation() * c.towardsCamera;
        EXPECT_GT(glm::dot(glm::normalize(Vector3(toCamera.x, 0, toCamera.z)), side), 0.99f)
            << c.degrees;
        EXPECT_GT(camera->transform()->position().z, 0) << "in front of the wall at " << c.degrees;
    }
}

}  // namespace
