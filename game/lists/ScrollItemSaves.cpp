// The saved-design buttons of the load screen: a tap loads the design, the bin deletes it.
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/Parser.h"
#include "game/catalogue/SavedDesignFiles.h"
#include "game/catalogue/ScenePaths.h"
#include "game/catalogue/ShoeKinds.h"
#include "game/decorations/AccessoriesMenager.h"
#include "game/lists/LoadGridWindow.h"
#include "game/lists/ScrollItem.h"
#include "game/materials/MaterialMenager.h"
#include "game/materials/SubstanceCardsManager.h"
#include "game/model/DesignHistory.h"
#include "game/model/ModelMenager.h"
#include "game/model/Shoe.h"
#include "game/shell/Menu.h"
#include "game/shell/MenuManager.h"
#include "game/shell/MessageSource.h"
#include "game/shell/StandComponents.h"

namespace game {

namespace {

// Where a loaded design goes on to.
constexpr const char* kAfterLoad = scene::kPartsScreen;

// The parts once more through the setters, in the order each kind seats them.
void SeatParts(ModelMenager& model, const Shoe& shoe) {
    const bool pointy = shoe.frontShoe && shoe.frontShoe->pointy;
    const bool high = shoe.heightOfHeels == kHighHeels;
    if (shoe.typeOfShoes == "boots") {
        if (shoe.frontShoe) model.SetFrontShoeBootOnModel(shoe.frontShoe);
        if (shoe.backSole) model.SetBackSoleOnModel(shoe.backSole, pointy, false);
        if (high && shoe.frontSole) model.SetFrontSoleOnModel(shoe.frontSole, pointy, false);
        return;
    }
    if (shoe.typeOfShoes != "regular" && shoe.typeOfShoes != "sandals") return;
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

// Made the way a tap makes them (description, rhinestone colour, ribbon flag), then put
// where the file says.
void PlaceDecorations(AccessoriesMenager& decor, Shoe& shoe) {
    for (const auto& saved : shoe.listOfAccessories) {
        decor.typeOfAccessories.clear();  // the kind follows the id
        engine::GameObject* placed = decor.CreateAccessories(saved->id);
        if (!placed) {
            engine::Log::Warning("Saved design: no decoration " + std::to_string(saved->id) + " (" +
                                 saved->name.value_or("") + ") to place; it is left out");
            continue;
        }
        if (placed->transform()->childCount() > 0)
            if (auto* r = placed->transform()
                              ->GetChild(0)
                              ->gameObject()
                              ->GetComponent<engine::Renderer>())
                r->SetEnabled(true);
        engine::Transform* t = placed->transform();
        t->SetLocalPosition(saved->position);
        t->SetLocalEulerAngles(saved->rotation);
        t->SetLocalScale(saved->scale);
        shoe.accessories[placed] = saved->meshName.value_or("");
    }
}

// Undo, redo and a load change the design under the lists: their marks follow it.
void ShowMarksOfDesign(engine::GameObject* camera) {
    if (!camera) return;
    if (auto* model = camera->GetComponent<ModelMenager>()) model->RefreshSelectionOfModel();
    if (auto* materials = camera->GetComponent<MaterialMenager>()) {
        materials->SelectColorInScrollHolder("");
        if (materials->substanceCardMenagerScript)
            materials->substanceCardMenagerScript->RefreshSelection();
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

bool ScrollItem::PutOnStand(const SaveItem& item) {
    if (!GlobalVariables::currentShoe) return false;
    std::optional<SavedDesign> design = Parser::ReadCheckedDesign(item);
    if (!design) return false;
    PutOnStand(std::move(*design));
    DesignHistory::Start();
    return true;
}

void ScrollItem::PutOnStand(SavedDesign design) {
    if (!GlobalVariables::currentShoe) return;
    DesignHistory::Restoring restoring;
    SetStandField("MaterialMenager", "firstBake", "true");
    Parser::PutDesign(std::move(design));
    Shoe& shoe = *GlobalVariables::currentShoe;
    engine::GameObject* camera = SceneCameraObject();
    if (ModelMenager* model = camera ? camera->GetComponent<ModelMenager>() : nullptr) {
        model->TranslateModelByY(shoe.heightOfHeels.value_or(""));
        SeatParts(*model, shoe);
    }
    AccessoriesMenager* decor = camera ? camera->GetComponent<AccessoriesMenager>() : nullptr;
    if (!decor) {
        // Nothing to make them with: the old ones go all the same, the new wait.
        engine::Log::Warning("Saved design: no decoration component to place its decorations");
        for (const auto& [placed, mesh] : shoe.accessories)
            if (placed) engine::Object::Destroy(placed.get());
        shoe.accessories.clear();
        ShowMarksOfDesign(camera);
        return;
    }
    decor->ClearAllAccesories();
    PlaceDecorations(*decor, shoe);
    ShowMarksOfDesign(camera);
}

void ScrollItem::onClickLoad() {
    if (!saveItem || !PutOnStand(*saveItem)) return;
    if (menuManagerScript)
        if (auto* next = engine::GameObject::FindIncludingInactive(kAfterLoad))
            menuManagerScript->ShowMenu(next->GetComponent<Menu>());
}

void ScrollItem::AskToDeleteSavedItem() {
    if (!saveItem) return;
    if (!menuManagerScript) {
        // Nothing to ask with: one tap must not lose a design.
        engine::Log::Warning("Saved design: no menus to confirm the delete; nothing deleted");
        return;
    }
    menuManagerScript->Confirm(kDeleteDesignMessage, [item = engine::Ref<ScrollItem>(this)] {
        if (item) item->DeleteSavedItem();
    });
}

void ScrollItem::ExportSavedItem() {
    if (!saveItem || !GlobalVariables::currentShoe) return;
    engine::GameObject* camera = SceneCameraObject();
    ModelMenager* model = camera ? camera->GetComponent<ModelMenager>() : nullptr;
    if (!model || model->exporting()) return;
    std::optional<SavedDesign> design = Parser::ReadCheckedDesign(*saveItem);
    if (!design) return;
    SavedDesign before = Parser::CurrentDesign();
    try {
        PutOnStand(std::move(*design));
        model->ExportCurrentDesign();
    } catch (const std::exception& e) {
        engine::Log::Error("The saved design was not exported: " + std::string(e.what()));
    }
    PutOnStand(std::move(before));
}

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
    transform()->SetParent(nullptr);
    engine::GameObject::Destroy(gameObject());
    // The next design moves up into the window.
    if (auto* window = list ? list->gameObject()->GetComponent<LoadGridWindow>() : nullptr)
        window->Follow();
    if (!list || (GlobalVariables::listSaveItem && !GlobalVariables::listSaveItem->empty())) return;
    // The grid's holder shows the empty folder once the last design goes.
    if (engine::Transform* holder = list->parent() ? list->parent()->parent() : nullptr)
        if (engine::Transform* empty = holder->Find("Empty")) empty->gameObject()->SetActive(true);
}

}  // namespace game
