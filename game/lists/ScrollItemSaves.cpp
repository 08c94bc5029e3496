// The saved-design buttons of the load screen: a tap loads the design, the bin deletes it.
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/Parser.h"
#include "game/catalogue/SavedDesignFiles.h"
#include "game/decorations/AccessoriesMenager.h"
#include "game/lists/ScrollItem.h"
#include "game/model/DesignDecorations.h"
#include "game/model/ModelMenager.h"
#include "game/model/Shoe.h"
#include "game/shell/Menu.h"
#include "game/shell/MenuManager.h"
#include "game/shell/StandComponents.h"

namespace game {

namespace {

// Where a loaded design goes on to.
constexpr const char* kAfterLoad = "UiCanvasMainMenu/BuildMode2";

// The parts once more through the setters, in the order each kind seats them.
void SeatParts(ModelMenager& model, const Shoe& shoe) {
    const bool pointy = shoe.frontShoe && shoe.frontShoe->pointy;
    const bool high = shoe.heightOfHeels == "HighHeels";
    // Boots seat the front shoe first, then the soles, and return. A back shoe is not seated, nor
    // a front sole unless the heels are high.
    if (shoe.typeOfShoes == "boots") {
        if (shoe.frontShoe) model.SetFrontShoeBootOnModel(shoe.frontShoe);
        if (shoe.backSole) model.SetBackSoleOnModel(shoe.backSole, pointy, false);
        if (high && shoe.frontSole) model.SetFrontSoleOnModel(shoe.frontSole, pointy, false);
        return;
    }
    if (shoe.typeOfShoes != "regular" && shoe.typeOfShoes != "sandals") return;
    // With high heels the back sole is seated before the front one, otherwise the front goes
    // first. The front sole is passed true here, where boots and a parts-list tap pass false.
    if (high) {
        if (shoe.backSole) model.SetBackSoleOnModel(shoe.backSole, pointy, false);
        if (shoe.frontSole) model.SetFrontSoleOnModel(shoe.frontSole, pointy, true);
    } else {
        if (shoe.frontSole) model.SetFrontSoleOnModel(shoe.frontSole, pointy, true);
        if (shoe.backSole) model.SetBackSoleOnModel(shoe.backSole, pointy, false);
    }
    if (shoe.frontShoe) model.SetFrontShoeOnModel(shoe.frontShoe, false);
    if (shoe.backShoe) model.SetBackShoeOnModel(shoe.backShoe);
}

// Makes an object for each saved record and gives it the record's local position, rotation and
// scale; a record whose object cannot be made is passed over. Each object is entered in
// shoe.accessories with its mesh name, the map PutOnStand empties on the next load.
void PlaceDecorations(Shoe& shoe) {
    for (const auto& saved : shoe.listOfAccessories) {
        engine::GameObject* placed = DesignDecorations::Create(saved->id);
        if (!placed) continue;
        engine::Transform* t = placed->transform();
        t->SetLocalPosition(saved->position);
        t->SetLocalEulerAngles(saved->rotation);
        t->SetLocalScale(saved->scale);
        shoe.accessories[placed] = saved->meshName.value_or("");
        // A prefix test: Ribbon2 matches, RedRibbon does not. The flag is raised here and not
        // lowered.
        if (saved->name && saved->name->rfind("Ribbon", 0) == 0) shoe.hasAccessoryMat = true;
    }
}

}  // namespace

void ScrollItem::SetSaveItem(std::shared_ptr<SaveItem> item) {
    saveItem = std::move(item);
    if (!saveItem) return;
    if (engine::Transform* date = transform()->Find("Panel/Panel/Date/Date"))
        if (auto* text = date->gameObject()->GetComponent<engine::Text>())
            text->SetText(SavedDesignFiles::FormatDate(saveItem->date));
}

// The design is read first, and a failed read returns before the model is touched. Then the model
// is moved for the heel height, its parts are seated, and the old decorations are cleared before
// the new ones are placed.
bool ScrollItem::PutOnStand(const SaveItem& item) {
    if (!GlobalVariables::currentShoe) return false;
    SetStandField("MaterialMenager", "firstBake", "true");
    if (!Parser::GetCurrentDesign(item)) return false;
    Shoe& shoe = *GlobalVariables::currentShoe;
    engine::GameObject* camera = SceneCameraObject();
    if (ModelMenager* model = camera ? camera->GetComponent<ModelMenager>() : nullptr) {
        model->TranslateModelByY(shoe.heightOfHeels.value_or(""));
        SeatParts(*model, shoe);
    }
    if (AccessoriesMenager* decor = camera ? camera->GetComponent<AccessoriesMenager>() : nullptr)
        decor->ClearAllAccesories();
    // The old objects go and the map is emptied before PlaceDecorations fills that same map; the
    // other way round the new decorations would be destroyed.
    for (const auto& [placed, mesh] : shoe.accessories)
        if (placed) engine::Object::Destroy(placed.get());
    shoe.accessories.clear();
    PlaceDecorations(shoe);
    return true;
}

void ScrollItem::onClickLoad() {
    if (!saveItem || !PutOnStand(*saveItem)) return;
    if (menuManagerScript)
        if (auto* next = engine::GameObject::FindIncludingInactive(kAfterLoad))
            menuManagerScript->ShowMenu(next->GetComponent<Menu>());
}

// The record is deleted before the button, so a failure that throws leaves the button in the list.
void ScrollItem::DeleteSavedItem() {
    if (!saveItem) return;
    try {
        Parser::DeleteSavedDesign(saveItem);
    } catch (const std::exception& e) {
        // The index could not be written; the design stays listed and on disk.
        engine::Log::Error("The design was not deleted: " + std::string(e.what()));
        return;
    }
    engine::Transform* list = transform()->parent();
    // Detaching comes after the parent is read, since it clears it, and takes the button out of
    // the list without waiting for its destruction.
    transform()->SetParent(nullptr);
    engine::GameObject::Destroy(gameObject());
    // A null index counts as empty here and shows the "Empty" child too.
    if (!list || (GlobalVariables::listSaveItem && !GlobalVariables::listSaveItem->empty())) return;
    // The grid's holder shows the empty folder once the last design goes.
    if (engine::Transform* holder = list->parent() ? list->parent()->parent() : nullptr)
        if (engine::Transform* empty = holder->Find("Empty")) empty->gameObject()->SetActive(true);
}

}  // namespace game
