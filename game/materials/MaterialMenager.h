// MaterialMenager: makes the design's eight material slots visible on the model. Every
// part object draws each slot area with one of eight shared slot materials, so applying
// a catalogue material or a colour combination to a slot copies it into the design's slot
// record (Shoe) and rewrites that one shared material: every part changes at once.
//
// It also drives the choice of a slot on "BuildMode3": the turntable turns the slot
// towards the camera the shorter way, the slot flashes, the material cards open on the
// slot's group and the colour list is rebuilt and marked.
//
// Sits on "ShoeStandScene/HolderCamera/SceneCamera" beside ModelMenager.
// Before the first frame: the built-in colours and combinations, the shared materials
// bound to the model, the design's slots in their default looks.
// Each frame (late): the turn, then the six-frame flash.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/catalogue/MaterialColor.h"
#include "game/catalogue/SubstanceMaterial.h"

namespace engine {
class CanvasGroup;
class Material;
class Transform;
}  // namespace engine

namespace game {

class AccessoriesMenager;
class SubstanceCardsManager;

class MaterialMenager : public engine::Component {
public:
    // The eight shared slot materials.
    std::shared_ptr<engine::Material> accessoryWinMat, heelWinMat, insideWinMat, inSoleWinMat,
        metalWinMat, outlineWinMat, outsideWinMat, soleWinMat;
    bool firstBake = true;
    engine::Ref<engine::GameObject> rotationHolder;  // the turntable the slot turns on
    engine::Ref<engine::CanvasGroup> scrollHolder;   // turn and flash run while its alpha is 1
    std::shared_ptr<engine::Material> materialForAnimationWin;  // the slot that flashes
    bool materialAnimated = true;                               // no turn or flash running
    float durationFadeIn = 5;                                   // flash length, frames
    float timer = 0;
    float angle = 0;  // degrees the turntable still has to turn
    engine::Color resetAccessoryColor, resetHeelClor, resetInsideColor, resetInSoleColor,
        resetMetalColor, resetOutlineColor, resetOutsideColor, resetSoleColor;
    std::string groupName;  // card group open now: "Metal", "Sole", "OtherParts" or ""
    bool avtivatedScrollHolder = false;
    engine::Ref<AccessoriesMenager> accessoriesMenagerScript;
    engine::Ref<SubstanceCardsManager> substanceCardMenagerScript;
    bool refresh = true;  // raised by others after a colour purchase or a language change
    bool bumpedSpecular = false;

    // --- Slot materials -------------------------------------------------------------------
    // The shared material of a slot name (all eight); null for any other.
    std::shared_ptr<engine::Material> ReturnMaterialWin(const std::string& typeOfMaterial) const;
    // "" applies all eight slots (Accessory ... Sole); a slot name that slot; else nothing.
    void UpdateMaterialsWinAndroid(const std::string& currentMat);
    // The card group of a slot: "Metal", "Sole", else "OtherParts".
    static std::string GroupOfSlot(const std::string& slot);

    // --- The player's choices ---------------------------------------------------------------
    void SetProcedularMaterial(const std::string& materialName);      // a slot button
    void SetMaterial(SubstanceMaterial& material, bool fromLoad);     // a material card
    void ChangeColor(const MaterialColorCombination& matColorsComb);  // a colour button
    void ResetMaterials();

    // --- The card ring and the colour list ----------------------------------------------------
    void RefreshMaterialScrollHolder(const std::string& groupName);
    void ActivateSCROLLSUBSTANCE(bool disabe);
    void RefreshColorScrollHolder(bool oneColor);
    void SelectColorInScrollHolder(const std::string& newMaterialName);
    void SwapChosenColors();  // the marked combination's two colours change places
    void ShowSwapButton(bool show);
    // The colour list "UiCanvasMainMenu/BuildMode3/SCROLLholder/ScrollMesh2/Scroll".
    static engine::Transform* ColorList();

    // --- Binding renderers to the shared materials ---------------------------------------------
    void SetMaterialRec(engine::GameObject* parent);
    void SetMaterialRecToDecorations(engine::GameObject* parent);
    void SetMaterialAllPlatforms(engine::GameObject* model);

    // --- Authoring (an authoring panel's buttons; no screen of the game calls them) -------------
    void SaveChangedMaterial();
    void SaveColorCombination();
    void ReplaceColor();
    void UpdateMaterilasForPreview(int colorComb);
    int GetMaxIdForMat() const;
    int GetMaxIdForColor(const engine::Color& color) const;
    int GetMaxIdForColorComb(const MaterialColorCombination& tmbComb) const;

    void Start() override;
    void LateUpdate() override;

private:
    void AddBuiltInColors();
    void BindSharedMaterials();
    void PutOnDefaultLooks();
    void Turn(float step);
    void WalkRenderers(engine::GameObject* parent, bool skipSelected);
};

}  // namespace game
