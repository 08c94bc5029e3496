// MaterialMenager: the colour list of "BuildMode3", built from the template "ColorButton"
// and marked with the current slot's combination, and the screen's swap of the marked
// combination's two colours.
#include <string>

#include "engine/core/Check.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/ScenePaths.h"
#include "game/lists/ScrollItem.h"
#include "game/materials/MaterialMenager.h"
#include "game/model/Shoe.h"

namespace game {

namespace {

constexpr const char* kTemplate = "ColorButton";
constexpr const char* kSwapButton = "UiCanvasMainMenu/BuildMode3/SwapButton";

bool IsAdvert(const std::string& name) { return name.find("NATIVE") != std::string::npos; }

// Combination 4, 4 is one-coloured and 4, 7 is not. A missing or short id list counts as not
// one-coloured.
bool OneColour(const MaterialColorCombination& comb) {
    const auto& ids = comb.colorCobinationIds;
    return ids && ids->size() >= 2 && (*ids)[0] == (*ids)[1];
}

}  // namespace

engine::Transform* MaterialMenager::ColorList() {
    auto* go = engine::GameObject::FindIncludingInactive(scene::kColourList);
    return go ? go->transform() : nullptr;
}

void MaterialMenager::RefreshColorScrollHolder(bool oneColor) {
    engine::Transform* list = ColorList();
    CHECK(list) return;
    // Taken out of the list before they go, so the list holds only the new buttons from now.
    std::vector<engine::Transform*> old;
    for (engine::Transform* child : list->children()) {
        const std::string& name = child->gameObject()->name();
        if (name != kTemplate && name != "Image") old.push_back(child);
    }
    for (engine::Transform* child : old) {
        child->SetParent(nullptr, false);
        engine::Object::Destroy(child->gameObject());
    }
    engine::Transform* templ = list->Find(kTemplate);
    const auto& combos = GlobalVariables::listOfColorCombinations;
    if (!templ || !combos) return;
    for (const auto& comb : *combos) {
        if (!comb || comb->id < 0 || OneColour(*comb) != oneColor) continue;
        engine::GameObject* button = engine::GameObject::Instantiate(templ->gameObject(), list);
        button->transform()->SetPosition(list->position());
        button->transform()->SetRotation(list->rotation());
        button->SetActive(true);
        if (auto* item = button->GetComponent<ScrollItem>()) item->SetColor(comb);
        if (engine::Transform* id = button->transform()->Find("Id"))
            if (auto* text = id->gameObject()->GetComponent<engine::Text>())
                text->SetText(std::to_string(comb->id));
        button->SetName("DiffuseColor_" + std::to_string(comb->id));
        button->transform()->SetLocalScale({1, 1, 1});
    }
}

void MaterialMenager::SelectColorInScrollHolder(const std::string& newMaterialName) {
    const Shoe* shoe = GlobalVariables::currentShoe.get();
    engine::Transform* list = ColorList();
    if (!shoe || !list) return;
    const std::string slot =
        newMaterialName.empty() ? shoe->currentMaterialName.value_or("") : newMaterialName;
    const SubstanceMaterial* record = shoe->SlotRecord(slot);
    ShowSwapButton(false);
    if (!record) return;
    for (engine::Transform* child : list->children()) {
        const std::string& name = child->gameObject()->name();
        if (name == kTemplate || name == "Image" || IsAdvert(name)) continue;
        auto* item = child->gameObject()->GetComponent<ScrollItem>();
        engine::Transform* selected = child->Find("Selected");
        auto* mark = selected ? selected->gameObject()->GetComponent<engine::Image>() : nullptr;
        const bool chosen = item && item->currentColorCobination &&
                            item->currentColorCobination->id == record->idOfCombination;
        if (chosen && !newMaterialName.empty() &&
            record->reverseColorsComb != item->isRotatedColors)
            item->RotateColors();
        if (mark) mark->SetEnabled(chosen);
        // The swap is offered where the card shows its badge: owned, and two colours.
        if (chosen)
            if (engine::Transform* badge = child->Find("colors/Group/Switch"))
                ShowSwapButton(badge->gameObject()->activeSelf());
    }
}

void MaterialMenager::ShowSwapButton(bool show) {
    if (auto* button = engine::GameObject::FindIncludingInactive(kSwapButton))
        button->SetActive(show);
}

void MaterialMenager::SwapChosenColors() {
    engine::Transform* list = ColorList();
    if (!list) return;
    for (engine::Transform* child : list->children()) {
        const std::string& name = child->gameObject()->name();
        if (name == kTemplate || name == "Image" || IsAdvert(name)) continue;
        engine::Transform* selected = child->Find("Selected");
        auto* mark = selected ? selected->gameObject()->GetComponent<engine::Image>() : nullptr;
        engine::Transform* badge = child->Find("colors/Group/Switch");
        if (!mark || !mark->enabled() || !badge || !badge->gameObject()->activeSelf()) continue;
        if (auto* item = child->gameObject()->GetComponent<ScrollItem>())
            item->onSwitchColorClick();
        return;
    }
}

}  // namespace game
