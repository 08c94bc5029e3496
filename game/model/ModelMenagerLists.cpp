// The parts lists of "BuildMode2": one card per part of the category in catalogue order,
// the ring on the part the design wears, and each category button's picture of its part.
#include "engine/core/Check.h"
#include "engine/core/Transform.h"
#include "engine/platform/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/ScenePaths.h"
#include "game/decorations/AccessoriesMenager.h"
#include "game/lists/ScrollItem.h"
#include "game/model/ModelMenager.h"
#include "game/model/PartPictures.h"
#include "game/model/Shoe.h"
#include "game/shell/MenuManager.h"

namespace game {

namespace {

// The card that the others are copied from. It has to survive each rebuild, and the ring pass
// skips it.
constexpr const char* kTemplate = "ButtonEmpty";

// Maps the plural category to its button's node name. Other categories give null, which makes
// RefreshThumbnails leave the buttons alone.
const char* CategoryButton(const std::string& category) {
    if (category == "frontShoes") return "FrontShoe";
    if (category == "frontSoles") return "FrontSole";
    if (category == "backShoes") return "BackShoe";
    if (category == "backSoles") return "BackSole";
    return nullptr;
}

// The casts give null when the part is not of the category's type, and the setter then receives
// that null. An unlisted category sets nothing on the card.
void GiveButtonItsPart(ScrollItem& item, const std::string& category,
                       const std::shared_ptr<PartOfShoe>& part) {
    if (category == "backShoes") item.SetBackShoe(std::dynamic_pointer_cast<BackShoe>(part));
    else if (category == "backSoles") item.SetBackSole(std::dynamic_pointer_cast<BackSole>(part));
    else if (category == "frontShoes")
        item.SetFrontShoe(std::dynamic_pointer_cast<FrontShoe>(part));
    else if (category == "frontSoles")
        item.SetFrontSole(std::dynamic_pointer_cast<FrontSole>(part));
}

}  // namespace

engine::Transform* ModelMenager::PartsList() {
    auto* go = engine::GameObject::FindIncludingInactive(scene::kPartsList);
    return go ? go->transform() : nullptr;
}

void ModelMenager::RefreshScrollHolderForParts(const std::string& category) {
    // The list is rebuilt when none is shown, when a refresh was requested or when the category
    // changes; asking again for the same one keeps the cards. partOfShoe is set before the rebuild
    // because RefreshScrollHolder takes its category from there.
    if (partOfShoe.empty() || refresh || partOfShoe != category) {
        partOfShoe = category;
        RefreshScrollHolder();
        refresh = false;
    }
    if (auto* canvas = engine::GameObject::FindIncludingInactive("UiCanvasMainMenu"))
        if (auto* menu = canvas->GetComponent<MenuManager>()) menu->sameButton = false;
    partOfShoe = category;
    if (AccessoriesMenager* a = accessoriesMenagerScript.get()) {
        // Model focus is dropped only while not zoomed in; the new category's focus is set in
        // either case.
        if (!a->zoomIN) a->SetModelFocus(false);
        a->SetFocus(partOfShoe);
    }
}

void ModelMenager::RefreshScrollHolder() {
    engine::Transform* list = PartsList();
    CHECK(list) return;
    engine::Transform* templ = nullptr;
    for (engine::Transform* child : list->children()) {
        if (child->gameObject()->name() == kTemplate) templ = child;
        else engine::Object::Destroy(child->gameObject());
    }
    const Shoe& shoe = *GlobalVariables::currentShoe;
    if (templ)
        for (const auto& part : PartsOfList(partOfShoe, shoe.typeOfShoes.value_or(""),
                                            shoe.heightOfHeels.value_or(""))) {
            engine::GameObject* button = engine::GameObject::Instantiate(templ->gameObject(), list);
            button->SetActive(true);
            if (auto* item = button->GetComponent<ScrollItem>())
                GiveButtonItsPart(*item, partOfShoe, part);
            button->transform()->SetLocalScale({1, 1, 1});
        }
    RefreshSelectionOfModel();
}

void ModelMenager::RefreshSelectionOfModel() {
    engine::Transform* list = PartsList();
    CHECK(list) return;
    for (engine::Transform* child : list->children()) {
        engine::GameObject* go = child->gameObject();
        if (go->destroyRequested() || go->name() == kTemplate ||
            go->name().find("NATIVE") != std::string::npos)
            continue;
        const auto* item = go->GetComponent<ScrollItem>();
        engine::Transform* selected = child->Find("Selected");
        auto* ring = selected ? selected->gameObject()->GetComponent<engine::Image>() : nullptr;
        if (!item || !ring) continue;
        const PartOfShoe* mine = item->Part();
        const PartOfShoe* worn = item->DesignPart();
        ring->SetEnabled(mine && worn && mine->id == worn->id);
    }
}

void ModelMenager::RefreshThumbnails(const PartOfShoe* part, const std::string& category) {
    if (!part) return;
    const Shoe& shoe = *GlobalVariables::currentShoe;
    const auto texture = engine::Resources::LoadTexture(PartPicturePath(
        category, shoe.typeOfShoes.value_or(""), shoe.heightOfHeels.value_or(""), part->id));
    if (!texture) return;
    const char* button = CategoryButton(category);
    if (!button) return;
    auto* go = engine::GameObject::FindIncludingInactive(
        std::string("UiCanvasMainMenu/BuildMode2/") + button + "/Circle/Mask/Image");
    auto* image = go ? go->GetComponent<engine::Image>() : nullptr;
    if (!image) return;  // the studio and the picture tools have the stand without the menus
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    image->sprite = engine::Sprite::Create(texture, {0, 0, w, h}, {0, 0});
}

}  // namespace game
