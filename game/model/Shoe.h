// Shoe: the design being edited. One instance lives in GlobalVariables::currentShoe for
// the whole run and is edited in place: the chosen parts (shared catalogue records), the
// kind and heel height, the eight material slots, the placed decorations, and the scene
// objects that currently show the design.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/catalogue/Accessories.h"
#include "game/catalogue/Collections.h"
#include "game/catalogue/PartOfShoe.h"
#include "game/catalogue/SubstanceMaterial.h"

namespace engine {
class Material;
}

namespace game {

class Shoe {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    // placed decoration holder -> name of the model mesh it sits on
    std::map<ObjectRef, std::string, engine::RefLess> accessories;
    bool hasAccessoryMat = false;         // a ribbon has been placed
    List<Accessories> listOfAccessories;  // read from a saved design, waiting to be placed
    std::shared_ptr<BackShoe> backShoe;
    std::shared_ptr<FrontShoe> frontShoe;
    std::shared_ptr<FrontSole> frontSole;
    std::shared_ptr<BackSole> backSole;
    NullableString typeOfShoes;    // "boots", "regular" or "sandals"
    NullableString heightOfHeels;  // "HighHeels", "MediumHeels" or "KittenHeels"
    // The slot records are made once and only ever overwritten value by value, so other
    // components may keep pointers to them.
    const std::shared_ptr<SubstanceMaterial> accessoryValues;
    const std::shared_ptr<SubstanceMaterial> heelValues;
    const std::shared_ptr<SubstanceMaterial> insideValues;
    const std::shared_ptr<SubstanceMaterial> inSoleValues;
    const std::shared_ptr<SubstanceMaterial> metalValues;
    const std::shared_ptr<SubstanceMaterial> outlineValues;
    const std::shared_ptr<SubstanceMaterial> outsideValues;
    const std::shared_ptr<SubstanceMaterial> soleValues;
    NullableString currentMaterialName;
    std::set<ObjectRef, engine::RefLess> refToOriginalModels;  // part meshes shown now
    std::vector<ObjectRef> refToLeftShoeModels;
    std::vector<ObjectRef> refToRightShoeModels;
    std::vector<ObjectRef> refToLeftShoeAccess;
    std::vector<ObjectRef> refToRightShoeAccess;
    bool scaleZ = false;  // the left copy is mirrored and the shadow copies exist

    Shoe();
    Shoe(std::shared_ptr<FrontShoe> fShoe, std::shared_ptr<BackShoe> bShoe,
         std::shared_ptr<FrontSole> fSole, std::shared_ptr<BackSole> bSole);

    // Forgets the four parts; kind, height, slots and decorations stay.
    void ResetSelection();
    // The slot record of "InSole", "Inside", "Sole", "Heel", "Outside", "Metal" or
    // "Accessory"; for any other name (also "Outline") a new empty record of no slot.
    std::shared_ptr<SubstanceMaterial> ReturnMaterial(const std::string& name) const;
    // The record of any of the eight slot names, "Outline" included; null for others.
    SubstanceMaterial* SlotRecord(const std::string& name) const;
    // Copies mat's values into the slot it names; "Sole" also into the outline, which has
    // no material of its own. Other names change nothing.
    void SetMaterial(const SubstanceMaterial& mat);
    void SetModelRef(const ObjectRef& refModel);
    void RemoveModelRef(const ObjectRef& refModel);

    // One slot's textures, tiling, colours and gloss into a material of the slot shader,
    // and the slot's swatch on the colour screen. Tiling and gloss go through
    // ReturnMaterial, so "Outline" gets (0, 0) and 0.
    void SetMaterialWinAndroid(engine::Material& material, const std::string& materialName);

    // --- The left/right pair of the finished design -------------------------------------
    // Copies of the shown parts and decorations under "ShoeLeft"/"AccessLeft" and
    // "ShoeRight"/"AccessRight", the left root mirrored, a shadow under each; a second
    // call while the copies exist adds nothing.
    void CopyRefsToLeftRight();
    void ShowRefModels(const std::vector<ObjectRef>* listOfModels, bool show) const;
    void ShowLeftRightShoe(bool show) const;
    // The live design shown and the pair hidden (true), or the other way round.
    void ShowReferentOfOriginalModels(bool show) const;
    void DeleteRefModels(const std::vector<ObjectRef>& list) const;
    // Discards the pair, so the next one is copied from the design as it is then.
    void DeleteRefToRightLeft();
};

}  // namespace game
