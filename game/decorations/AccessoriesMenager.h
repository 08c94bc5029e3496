// AccessoriesMenager: the decorations on the shoe and the camera that goes with them. It
// sits on "ShoeStandScene/HolderCamera/SceneCamera" beside ModelMenager.
//
// Rhinestones and ribbons are stuck on the heel, upper and accessory surfaces with a
// finger (a ray against the model meshes on layer 11), picked again by a ray against the
// decorations on layer 10, dragged over the surface, and edited from the "Controls"
// panel of "BuildMode3.5". Every placed decoration lives under "Decorations/Created" and
// in the design's decoration map (decoration -> model mesh it sits on). The camera zooms
// by a target field of view it approaches each frame and aims at points that glide
// between the focus anchors; the finished-design screen blends the stage into its
// showcase colours while the left/right pair is shown.
//
// Late per-frame step, in this order: tutorial, showcase tint, field of view, selection
// ring and controls, zoom-out bookkeeping, camera aim, turn toward a decoration, touch.
// The touch step alone waits for disableSelection and GlobalVariables::disableGUI.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"
#include "game/catalogue/PartOfShoe.h"

namespace engine {
class Animator;
class Camera;
class Material;
class ParticleSystem;
class Slider;
class Sprite;
}  // namespace engine

namespace game {

class Accessories;
class MenuManager;
class ModelMenager;
class RotationOfModel;

// A showcase tint target: a scene material and its showcase "_Color" and "_SpecColor".
struct MaterialAndColors {
    std::shared_ptr<engine::Material> material;
    engine::Color mainColor{0, 0, 0, 0};
    engine::Color specularColor{0, 0, 0, 0};
};

// A tint material's colours as the scene had them, found again by the material's name.
struct MaterialNameAndColors {
    std::string material;
    engine::Color mainColor{0, 0, 0, 0};
    engine::Color specularColor{0, 0, 0, 0};
};

class AccessoriesMenager : public engine::Component {
public:
    using SpriteMap = std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>>;

    bool animatedTint = true;  // no showcase tint animation is running
    engine::AnimationCurve startAnimationCurve = DefaultTintCurve();
    std::vector<MaterialAndColors> materialsForTint;
    std::vector<MaterialNameAndColors> materialsForTintStartValues;
    float timer = 0;                                    // seconds into the tint animation
    float durationOfAnimation = 1.0f;                   // seconds
    std::shared_ptr<engine::Material> diamondMaterial;  // copied onto every placed rhinestone
    bool refresh = true;  // the decorations list is rebuilt on its next refresh
    engine::Ref<MenuManager> menuManagerScript;
    engine::Ref<RotationOfModel> rotationOfModelScript;
    engine::Ref<ModelMenager> modelMenagerScript;
    std::string typeOfAccessories;  // "ribbons", "rhinestones" or empty
    engine::Ref<engine::Camera> camera;
    int idOfAccessories = -1;  // -1: no decoration kind chosen
    bool playedTutorial = false;
    engine::RaycastHit hit;
    engine::Vector3 lastPosition{0};  // pointer at the last accepted press or drag move
    engine::Ref<engine::GameObject> currentAccessories;  // being dragged
    engine::Ref<engine::GameObject> lastSelectedAccess;  // selected
    engine::Ref<engine::Animator> menuForControls;
    engine::Ref<engine::Animator> selectRing;
    engine::Ref<engine::GameObject> selectedHolder;
    engine::Ref<engine::Slider> rotateSlider, scaleSlider;
    float lastRotateSliderValue = 0.5f;
    engine::Ref<engine::GameObject> center, centarOfBackShoe, centarOfBackSole, centarOfFrontShoe,
        centarOfFrontSole;
    int modelLayer = 2048;         // the model meshes, layer 11
    int accessoriesLayer = 1024;   // the decorations, layer 10
    bool disableSelection = true;  // the touch step is off
    engine::Vector3 startFocusAccesPosition{0}, startFocusModelPosition{0},
        endFocusModelPosition{0};
    std::string previusType;  // the parts list focused last
    bool modelFocus = false;  // the camera follows the focused part
    float angle = 0;          // degrees the model still turns toward a decoration
    float FOV = 28;           // target field of view, degrees
    bool zoomed = false, zooming = false, zoomIN = false;
    engine::Ref<engine::GameObject> rotationHolder;
    int zoomINBoot = 32, zoomOUTBoot = 58, zoomINShoe = 17, zoomOUTShoe = 28, zoomINAccessory = 7,
        zoomOUTAccessory = 28;
    SpriteMap rhineStonesSprites, ribboneSprites;
    engine::Ref<engine::ParticleSystem> glitter;

    // --- Placement --------------------------------------------------------------------------
    // A new decoration of catalogue id `id` under "Created", not yet placed; null when the
    // catalogue has no such decoration.
    engine::GameObject* CreateAccessories(int id);
    // Whether a decoration may sit where the ray hit: the heel, upper and accessory slots.
    bool CanSetAccessories(const engine::RaycastHit& at) const;
    // Moves the dragged decoration onto the hit, 0.005 off the surface, facing into it.
    void ChangeAccesoriesPosition(const engine::RaycastHit& at);
    // Selects the decoration under the pointer, if any.
    bool FindAccessories();
    // The turn that swings the decoration toward the camera; starts the turn step.
    float GetAngleOfRotation(const engine::GameObject* decoration);
    // Whether a ray through the screen point reaches the model.
    bool DisableRotation(const engine::Vector3& point);
    void DisableRotation(bool allow);  // the screens' binding: true lets the player turn
    // true switches the touch step off; a drag under way ends.
    void DisableAccessoriesSelection(bool disable);

    // --- Editing and the list -----------------------------------------------------------------
    void MoveLeft(bool left);  // true: previous decoration, false: next; both wrap
    void RemoveLastAccessory();
    void RemoveAllAccess();  // asks first (alert 3)
    void RemoveAllAccessFromModel();
    void DeleteAccessoriesFromModelAndList(const engine::GameObject* decoration);
    void CopyCurrentAccessory();
    void RotateCurrentAccess();
    void ScaleCurrentAccess();
    void ClearCurrentAccessory() { lastSelectedAccess = nullptr; }
    void RefreshScrollHolder(const std::string& kind);
    void RefreshSelect();
    void ClearNameOfAccessories();

    // --- Camera -------------------------------------------------------------------------
    void Zoom(bool zoom);  // true zooms in
    void SetModelFocus(bool focus) { modelFocus = focus; }
    void SetFocus(const std::string& nameOfPart);  // aim goal: the anchor of a parts list
    void ResetPostionsOfCeneters();                // aim points back to the centre

    // --- Showcase tint ------------------------------------------------------------------------
    void AnimateTint(bool shade);  // one frame toward the showcase colours (true) or back
    void ResetTint();              // the start colours at once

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
    void OnApplicationQuit() override;

    // The focus object of a parts list ("frontShoes", ...); null for any other name.
    engine::GameObject* FocusObjectOf(const std::string& nameOfPart) const;
    std::string CurrentScreen() const;

    // Scene text of the tint list: "<material> <#main> <#specular>" entries split by ';'.
    std::string MaterialsForTintText() const { return materialsForTintText_; }
    void SetMaterialsForTintText(std::string text);
    std::string StartAnimationCurveText() const { return startAnimationCurveText_; }
    void SetStartAnimationCurveText(std::string keys);  // "time:value ..." keys, smooth
    std::string DiamondMaterialName() const { return diamondMaterialName_; }
    void SetDiamondMaterialName(std::string name) { diamondMaterialName_ = std::move(name); }
    static engine::AnimationCurve DefaultTintCurve();

    // The decoration's catalogue id and kind ("<none>" when it carries no description).
    static int IdOf(const engine::GameObject& decoration);
    static std::string KindOf(const engine::GameObject& decoration);

private:
    void TutorialStep();
    void PointTutorialAtUpper(engine::GameObject& tutorial);
    void TintStep(float dt);
    // The field of view `Zoom` would aim at, in or out, for this design and focus.
    float ZoomTarget(bool zoom) const;
    void PinchStep();
    void FieldOfViewStep(float dt);
    void SelectionRingStep();
    void ZoomOutBookkeeping();
    void CameraAimStep(float dt);
    // Turns the camera, looking at `aim`, so the subject sits in the free area of the screen.
    void FrameInFreeArea(const engine::Vector3& aim);
    engine::Vector2 ShoeOnScreen();
    void TurnStep(float dt);
    void TouchStep();
    void LookAt(const engine::Vector3& point);
    engine::Vector3 CenterPosition() const;
    bool CastModel(const engine::Vector3& screen);  // into `hit`
    bool ControlsScreenActive() const;
    void SetPanelBool(const char* name, bool value);
    void Select(engine::GameObject* decoration);  // selection, kind, list marks
    void SetTurnSlider(float value);              // from code: never turns the selection
    void SetSizeSlider(float value);
    void FindTintMaterials();
    void LoadSprites();
    const Accessories* FindRecord(int id);

    std::string materialsForTintText_;
    std::string startAnimationCurveText_;
    std::string diamondMaterialName_ = "RhinestoneMaterial";
    engine::Bounds shoeBounds_;  // what the model shows, for framing the parts screen
    double shoeBoundsTime_ = 0;
    bool shoeBoundsValid_ = false;
    float partsFraming_ = 0;  // 0..1: how far the shoe has moved above an open parts list
};

}  // namespace game
