// AccessoriesMenager: the decorations on the shoe and the camera that goes with them. It
// sits on "ShoeStandScene/HolderCamera/SceneCamera" beside ModelMenager.
//
// This part holds the camera's focus points (the centre of the shoe and one anchor per
// part, which the model assembly moves onto the parts it shows), the zoom by a target
// field of view that the camera approaches each frame, the aim that glides between the
// focus points, and the clean-up of decorations whose mesh goes when a part changes.
//
// Late per-frame step, in this order: field of view, zoom-out bookkeeping, camera aim.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/catalogue/PartOfShoe.h"

namespace engine {
class Camera;
}

namespace game {

class MenuManager;
class ModelMenager;

class AccessoriesMenager : public engine::Component {
public:
    bool animatedTint = true;  // no showcase tint animation is running
    engine::Ref<MenuManager> menuManagerScript;
    engine::Ref<ModelMenager> modelMenagerScript;
    std::string typeOfAccessories;  // "ribbons", "rhinestones" or empty
    engine::Ref<engine::Camera> camera;
    int idOfAccessories = -1;  // -1: no decoration kind chosen
    engine::Ref<engine::GameObject> lastSelectedAccess;
    engine::Ref<engine::GameObject> center, centarOfBackShoe, centarOfBackSole, centarOfFrontShoe,
        centarOfFrontSole;
    engine::Vector3 startFocusAccesPosition{0}, startFocusModelPosition{0},
        endFocusModelPosition{0};
    std::string previusType;  // the parts list focused last
    bool modelFocus = false;  // the camera follows the focused part
    float FOV = 28;           // target field of view, degrees
    bool zoomed = false, zooming = false, zoomIN = false;
    engine::Ref<engine::GameObject> rotationHolder;
    int zoomINBoot = 32, zoomOUTBoot = 58, zoomINShoe = 17, zoomOUTShoe = 28, zoomINAccessory = 7,
        zoomOUTAccessory = 28;

    // --- Camera -------------------------------------------------------------------------
    void Zoom(bool zoom);  // true zooms in
    void SetModelFocus(bool focus) { modelFocus = focus; }
    void SetFocus(const std::string& nameOfPart);  // aim goal: the anchor of a parts list
    void ResetPostionsOfCeneters();                // aim points back to the centre

    // --- Clean-up when a part changes (called before the meshes swap) ------------------
    void RemoveAccessoriesForBShoe(const BackShoe* oldPart, const BackShoe* newPart,
                                   const FrontShoe* front);
    void RemoveAccessoriesForFShoe(const FrontShoe* oldPart, const FrontShoe* newPart,
                                   bool fromBoot);
    void RemoveAccessoriesForFSole(const FrontSole* oldPart, const FrontSole* newPart,
                                   const BackSole* back);
    void RemoveAccessoriesForBSole(const BackSole* oldPart, const BackSole* newPart,
                                   const FrontSole* front);
    // The old names without any of the new ones.
    static std::vector<std::string> RemoveSameElements(const std::vector<std::string>& newNames,
                                                       std::vector<std::string> oldNames);
    // Destroys every decoration that sits on one of the names.
    void ClearAccessoriesWithList(const std::vector<std::string>& names);
    void ClearAllAccesories();
    // Destroys every decoration whose mesh is not among the objects the model shows now;
    // the end of each part change runs it, since the name lists above miss some meshes.
    void ClearAccessoriesOffModel();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // The focus object of a parts list ("frontShoes", ...); null for any other name.
    engine::GameObject* FocusObjectOf(const std::string& nameOfPart) const;
    std::string CurrentScreen() const;

private:
    void FieldOfViewStep(float dt);
    void ZoomOutBookkeeping();
    void CameraAimStep(float dt);
    void LookAt(const engine::Vector3& point);
    engine::Vector3 CenterPosition() const;
};

}  // namespace game
