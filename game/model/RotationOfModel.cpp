#include "game/model/RotationOfModel.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/ScenePaths.h"
#include "game/shell/Input.h"

namespace game {

namespace {

constexpr float kRayLength = 500;
constexpr int kTurnLayerMask = 256;  // layer 8: the model's turn colliders
// Both limits are exclusive and apply to the rig's Euler x angle.
constexpr float kTiltMin = 6;
constexpr float kTiltMax = 70;
// The y of the quaternion for a quarter turn about the vertical axis.
constexpr float kQuarterTurnY = 0.70710677f;

engine::Camera* FindMainCamera() {
    if (auto* go = engine::GameObject::Find(scene::kSceneCamera))
        if (auto* camera = go->GetComponent<engine::Camera>()) return camera;
    return engine::Camera::main();
}

std::string Text(const engine::Vector3& v) {
    return fmt::format("({:.1f}, {:.1f}, {:.1f})", v.x, v.y, v.z);
}

float ScreenDistance(const engine::Vector3& a, const engine::Vector3& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

// Null means either no camera or no turn collider within the ray's length.
engine::GameObject* RotationOfModel::RaycastFunction(const engine::Vector3& vector) const {
    if (!mainCamera) return nullptr;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(mainCamera->ScreenPointToRay(vector), hit, kRayLength,
                                  kTurnLayerMask))
        return nullptr;
    return hit.gameObject();
}

// A positive speed gives a negative turn, of about 0.53 per unit: speed 20 turns by about -10.6.
void RotationOfModel::RotateModel(float speed) {
    // About the own axis (0, -1, 0).
    transform()->Rotate(engine::Vector3(0, -kQuarterTurnY * speed * 0.75f, 0));
}

void RotationOfModel::ResetRotateOfModel() {
    transform()->SetEulerAngles(startRotationOfRotationHolder);
}

void RotationOfModel::TurnModelTo(float degrees) {
    engine::Vector3 euler = transform()->eulerAngles();
    euler.y = degrees;
    transform()->SetEulerAngles(euler);
}

void RotationOfModel::ResetPostionOfCamera() {
    if (mainCamera) mainCamera->transform()->SetPosition(positionOfCamera);
}

// Turns the camera's parent, not the camera. For the path used in FindMainCamera that parent is
// HolderCamera, whose angles Start stored.
void RotationOfModel::ResetRotaionOfCamera() {
    if (!mainCamera) return;
    if (engine::Transform* rig = mainCamera->transform()->parent())
        rig->SetEulerAngles(rotaionOfCamera);
}

void RotationOfModel::Start() {
    mainCamera = FindMainCamera();
    // LateUpdate ignores input while this is false, so dragging does nothing until other code sets
    // it to true.
    disableRotationOfModel = false;
    startRotationOfRotationHolder = transform()->eulerAngles();
    if (mainCamera) positionOfCamera = mainCamera->transform()->position();
    if (auto* rig = engine::GameObject::Find("HolderCamera"))
        rotaionOfCamera = rig->transform()->eulerAngles();
}

void RotationOfModel::LateUpdate() {
    if (!disableRotationOfModel || GlobalVariables::disableGUI) return;
    // Two fingers zoom; the shoe turns again only on a new touch.
    if (Input::pinching()) {
        isRotating = false;
        return;
    }
    const engine::Vector3 pointer = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        engine::Log::Info("2");
        lastPositionOfMouse = pointer;
        clickedItem = RaycastFunction(pointer);
        engine::Log::Info("Imput position " + Text(pointer));
        if (clickedItem) {
            engine::Log::Info("clicked item " + clickedItem->name());
            isRotating = true;
        } else {
            isRotating = false;
        }
    } else if (Input::GetMouseButtonUp(0)) {
        releasedItem = RaycastFunction(pointer);
    } else if (Input::GetMouseButton(0)) {
        if (ScreenDistance(lastPositionOfMouse, pointer) > engine::Screen::height() / 200 &&
            isRotating && mainCamera) {
            if (auto* rig = engine::GameObject::Find("HolderCamera")) {
                const float a =
                    (pointer.y - lastPositionOfMouse.y) / mainCamera->aspect() * 0.002f * 90;
                const float x = rig->transform()->eulerAngles().x;
                // A step past a limit is refused whole, not clamped.
                if (x - a > kTiltMin && x - a < kTiltMax)
                    rig->transform()->Rotate(engine::Vector3(-a, 0, 0));
            }
        }
    }
    if (Input::GetMouseButton(0) &&
        ScreenDistance(lastPositionOfMouse, pointer) > engine::Screen::width() / 200) {
        engine::Log::Info("3");
        if (isRotating && mainCamera) {
            const float s = (pointer.x - lastPositionOfMouse.x) / mainCamera->aspect();
            lastPositionOfMouse = pointer;
            RotateModel(s);
        }
    }
}

ENGINE_REGISTER_COMPONENT(RotationOfModel, engine::Component) {
    type.Field("mainCamera", &RotationOfModel::mainCamera);
    type.Field("clickedItem", &RotationOfModel::clickedItem);
    type.Field("releasedItem", &RotationOfModel::releasedItem);
    type.Field("lastPositionOfMouse", &RotationOfModel::lastPositionOfMouse);
    type.Field("isRotating", &RotationOfModel::isRotating);
    type.Field("startRotationOfRotationHolder", &RotationOfModel::startRotationOfRotationHolder);
    type.Field("positionOfCamera", &RotationOfModel::positionOfCamera);
    type.Field("rotaionOfCamera", &RotationOfModel::rotaionOfCamera);
    type.Field("disableRotationOfModel", &RotationOfModel::disableRotationOfModel);
    type.Method("RotateModel", &RotationOfModel::RotateModel);
    type.Method("ResetRotateOfModel", &RotationOfModel::ResetRotateOfModel);
    type.Method("ResetPostionOfCamera", &RotationOfModel::ResetPostionOfCamera);
    type.Method("ResetRotaionOfCamera", &RotationOfModel::ResetRotaionOfCamera);
    type.Method("TurnModelTo", &RotationOfModel::TurnModelTo);
}

}  // namespace game
