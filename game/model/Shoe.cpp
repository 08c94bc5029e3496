/*
 * Owns a shoe design's eight material slots and routes values to them by name. The default
 * constructor makes the records and SetMaterial writes into them in place. SetMaterial and
 * SlotRecord both look names up through ReturnMaterial, which answers an unknown name with a
 * throwaway record instead of null, so callers can write without a check.
 */
#include "game/model/Shoe.h"

namespace game {

namespace {
std::shared_ptr<SubstanceMaterial> Slot(const char* name) {
    return std::make_shared<SubstanceMaterial>(name);
}
}  // namespace

Shoe::Shoe()
    : accessoryValues(Slot("Accessory")),
      heelValues(Slot("Heel")),
      insideValues(Slot("Inside")),
      inSoleValues(Slot("InSole")),
      metalValues(Slot("Metal")),
      outlineValues(Slot("Outline")),
      outsideValues(Slot("Outside")),
      soleValues(Slot("Sole")) {}

// Delegates first, so the slot records exist whatever parts are passed.
Shoe::Shoe(std::shared_ptr<FrontShoe> fShoe, std::shared_ptr<BackShoe> bShoe,
           std::shared_ptr<FrontSole> fSole, std::shared_ptr<BackSole> bSole)
    : Shoe() {
    frontShoe = std::move(fShoe);
    backShoe = std::move(bShoe);
    frontSole = std::move(fSole);
    backSole = std::move(bSole);
}

void Shoe::ResetSelection() {
    backShoe.reset();
    frontShoe.reset();
    frontSole.reset();
    backSole.reset();
}

std::shared_ptr<SubstanceMaterial> Shoe::ReturnMaterial(const std::string& name) const {
    if (name == "InSole") return inSoleValues;
    if (name == "Inside") return insideValues;
    if (name == "Sole") return soleValues;
    if (name == "Heel") return heelValues;
    if (name == "Outside") return outsideValues;
    if (name == "Metal") return metalValues;
    if (name == "Accessory") return accessoryValues;
    return std::make_shared<SubstanceMaterial>();
}

// A throwaway record from ReturnMaterial equals none of the members, so an unknown name ends as
// null. Without this comparison the raw pointer would dangle as soon as `record` goes out of
// scope.
SubstanceMaterial* Shoe::SlotRecord(const std::string& name) const {
    if (name == "Outline") return outlineValues.get();
    const auto record = ReturnMaterial(name);
    return record == accessoryValues || record == heelValues || record == insideValues ||
                   record == inSoleValues || record == metalValues || record == outsideValues ||
                   record == soleValues
               ? record.get()
               : nullptr;
}

void Shoe::SetMaterial(const SubstanceMaterial& mat) {
    const std::string name = mat.materialName.value_or("");
    if (name == "Outline") return;
    // An unknown name gets a record of no slot, so the copy is simply lost.
    ReturnMaterial(name)->SetValues(mat);
    // The outline has its own record, so it has to be written in the same call or it would keep
    // the previous sole's values.
    if (name == "Sole") outlineValues->SetValues(mat);
}

void Shoe::SetModelRef(const ObjectRef& refModel) { refToOriginalModels.insert(refModel); }

void Shoe::RemoveModelRef(const ObjectRef& refModel) { refToOriginalModels.erase(refModel); }

}  // namespace game
