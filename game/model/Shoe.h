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
    // Copies mat's values into the slot it names; "Sole" also into the outline, which has
    // no material of its own. Other names change nothing.
    void SetMaterial(const SubstanceMaterial& mat);
    void SetModelRef(const ObjectRef& refModel);
    void RemoveModelRef(const ObjectRef& refModel);
};

}  // namespace game
