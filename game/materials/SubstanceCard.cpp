#include "game/materials/SubstanceCard.h"

#include <string>

#include "engine/core/Registry.h"
#include "engine/core/TextValues.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/ScenePaths.h"
#include "game/materials/MaterialMenager.h"
#include "game/materials/SubstanceCardsManager.h"
#include "game/materials/SubstanceItem.h"

namespace game {

namespace {

// Null for a name that is no group, such as the empty one used when there is no MaterialMenager.
// The list behind the pointer can be null as well, so the caller checks both.
const ListPtr<SubstanceMaterial>* GroupList(const std::string& group) {
    if (group == "Sole") return &GlobalVariables::listOfMaterialsForSole;
    if (group == "Metal") return &GlobalVariables::listOfMaterialsForMetal;
    if (group == "OtherParts") return &GlobalVariables::listOfMaterialsForOtherParts;
    return nullptr;
}

// Accepts null, so the caller can pass the result of Find unchecked. An object without a renderer
// is left as it is.
void EnableRenderer(engine::Transform* t, bool on) {
    if (!t) return;
    if (auto* r = t->gameObject()->GetComponent<engine::Renderer>()) r->SetEnabled(on);
}

}  // namespace

void SubstanceCard::Awake() {
    if (engine::Transform* parent = transform()->parent())
        substanceCardsManagerSript = parent->gameObject()->GetComponent<SubstanceCardsManager>();
    if (engine::Transform* thumb = transform()->Find("ThumbTexture"))
        loadItem = thumb->gameObject()->GetComponent<SubstanceItem>();
}

void SubstanceCard::Start() {
    if (auto* camera = engine::GameObject::FindIncludingInactive(scene::kSceneCamera))
        materialMenagerScript = camera->GetComponent<MaterialMenager>();
}

void SubstanceCard::SetMyCurrentCardNum(int n) {
    myCurrentCardNum = n;
    if (!materialMenagerScript) Start();
    const std::string group = materialMenagerScript ? materialMenagerScript->groupName : "";
    const ListPtr<SubstanceMaterial>* list = GroupList(group);
    const int count = list && *list ? static_cast<int>((*list)->size()) : 0;
    engine::Transform* thumb = transform()->Find("ThumbTexture");
    const bool shown = count > 0 && n >= 0 && n < count;
    // No group open (the panel closed while the ring rolled) or an empty one: nothing to
    // show, and no number to take modulo.
    if (count > 0) {
        SubstanceCardsManager* ring = substanceCardsManagerSript.get();
        int index = 0;
        if (n < 0) {
            if (ring) ring->startStop = true;
            index = count - (std::abs(n) % count);
        } else if (n > 0) {
            if (ring && n >= count) ring->endStop = true;
            index = n % count;
        }
        if (n == 0 || std::abs(n) % count == 0) index = 0;
        const auto& entry = (**list)[static_cast<std::size_t>(index)];
        if (loadItem && entry) loadItem->SetSaveItem(entry->id);
    }
    if (!thumb) return;
    EnableRenderer(thumb, shown);
    if (auto* collider = thumb->gameObject()->GetComponent<engine::Collider>())
        collider->SetEnabled(shown);
    engine::Transform* price = thumb->Find("Price");
    EnableRenderer(price, shown);
    if (price && price->childCount() > 0) EnableRenderer(price->GetChild(0), shown);
    EnableRenderer(thumb->Find("PriceIOS"), shown);
    if (engine::Transform* amount = price ? price->Find("amount") : nullptr)
        EnableRenderer(amount, shown);
    if (!shown && thumb->childCount() > 0) EnableRenderer(thumb->GetChild(0), false);
    // A place past the end of the list shows nothing, not an empty white card.
    EnableRenderer(thumb->Find("Frame"), shown);
}

void SubstanceCard::SetStartNum(float /*wait*/) {
    // The card's number from its object name, "Card_3"; 0 for a name without one.
    const std::string& name = gameObject()->name();
    const std::size_t underscore = name.find('_');
    int number = 0;
    if (underscore != std::string::npos && !engine::ReadInt(name.substr(underscore + 1), number))
        number = 0;
    SetMyCurrentCardNum(number);
}

// Makes the same lookups as Awake. The ring calls it before numbering the cards, because
// SetMyCurrentCardNum uses both references.
void SubstanceCard::SetSubstance() {
    if (engine::Transform* parent = transform()->parent())
        substanceCardsManagerSript = parent->gameObject()->GetComponent<SubstanceCardsManager>();
    if (engine::Transform* thumb = transform()->Find("ThumbTexture"))
        loadItem = thumb->gameObject()->GetComponent<SubstanceItem>();
}

void SubstanceCard::RefreshSelection() {
    if (loadItem) loadItem->RefreshSelection();
}

ENGINE_REGISTER_COMPONENT(SubstanceCard, engine::Component) {
    type.Field("myCurrentCardNum", &SubstanceCard::myCurrentCardNum);
    // Setting this property runs the setter and updates the card, whereas the field above holds
    // just the bare number.
    type.Property("MyCurrentCardNum", &SubstanceCard::MyCurrentCardNum,
                  &SubstanceCard::SetMyCurrentCardNum);
    type.Method("SetStartNum", &SubstanceCard::SetStartNum);
    type.Method("RefreshSelection", &SubstanceCard::RefreshSelection);
}

}  // namespace game
