// Two fingers on a touch screen: on the build screens a pinch zooms the camera, within the
// zoom range those screens use, without turning the shoe or placing a decoration; elsewhere
// it does nothing.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/automation/Driver.h"
#include "engine/automation/Script.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/decorations/AccessoriesMenager.h"
#include "game/shell/Input.h"
#include "game/store/SaveMenager.h"
#include "support/Decorations.h"
#include "support/GamePlays.h"
#include "support/HeadlessGame.h"

namespace {

using namespace engine;

constexpr const char* kBackCounter =
    "ShoeStandScene/RotationHolder/Shoes/HighHeels/RegularHighHeelsGroup/Back/"
    "CounterClosedHighHeelsBackCounter";

bool ModelBuilt() { return std::filesystem::exists(HEELCRAFT_ASSETS_DIR "/models/shoe.glb"); }

float CameraFieldOfView() {
    return GameObject::Find("ShoeStandScene/HolderCamera/SceneCamera")
        ->GetComponent<Camera>()
        ->fieldOfView;
}

game::AccessoriesMenager& Decorations() {
    return *GameObject::Find("ShoeStandScene/HolderCamera/SceneCamera")
                ->GetComponent<game::AccessoriesMenager>();
}

struct Pose {
    Quaternion shoe, rig;
};
Pose ShoePose() {
    return {GameObject::Find("ShoeStandScene/RotationHolder")->transform()->rotation(),
            GameObject::Find("ShoeStandScene/HolderCamera")->transform()->rotation()};
}

std::string PinchOn(const Vector2& at, float from, float to) {
    return "pinch " + std::to_string(at.x) + " " + std::to_string(at.y) + " " +
           std::to_string(from) + " " + std::to_string(to) + " 20\nseconds 2\n";
}

using testing_support::LiveDecorations;

}  // namespace

TEST(PinchZoom, ZoomsTheBuildScreensWithinTheirRangeAndNothingElse) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    const struct {
        const char* screen;
        std::string play;  // from the start
        bool zooms;
    } cases[] = {
        {"parts, a list open",
         std::string(testing_support::kToThePartsScreen) +
             "tap-object /UiCanvasMainMenu/BuildMode2/BackShoe\nseconds 1.5\n",
         true},
        // A stone chosen, so that a touch on the shoe places one.
        {"decorations",
         std::string(testing_support::kToTheDecorationsScreen) + "seconds 0.6\n" +
             "tap-object /UiCanvasMainMenu/BuildMode3.5/SCROLLholder/ScrollMesh/Scroll/"
             "RhineStones_7\nseconds 1\n",
         true},
        {"main menu", "wait-for /UiCanvasMainMenu/MainMenu 20\nseconds 1\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        HEADLESS_GAME(game, 1280, 720);
        game::GlobalVariables::Reset();
        game::SaveMenager::Reset();
        game::Input::Reset();
        ASSERT_TRUE(game.LoadScene("Game"));
        const ScriptResult reached = game.Play(c.play);
        ASSERT_TRUE(reached.ok) << reached.line << ": " << reached.message;
        // On the shoe where there is one to build, else mid-screen.
        const Vector2 at =
            c.zooms ? Driver::ScreenPointOf(kBackCounter).value_or(Vector2(-1)) : Vector2(640, 360);
        ASSERT_GE(at.x, 0) << "the shoe is on screen";
        game::AccessoriesMenager& zoom = Decorations();
        const float before = zoom.FOV;
        // A regular shoe's range: where the zoom buttons take it, in and out.
        const float rangeIn = static_cast<float>(zoom.modelFocus ? zoom.zoomINShoe : 7);
        const float rangeOut =
            static_cast<float>(zoom.modelFocus ? zoom.zoomOUTShoe : zoom.zoomOUTAccessory);
        const Pose pose = ShoePose();
        const int decorations = LiveDecorations();

        // Fingers spread far apart: in as far as the screen zooms, and no further.
        ASSERT_TRUE(game.Play(PinchOn(at, 60, 600)).ok);
        const float in = zoom.FOV;
        if (!c.zooms) {
            EXPECT_EQ(in, before);
        } else {
            EXPECT_LT(in, before - 5);
            EXPECT_GE(in, rangeIn);
            EXPECT_NEAR(CameraFieldOfView(), in, 0.5f) << "the camera follows the target";
        }
        EXPECT_EQ(LiveDecorations(), decorations) << "a pinch on the shoe placed a decoration";

        // Together again, far: out to the whole shoe and no further.
        ASSERT_TRUE(game.Play(PinchOn(at, 600, 20)).ok);
        if (c.zooms) EXPECT_FLOAT_EQ(zoom.FOV, rangeOut);
        else EXPECT_EQ(zoom.FOV, before);

        // The main menu's shoe turns by itself; on the build screens it stands still.
        if (!c.zooms) continue;
        const Pose after = ShoePose();
        EXPECT_GT(std::abs(glm::dot(after.shoe, pose.shoe)), 0.9999f) << "the shoe turned";
        EXPECT_GT(std::abs(glm::dot(after.rig, pose.rig)), 0.9999f) << "the camera tilted";
    }
}
