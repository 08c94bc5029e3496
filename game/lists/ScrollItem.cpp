#include "game/lists/ScrollItem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/platform/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/ScenePaths.h"
#include "game/decorations/AccessoriesMenager.h"
#include "game/materials/MaterialMenager.h"
#include "game/model/ModelMenager.h"
#include "game/model/PartPictures.h"
#include "game/model/Shoe.h"
#include "game/shell/MenuManager.h"
#include "game/store/SaveMenager.h"

namespace game {

namespace {

engine::GameObject* Child(const engine::Component& c, std::string_view path) {
    engine::Transform* t = c.transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// activeSelf is the child's own switch, so a price tag still counts while the list around it is
// hidden.
bool ActiveChild(const engine::Component& c, std::string_view path) {
    engine::GameObject* go = Child(c, path);
    return go && go->activeSelf();
}

void SetChildActive(const engine::Component& c, std::string_view path, bool active) {
    if (engine::GameObject* go = Child(c, path)) go->SetActive(active);
}

bool IsAdvert(const engine::GameObject& go) {
    return go.name().find("NATIVE") != std::string::npos;
}

}  // namespace

void ScrollItem::Awake() {
    isRotatedColors = false;
    FindScripts();
}

// A card built into a list that is not shown wakes only when the list opens; a tap
// before that (a test, a script) finds the components itself.
void ScrollItem::FindScripts() {
    if (auto* camera = engine::GameObject::FindIncludingInactive(scene::kSceneCamera)) {
        modelMenagerScript = camera->GetComponent<ModelMenager>();
        materialMenagerScript = camera->GetComponent<MaterialMenager>();
        accessoriesMenagerScript = camera->GetComponent<AccessoriesMenager>();
    }
    if (auto* canvas = engine::GameObject::FindIncludingInactive("UiCanvasMainMenu"))
        menuManagerScript = canvas->GetComponent<MenuManager>();
}

// The part is stored before the card is drawn because SetImageAndTextToButton chooses the picture
// category from whichever current pointer is set. A null part clears the pointer and leaves the
// card's look alone. The three setters below work the same way.
void ScrollItem::SetBackShoe(std::shared_ptr<BackShoe> part) {
    currentBackShoe = std::move(part);
    if (currentBackShoe) SetImageAndTextToButton(*currentBackShoe);
}

void ScrollItem::SetFrontShoe(std::shared_ptr<FrontShoe> part) {
    currentFrontShoe = std::move(part);
    if (currentFrontShoe) SetImageAndTextToButton(*currentFrontShoe);
}

void ScrollItem::SetFrontSole(std::shared_ptr<FrontSole> part) {
    currentFrontSole = std::move(part);
    if (currentFrontSole) SetImageAndTextToButton(*currentFrontSole);
}

void ScrollItem::SetBackSole(std::shared_ptr<BackSole> part) {
    currentBackSole = std::move(part);
    if (currentBackSole) SetImageAndTextToButton(*currentBackSole);
}

void ScrollItem::SetAccessories(std::shared_ptr<Accessories> decoration) {
    currentAccessories = std::move(decoration);
    const bool owned = currentAccessories && SaveMenager::IsOwned("acc", currentAccessories->id,
                                                                  currentAccessories->price);
    SetChildActive(*this, "Price", !owned);
    SetChildActive(*this, "PriceIOS", false);
    if (owned || !currentAccessories) return;
    if (engine::GameObject* text = Child(*this, "Price/Text"))
        if (auto* t = text->GetComponent<engine::Text>())
            t->SetText(std::to_string(currentAccessories->price));
}

// While for sale, a tap clears the list's "Buy" marks before showing this one, so one card at a
// time offers a purchase. Once owned, tapping the kind already chosen does nothing.
void ScrollItem::onAccessoriesClick() {
    if (ForSale()) {
        ShowOnSiblings("Buy", false, false);
        SetChildActive(*this, "Buy", true);
        return;
    }
    if (!accessoriesMenagerScript) FindScripts();
    AccessoriesMenager* decorations = accessoriesMenagerScript.get();
    if (!decorations || !currentAccessories) return;
    if (currentAccessories->id == decorations->idOfAccessories) return;
    decorations->idOfAccessories = currentAccessories->id;
    decorations->RefreshSelect();
}

void ScrollItem::SetImageAndTextToButton(const PartOfShoe& part) {
    const Shoe* shoe = GlobalVariables::currentShoe.get();
    const std::string kind = shoe ? shoe->typeOfShoes.value_or("") : "";
    const std::string height = shoe ? shoe->heightOfHeels.value_or("") : "";
    const char* category = currentBackSole    ? "backSoles"
                           : currentFrontSole ? "frontSoles"
                           : currentBackShoe  ? "backShoes"
                                              : "frontShoes";
    const auto texture =
        engine::Resources::LoadTexture(PartPicturePath(category, kind, height, part.id));
    gameObject()->SetName("Button_" + std::to_string(part.id));
    if (SaveMenager::IsOwned("mod", part.id, part.price)) {
        SetChildActive(*this, "Price", false);
    } else if (engine::GameObject* text = Child(*this, "Price/Text")) {
        if (auto* t = text->GetComponent<engine::Text>()) t->SetText(std::to_string(part.price));
    }
    SetChildActive(*this, "PriceIOS", false);
    if (!texture) return;
    // The picture goes on the card's "Image", so the card keeps its own rounded face.
    engine::GameObject* picture = Child(*this, "Image");
    auto* image = picture ? picture->GetComponent<engine::Image>() : nullptr;
    if (!image) image = GetComponent<engine::Image>();
    const float side = static_cast<float>(texture->height());
    if (image) image->sprite = engine::Sprite::Create(texture, {0, 0, side, side}, {0, 0});
}

PartOfShoe* ScrollItem::Part() const {
    if (currentBackShoe) return currentBackShoe.get();
    if (currentBackSole) return currentBackSole.get();
    if (currentFrontShoe) return currentFrontShoe.get();
    if (currentFrontSole) return currentFrontSole.get();
    return nullptr;
}

const PartOfShoe* ScrollItem::DesignPart() const {
    const Shoe* shoe = GlobalVariables::currentShoe.get();
    if (!shoe) return nullptr;
    if (currentBackShoe) return shoe->backShoe.get();
    if (currentBackSole) return shoe->backSole.get();
    if (currentFrontShoe) return shoe->frontShoe.get();
    if (currentFrontSole) return shoe->frontSole.get();
    return nullptr;
}

// Judged from what the card shows, not from the purchase lists, so code that completes a purchase
// must hide "Price" before a tap handler runs again.
bool ScrollItem::ForSale() const {
    return ActiveChild(*this, "Price") || ActiveChild(*this, "PriceIOS");
}

// Walks the parent's children, this button among them, so callers switch all off first and then
// turn their own on. With image set, the child's Image component is switched and its object stays
// active; otherwise the whole object is switched.
void ScrollItem::ShowOnSiblings(const char* child, bool show, bool image) const {
    const engine::Transform* list = transform()->parent();
    if (!list) return;
    for (engine::Transform* sibling : list->children()) {
        if (IsAdvert(*sibling->gameObject())) continue;
        engine::Transform* c = sibling->Find(child);
        if (!c) continue;
        if (!image) {
            c->gameObject()->SetActive(show);
        } else if (auto* img = c->gameObject()->GetComponent<engine::Image>()) {
            img->SetEnabled(show);
        }
    }
}

void ScrollItem::onClick() {
    // An offer changes nothing on the shoe: the ring stays on the part it wears.
    if (ForSale()) {
        ShowOnSiblings("Buy", false, false);
        SetChildActive(*this, "Buy", true);
        return;
    }
    ShowOnSiblings("Selected", false, true);
    if (engine::GameObject* selected = Child(*this, "Selected"))
        if (auto* img = selected->GetComponent<engine::Image>()) img->SetEnabled(true);
    if (!modelMenagerScript) FindScripts();
    ModelMenager* model = modelMenagerScript.get();
    Shoe* shoe = GlobalVariables::currentShoe.get();
    if (!model || !shoe) return;
    const bool pointy = shoe->frontShoe && shoe->frontShoe->pointy;
    if (currentBackShoe && currentBackShoe != shoe->backShoe) {
        model->SetBackShoeOnModel(currentBackShoe);
    } else if (currentBackSole && currentBackSole != shoe->backSole) {
        model->SetBackSoleOnModel(currentBackSole, pointy, false);
    } else if (currentFrontShoe && currentFrontShoe != shoe->frontShoe) {
        if (shoe->typeOfShoes == "boots") model->SetFrontShoeBootOnModel(currentFrontShoe);
        else model->SetFrontShoeOnModel(currentFrontShoe, false);
    } else if (currentFrontSole && currentFrontSole != shoe->frontSole) {
        model->SetFrontSoleOnModel(currentFrontSole, pointy, false);
    } else {
        return;
    }
    // The clean-up's name lists miss some meshes; nothing may stay on a hidden one.
    if (accessoriesMenagerScript) accessoriesMenagerScript->ClearAccessoriesOffModel();
}

namespace {

// Swapping needs two different colours: ids 3 and 5 pass, 3 and 3 do not, nor does a single id or
// a missing list.
bool TwoColours(const MaterialColorCombination& comb) {
    const auto& ids = comb.colorCobinationIds;
    return ids && ids->size() >= 2 && (*ids)[0] != (*ids)[1];
}

}  // namespace

void ScrollItem::SetColor(std::shared_ptr<MaterialColorCombination> combination) {
    currentColorCobination = std::move(combination);
    if (!currentColorCobination) return;
    const MaterialColorCombination& comb = *currentColorCobination;
    const bool owned = SaveMenager::IsOwned("col", comb.id, comb.price);
    SetChildActive(*this, "colors/Group/Switch", owned && TwoColours(comb));
    SetChildActive(*this, "Price", !owned);
    if (!owned)
        if (engine::GameObject* text = Child(*this, "Price/Text"))
            if (auto* t = text->GetComponent<engine::Text>())
                t->SetText(std::to_string(comb.price));
    SetChildActive(*this, "PriceIOS", false);
    std::vector<engine::Color> colors;
    if (comb.colorCobinationIds && GlobalVariables::listOfColors)
        for (int id : *comb.colorCobinationIds)
            for (const auto& c : *GlobalVariables::listOfColors)
                if (c && c->id == id) colors.push_back(c->color);
    if (colors.size() != 2) return;
    const char* swatches[] = {"colors/Group/Rotation/Color_1", "colors/Group/Rotation/Color_2"};
    for (int i = 0; i < 2; ++i)
        if (engine::GameObject* swatch = Child(*this, swatches[i]))
            if (auto* img = swatch->GetComponent<engine::Image>()) img->color = colors[i];
}

void ScrollItem::onColorClick() {
    if (!materialMenagerScript) FindScripts();
    if (!ForSale()) {
        if (materialMenagerScript && currentColorCobination)
            materialMenagerScript->ChangeColor(*currentColorCobination);
        return;
    }
    if (const engine::Transform* list = transform()->parent())
        for (engine::Transform* sibling : list->children()) {
            const std::string& name = sibling->gameObject()->name();
            if (name == "ColorButton" || IsAdvert(*sibling->gameObject())) continue;
            if (engine::Transform* buy = sibling->Find("Buy")) buy->gameObject()->SetActive(false);
        }
    SetChildActive(*this, "Buy", true);
}

// The order of the two colours is kept on the design's record for the current material, so it is
// flipped there first and ChangeColor is called afterwards, with the new order in place.
void ScrollItem::onSwitchColorClick() {
    if (!materialMenagerScript) FindScripts();
    Shoe* shoe = GlobalVariables::currentShoe.get();
    if (!shoe || !currentColorCobination) return;
    const auto record = shoe->ReturnMaterial(shoe->currentMaterialName.value_or(""));
    record->reverseColorsComb = !record->reverseColorsComb;
    // isRotatedColors describes this card's icon, reverseColorsComb the design's material, and the
    // two can differ after a change of material. A flip from false to true turns an unturned icon,
    // but an icon already turned stays put.
    if (record->reverseColorsComb != isRotatedColors) RotateColors();
    if (materialMenagerScript) materialMenagerScript->ChangeColor(*currentColorCobination);
}

// Half turns alternate: with the flag false, RotateColors0-180 plays and the flag becomes true;
// the next call plays RotateColors180-360 and sets it back. The flag flips even when a child or
// its animation is missing.
void ScrollItem::RotateColors() {
    const char* clip = isRotatedColors ? "RotateColors180-360" : "RotateColors0-180";
    for (const char* path : {"colors/Group/Rotation", "colors/Group/Switch/Image"})
        if (engine::GameObject* go = Child(*this, path))
            if (auto* animation = go->GetComponent<engine::Animation>()) {
                animation->Rewind(clip);
                animation->Play(clip);
            }
    isRotatedColors = !isRotatedColors;
}

void ScrollItem::ApplyMaterial() {
    if (!materialMenagerScript) FindScripts();
    if (materialMenagerScript && currentMaterial)
        materialMenagerScript->SetMaterial(*currentMaterial, false);
}

// Each branch keeps one order: have a record, pay through BuyItem, update the card, then run the
// matching tap handler. A refused purchase returns with the marks still showing, and an unknown
// code does nothing.
void ScrollItem::onBuyClick(const std::string& whatToSave) {
    if (whatToSave == "col") {
        if (!materialMenagerScript) FindScripts();
        if (!currentColorCobination) return;
        if (materialMenagerScript) materialMenagerScript->refresh = true;
        const MaterialColorCombination& comb = *currentColorCobination;
        if (!SaveMenager::BuyItem(comb.id, comb.price, whatToSave)) return;
        // Only now: a swap control shown before the purchase would apply the colours free.
        SetChildActive(*this, "colors/Group/Switch", TwoColours(comb));
        SetChildActive(*this, "Buy", false);
        SetChildActive(*this, "Price", false);
        // With "Price" hidden ForSale is false, so this call applies the colours; run any earlier,
        // it would offer the sale again.
        onColorClick();
        return;
    }
    if (whatToSave == "acc") {
        if (!currentAccessories ||
            !SaveMenager::BuyItem(currentAccessories->id, currentAccessories->price, whatToSave))
            return;
        SetChildActive(*this, "Buy", false);
        SetChildActive(*this, "Price", false);
        onAccessoriesClick();
        return;
    }
    if (whatToSave != "mod") return;
    const PartOfShoe* part = nullptr;
    for (const PartOfShoe* p : {static_cast<const PartOfShoe*>(currentBackShoe.get()),
                                static_cast<const PartOfShoe*>(currentBackSole.get()),
                                static_cast<const PartOfShoe*>(currentFrontShoe.get()),
                                static_cast<const PartOfShoe*>(currentFrontSole.get())})
        if (p) part = p;
    if (!part) return;
    if (!SaveMenager::BuyItem(part->id, part->price, whatToSave)) return;
    SetChildActive(*this, "Buy", false);
    SetChildActive(*this, "Price", false);
    onClick();
}

ENGINE_REGISTER_COMPONENT(ScrollItem, engine::Component) {
    type.Field("isRotatedColors", &ScrollItem::isRotatedColors);
    type.Method("onClick", &ScrollItem::onClick);
    type.Method("onColorClick", &ScrollItem::onColorClick);
    type.Method("onSwitchColorClick", &ScrollItem::onSwitchColorClick);
    type.Method("RotateColors", &ScrollItem::RotateColors);
    type.Method("SetMaterial", &ScrollItem::ApplyMaterial);
    type.Method("onAccessoriesClick", &ScrollItem::onAccessoriesClick);
    type.Method("onBuyClick", &ScrollItem::onBuyClick);
    type.Method("onClickLoad", &ScrollItem::onClickLoad);
    type.Method("DeleteSavedItem", &ScrollItem::DeleteSavedItem);
    type.Method("AskToDeleteSavedItem", &ScrollItem::AskToDeleteSavedItem);
    type.Method("ExportSavedItem", &ScrollItem::ExportSavedItem);
}

}  // namespace game
