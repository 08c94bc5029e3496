// RotationOfModel: turning the shoe with a finger. A horizontal drag that starts on the
// model (the colliders on layer 8) spins the turntable "RotationHolder" about its
// vertical axis; a vertical drag tilts the camera rig "HolderCamera" between 6 and 70
// degrees. Other components switch turning on and off through disableRotationOfModel,
// which allows turning while TRUE.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace game {

class RotationOfModel : public engine::Component {
public:
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::GameObject> clickedItem;
    engine::Ref<engine::GameObject> releasedItem;  // kept, not used further
    engine::Vector3 lastPositionOfMouse{0};
    bool isRotating = false;
    engine::Vector3 startRotationOfRotationHolder{0};
    engine::Vector3 positionOfCamera{0};
    engine::Vector3 rotaionOfCamera{0};
    bool disableRotationOfModel = false;  // true allows turning

    // What a ray from mainCamera through the screen point hits on layer 8, or null.
    engine::GameObject* RaycastFunction(const engine::Vector3& vector) const;
    void RotateModel(float speed);
    void ResetRotateOfModel();
    void ResetPostionOfCamera();
    void ResetRotaionOfCamera();
    // Turns the model to `degrees` about its upright axis: the showcase shows the pair
    // toes first, the way a shop photographs one.
    void TurnModelTo(float degrees);

    void Start() override;
    void LateUpdate() override;
};

}  // namespace game
