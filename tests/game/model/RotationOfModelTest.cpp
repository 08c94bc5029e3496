/*
 * Drives RotationOfModel with simulated mouse input on a small hand-built stand and reads the
 * result from the transforms. Each gesture is a press, one or more moves and a release, with one
 * frame stepped after every input change so that the component sees each state. Sideways movement
 * is read as a turn of the holder and vertical movement as a tilt of the camera rig. Input, screen
 * size and the GUI flag are process-wide, so the fixture sets them before a test and puts them
 * back afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/InputState.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/model/RotationOfModel.h"
#include "game/shell/Input.h"

using namespace engine;
using game::RotationOfModel;

namespace {

constexpr float kFrame = 1.0f / 60;

// The stand as the model gives it, in small: a turntable with a layer-8 box round the
// shoe, and the camera rig looking at it from in front.
class TurntableTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::ResetClock();
        InputState::Reset();
        game::Input::Reset();
        game::GlobalVariables::disableGUI = false;
        Screen::SetSize(1920, 1080);
        GameObject* stand = GameObject::Create("ShoeStandScene");
        holder = GameObject::Create("RotationHolder", stand->transform());
        GameObject* box = GameObject::Create("TurnCollider", holder->transform());
        box->SetLayer(8);
        box->AddComponent<BoxCollider>()->size = Vector3(2);
        GameObject* other = GameObject::Create("NotTheModel", holder->transform());
        // Four units to the side leaves a gap between the two boxes, each 2 units wide, so a press
        // aimed at one does not land on the other.
        other->transform()->SetLocalPosition({4, 0, 0});
        other->AddComponent<BoxCollider>()->size = Vector3(2);  // layer 0: never starts a turn
        rig = GameObject::Create("HolderCamera", stand->transform());
        GameObject* cam = GameObject::Create("SceneCamera", rig->transform());
        cam->transform()->SetLocalPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        rotation = holder->AddComponent<RotationOfModel>();
        Runtime::Step(kFrame);  // Start
        // Start clears this flag, so it can only be set after the first step. Despite its name,
        // true is the state in which drags turn the model.
        rotation->disableRotationOfModel = true;
    }
    // The mouse button, GUI flag and screen size outlive the fixture; a test that ends early or
    // resizes the screen must not pass them on to the next one.
    void TearDown() override {
        InputState::Reset();
        game::GlobalVariables::disableGUI = false;
        Screen::SetSize(1920, 1080);
    }

    // Position and button change before the same step, so the component sees the press already at
    // its final place.
    void Press(Vector2 p) {
        InputState::SetMousePosition(p);
        InputState::SetMouseButton(0, true);
        Runtime::Step(kFrame);
    }
    void MoveTo(Vector2 p) {
        InputState::SetMousePosition(p);
        Runtime::Step(kFrame);
    }
    void Release() {
        InputState::SetMouseButton(0, false);
        Runtime::Step(kFrame);
    }
    // The turntable's turn about the world's up axis, in degrees, positive towards -y.
    float TurnDegrees() const {
        // Reading y alone is right only for a turn purely about the up axis, hence the check on x.
        // An angle of 333.15 becomes -26.85 and is returned as 26.85.
        const Vector3 e = holder->transform()->eulerAngles();
        EXPECT_NEAR(e.x, 0, 1e-3f);
        float y = e.y > 180 ? e.y - 360 : e.y;
        return -y;
    }
    float Tilt() const { return rig->transform()->eulerAngles().x; }

    Vector2 centre() const { return {960, 540}; }

    Scene scene;
    GameObject* holder = nullptr;
    GameObject* rig = nullptr;
    Camera* camera = nullptr;
    RotationOfModel* rotation = nullptr;
};

}  // namespace

// The pose is set before the step because Start records it there. Resetting from 90 degrees has to
// give 30, which tells the recorded pose apart from a plain return to zero.
TEST_F(TurntableTest, StartRecordsThePoseAndLeavesTurningOff) {
    GameObject* h = GameObject::Create("Turned");
    h->transform()->SetEulerAngles({0, 30, 0});
    rig->transform()->SetEulerAngles({12, 0, 0});
    auto* r = h->AddComponent<RotationOfModel>();
    r->disableRotationOfModel = true;
    Runtime::Step(kFrame);
    EXPECT_FALSE(r->disableRotationOfModel);
    EXPECT_NEAR(r->startRotationOfRotationHolder.y, 30, 1e-3f);
    EXPECT_NEAR(r->rotaionOfCamera.x, 12, 1e-3f);
    EXPECT_EQ(r->mainCamera.get(), camera) << "the stand's camera";
    EXPECT_NEAR(glm::distance(r->positionOfCamera, camera->transform()->position()), 0, 1e-4f);

    h->transform()->SetEulerAngles({0, 90, 0});
    r->ResetRotateOfModel();
    EXPECT_NEAR(h->transform()->eulerAngles().y, 30, 1e-3f);
}

// With an aspect of 1.778, a 90 pixel drag gives 0.7071 * 0.75 * 90 / 1.778, about 26.85 degrees.
// The 10 pixel case lies just above the width / 200 threshold of 9.6 pixels.
TEST_F(TurntableTest, DragOnTheModelTurnsByTheDragDistance) {
    const float aspect = 1920.0f / 1080.0f;
    // dx pixels -> 0.75 * sin 45 * dx / aspect degrees, the sign following the drag.
    const std::pair<float, float> cases[] = {{90, 0.70710677f * 0.75f * 90 / aspect},
                                             {-90, -0.70710677f * 0.75f * 90 / aspect},
                                             {10, 0.70710677f * 0.75f * 10 / aspect}};
    for (const auto& [dx, degrees] : cases) {
        // Each case measures from an unturned holder, as the turn of the case before would
        // otherwise add to it.
        holder->transform()->SetLocalRotation(Quaternion(1, 0, 0, 0));
        LogCapture log;
        Press(centre());
        EXPECT_TRUE(rotation->isRotating);
        ASSERT_TRUE(rotation->clickedItem);
        EXPECT_EQ(rotation->clickedItem->name(), "TurnCollider");
        EXPECT_TRUE(log.Contains("clicked item TurnCollider"));
        // The log text is matched exactly as the component spells it, so a change of wording has
        // to be made in both places.
        EXPECT_TRUE(log.Contains("Imput position (960.0, 540.0, 0.0)"));
        MoveTo(centre() + Vector2(dx, 0));
        EXPECT_NEAR(TurnDegrees(), degrees, 1e-3f) << dx;
        EXPECT_EQ(rotation->lastPositionOfMouse, Vector3(centre() + Vector2(dx, 0), 0))
            << "a step moves the reference";
        MoveTo(centre() + Vector2(dx, 0));
        EXPECT_NEAR(TurnDegrees(), degrees, 1e-3f) << "holding still adds nothing";
        Release();
    }
}

// Each row breaks one condition for turning and keeps the others met, so a failure points to the
// rule named in the row.
TEST_F(TurntableTest, DragsThatMustNotTurn) {
    struct Case {
        const char* what;
        Vector2 from;
        float dx;
        bool allowed;
        bool disableGUI;
    };
    const Case cases[] = {
        {"starts off the model", {50, 50}, 200, true, false},
        {"starts on a collider of another layer", {0, 0}, 200, true, false},
        {"a list is being touched", {960, 540}, 200, true, true},
        {"turning is switched off", {960, 540}, 200, false, false},
        {"no more than width / 200 pixels", {960, 540}, 9, true, false},
    };
    // The other collider's place on the screen is known only once the camera exists, so its row
    // holds {0, 0} as a marker that is swapped for this point in the loop.
    const Vector2 onOther = camera->WorldToScreenPoint(Vector3(4, 0, 0));
    for (const Case& c : cases) {
        holder->transform()->SetLocalRotation(Quaternion(1, 0, 0, 0));
        rotation->disableRotationOfModel = c.allowed;
        game::GlobalVariables::disableGUI = c.disableGUI;
        const Vector2 from = c.from == Vector2(0, 0) ? onOther : c.from;
        LogCapture log;
        Press(from);
        MoveTo(from + Vector2(c.dx, 0));
        EXPECT_NEAR(TurnDegrees(), 0, 1e-4f) << c.what;
        // With turning off or a list held, the press must be dropped before the ray cast. The
        // missing log line is the evidence, and the drag test shows that the same line does appear
        // on an accepted press.
        if (!c.allowed || c.disableGUI) {
            EXPECT_FALSE(log.Contains("Imput position")) << c.what << ": no ray cast";
        }
        Release();
    }
    // The move to 545 is refused and must leave the reference at 540. Only then does the next
    // move, a single pixel further, count as 6 pixels and turn the model.
    Screen::SetSize(1080, 1920);  // threshold 5 pixels
    rotation->disableRotationOfModel = true;
    game::GlobalVariables::disableGUI = false;
    Press({540, 960});
    MoveTo({545, 960});
    EXPECT_NEAR(TurnDegrees(), 0, 1e-4f) << "5 pixels on a 1080-wide screen";
    MoveTo({546, 960});
    EXPECT_GT(TurnDegrees(), 0) << "6 pixels";
}

// 100 pixels make 100 / 1.778 * 0.18 = 10.125 degrees. From 10 an opposite drag reaches 20.125 and
// is taken; from 60 it would reach 70.125 and from 10 downwards -0.125, so both are refused and
// the rig stays where it was.
TEST_F(TurntableTest, VerticalDragTiltsTheRigWithinItsLimits) {
    const float aspect = 1920.0f / 1080.0f;
    struct Case {
        float startX;
        float dy;
        float endX;  // the start when refused
    };
    // a = dy / aspect * 0.18; the rig goes to x - a only when that lies strictly in (6, 70).
    const Case cases[] = {
        {10, -100, 10 + 100 / aspect * 0.18f},
        {30, 100, 30 - 100 / aspect * 0.18f},
        {65, -100, 65},  // would pass 70: refused, not clamped
        {10, 100, 10},   // would fall to 6 or below
        {60, -100, 60},  // just past 70
    };
    for (const Case& c : cases) {
        // Set before the press, so the drag works from this angle and not from where the last case
        // ended.
        rig->transform()->SetEulerAngles({c.startX, 0, 0});
        Press(centre());
        MoveTo(centre() + Vector2(0, c.dy));
        EXPECT_NEAR(Tilt(), c.endX, 2e-3f) << "from " << c.startX << " by " << c.dy;
        EXPECT_NEAR(TurnDegrees(), 0, 1e-4f) << "no sideways move, no turn";
        Release();
    }
    rig->transform()->SetEulerAngles({20, 0, 0});
    // The pose restored is the one the fixture's first step recorded, when the rig was still
    // untilted, and not the 20 degrees set just above.
    rotation->ResetRotaionOfCamera();
    EXPECT_NEAR(Tilt(), 0, 1e-4f) << "back to the rig's pose at start";
}
