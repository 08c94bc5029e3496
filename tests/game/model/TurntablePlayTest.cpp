// Turning the generated shoe stand by touch, as a player does it.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/model/RotationOfModel.h"
#include "game/shell/Input.h"
#include "support/HeadlessGame.h"

using namespace engine;

// Runs the component on the real scene through simulated drags. Refused drags come first, while
// the holder is still unturned, then a turn, a reset and a tilt.
TEST(TurntablePlay, ADragOnTheShoeTurnsTheStandAndOthersDoNot) {
    // The check stands before the game is set up, so a build without the model skips the test and
    // does not fail it.
    if (!std::filesystem::exists(HEELCRAFT_ASSETS_DIR "/models/shoe.glb"))
        GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, 1280, 720);
    game::Input::Reset();
    game::GlobalVariables::disableGUI = false;
    ASSERT_TRUE(game.LoadScene("ShoeStand"));
    GameObject* holder = GameObject::Find("ShoeStandScene/RotationHolder");
    ASSERT_NE(holder, nullptr);
    auto* rotation = holder->AddComponent<game::RotationOfModel>();
    game.Step(2);
    ASSERT_TRUE(rotation->mainCamera);
    EXPECT_FALSE(rotation->disableRotationOfModel) << "off until a heel height is chosen";
    rotation->disableRotationOfModel = true;

    Transform* box = holder->transform()->Find("TurnCollider");
    ASSERT_NE(box, nullptr);
    // The collider's centre is taken from its own space to the world and then to the screen, so
    // the press hits the shoe wherever the scene places it.
    const Vector3 centre =
        box->TransformPoint(box->gameObject()->GetComponent<BoxCollider>()->center);
    const Vector2 onShoe(rotation->mainCamera->WorldToScreenPoint(centre));
    const float aspect = rotation->mainCamera->aspect();
    // Gives the cosine of half the turn from the unrotated pose: 1 means not turned, and a turn of
    // 60 degrees gives about 0.866. The absolute value is needed because a quaternion and its
    // negative are the same rotation.
    auto turned = [&] {
        return std::abs(glm::dot(holder->transform()->rotation(), Quaternion(1, 0, 0, 0)));
    };

    // Turn nothing from the corner, nor while a list is held.
    game.driver().Drag({10, 10}, {210, 10}, 8);
    EXPECT_NEAR(turned(), 1, 1e-6f) << "a drag off the model";
    game::GlobalVariables::disableGUI = true;
    game.driver().Drag(onShoe, onShoe + Vector2(200, 0), 8);
    EXPECT_NEAR(turned(), 1, 1e-6f) << "a drag while a list is held";
    game::GlobalVariables::disableGUI = false;

    // 200 pixels in steps of 25: each step turns by its own length.
    game.driver().Drag(onShoe, onShoe + Vector2(200, 0), 8);
    // At 1280 by 720 this is about 59.7 degrees. Each 25 pixel step is above the width / 200
    // threshold of 6.4 pixels, so no step is lost and the parts add up to the whole drag.
    const float degrees = 0.70710677f * 0.75f * 200 / aspect;
    const Quaternion expected = glm::angleAxis(glm::radians(degrees), Vector3(0, -1, 0));
    EXPECT_NEAR(std::abs(glm::dot(holder->transform()->rotation(), expected)), 1, 1e-5f);
    EXPECT_TRUE(game.log().Contains("clicked item TurnCollider"));
    EXPECT_FALSE(game.log().Contains("Exception in"));

    rotation->ResetRotateOfModel();
    EXPECT_NEAR(turned(), 1, 1e-5f);

    // A slow upward drag on the shoe tilts the camera rig from its resting 8 degrees.
    Transform* rig = GameObject::Find("ShoeStandScene/HolderCamera")->transform();
    const float restTilt = rig->eulerAngles().x;
    // Each step is 10 pixels, or about 1.01 degrees. The first takes the rig from 8 to about 6.99,
    // just enough for the check below; a second would reach 5.97 and is refused by the limit of 6.
    game.driver().Drag(onShoe, onShoe + Vector2(0, 120), 12);
    EXPECT_LT(rig->eulerAngles().x, restTilt - 1.0f) << "upward drag lowers the rig's x angle";
    EXPECT_GT(rig->eulerAngles().x, 6.0f) << "and never past the lower limit";
}
