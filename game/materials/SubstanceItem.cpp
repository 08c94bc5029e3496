#include "game/materials/SubstanceItem.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/platform/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/TextMesh.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/ScenePaths.h"
#include "game/materials/MaterialMenager.h"
#include "game/materials/SubstanceCardsManager.h"
#include "game/model/Shoe.h"
#include "game/shell/AnimationExtensions.h"
#include "game/shell/AudioMenager.h"
#include "game/store/SaveMenager.h"

namespace game {

namespace {

// A missing child gives null, which SetActive and PlayClip below accept, so a card without one of
// its optional children simply skips that step.
engine::GameObject* Child(const engine::Component& c, std::string_view path) {
    engine::Transform* t = c.transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

void PlayClip(engine::GameObject* go, const char* clip) {
    if (auto* animation = go ? go->GetComponent<engine::Animation>() : nullptr)
        AnimationExtensions::PlayFromStart(*animation, clip);
}

}  // namespace

void SubstanceItem::Awake() { FindComponents(); }

void SubstanceItem::FindComponents() {
    if (auto* camera = engine::GameObject::FindIncludingInactive(scene::kSceneCamera)) {
        materialMenagerScript = camera->GetComponent<MaterialMenager>();
        audioMenagerScript = camera->GetComponent<AudioMenager>();
    }
    if (auto* holder = engine::GameObject::FindIncludingInactive("SCROLLSUBSTANCE/ScrollHolder"))
        substanceCardsManagerScript = holder->GetComponent<SubstanceCardsManager>();
}

// Compares ids, not objects: the record held by the shoe and the one from the catalogue need not
// be the same instance.
bool SubstanceItem::IsWorn(const SubstanceMaterial& material) {
    const Shoe* shoe = GlobalVariables::currentShoe.get();
    return shoe && material.id == shoe->ReturnMaterial(shoe->currentMaterialName.value_or(""))->id;
}

void SubstanceItem::SetSaveItem(int index) {
    FindComponents();
    currentSubstanceMaterial.reset();
    if (const auto& all = GlobalVariables::listOfAllMaterials)
        for (const auto& m : *all)
            if (m && m->id == index) currentSubstanceMaterial = m;
    SetMaterial(index);
    if (!currentSubstanceMaterial) return;
    engine::GameObject* price = Child(*this, "Price");
    if (SaveMenager::IsOwned("mat", currentSubstanceMaterial->id,
                             currentSubstanceMaterial->price)) {
        SetActive(price, false);
        SetActive(Child(*this, "PriceIOS"), false);
    } else {
        SetActive(price, true);
        SetActive(Child(*this, "PriceIOS"), false);
        if (engine::GameObject* amount = Child(*this, "Price/amount"))
            if (auto* text = amount->GetComponent<engine::TextMesh>())
                text->SetText(std::to_string(currentSubstanceMaterial->price));
    }
    SetActive(Child(*this, "BuyBackground"), false);
    ShowMark(IsWorn(*currentSubstanceMaterial));
}

// Changes only the picture. If the dictionary, the renderer or the id is missing, it returns early
// and the old thumbnail stays.
void SubstanceItem::SetMaterial(int index) {
    const auto& materials = GlobalVariables::dicOfAllMaterials;
    auto* renderer = GetComponent<engine::Renderer>();
    if (!materials || !renderer) return;
    const auto it = materials->find(index);
    if (it == materials->end() || !it->second) return;
    const SubstanceMaterial& m = *it->second;
    // The card's own material: each card shows another material.
    const auto thumb = renderer->sharedMaterial();
    if (!thumb) return;
    // A one-colour material has no diffuse picture; the null clears the texture left by the
    // material this card showed before.
    thumb->SetTexture("_MainTex", m.oneColor ? nullptr
                                             : engine::Resources::LoadTexture(
                                                   "Textures/thumb_diffuse_" +
                                                   std::to_string(m.idOfDiffuseTexture)));
    engine::Log::Info("Textures/thumb_normal_" + std::to_string(index));
    thumb->SetTexture("_BumpMap",
                      engine::Resources::LoadTexture("Textures/thumb_normal_" +
                                                     std::to_string(m.idOfNormalTexture)));
    thumb->SetFloat("_Shininess", m.shininess);
    // Both textures get the same tiling so that the relief stays aligned with the pattern.
    const engine::Vector2 tiling(m.diffuseTextureTileX, m.diffuseTextureTileY);
    thumb->SetTextureScale("_MainTex", tiling);
    thumb->SetTextureScale("_BumpMap", tiling);
}

// The mark is found by position: it must stay the first child. Only its renderer is switched, so
// the object itself stays active.
void SubstanceItem::ShowMark(bool show) {
    if (transform()->childCount() == 0) return;
    if (auto* r = transform()->GetChild(0)->gameObject()->GetComponent<engine::Renderer>())
        r->SetEnabled(show);
}

// Called on every card after a tap, since the new choice takes the mark away from another card. A
// card without a record hides its mark.
void SubstanceItem::RefreshSelection() {
    ShowMark(currentSubstanceMaterial && IsWorn(*currentSubstanceMaterial));
}

void SubstanceItem::ClikOnMe() {
    if (audioMenagerScript) audioMenagerScript->PlayAudioClip("Button");
    engine::Transform* card = transform()->parent();
    engine::Transform* ring = card ? card->parent() : nullptr;
    engine::Log::Info(gameObject()->name() + " " + (card ? card->gameObject()->name() : ""));
    if (ring)
        for (engine::Transform* other : ring->children()) {
            if (other == card || other->gameObject()->name() == "COLLIDER") continue;
            engine::GameObject* buy = nullptr;
            if (engine::Transform* t = other->Find("ThumbTexture/BuyBackground"))
                buy = t->gameObject();
            if (buy && buy->activeSelf()) PlayClip(buy, "BuyClosed");
        }
    if (!currentSubstanceMaterial) return;
    engine::GameObject* buy = Child(*this, "BuyBackground");
    if (SaveMenager::IsOwned("mat", currentSubstanceMaterial->id,
                             currentSubstanceMaterial->price)) {
        if (materialMenagerScript)
            materialMenagerScript->SetMaterial(*currentSubstanceMaterial, false);
    } else if (buy && !buy->activeSelf()) {
        buy->SetActive(true);
        PlayClip(buy, "BuyOpen");
    } else if (SaveMenager::BuyItem(currentSubstanceMaterial->id, currentSubstanceMaterial->price,
                                    "mat")) {
        PlayClip(buy, "BuyClosed");
        SetActive(Child(*this, "Price"), false);
        ClikOnMe();
        return;
    }
    if (ring)
        for (engine::Transform* other : ring->children()) {
            if (other->gameObject()->name() == "COLLIDER") continue;
            engine::Transform* thumb = other->Find("ThumbTexture");
            auto* item = thumb ? thumb->gameObject()->GetComponent<SubstanceItem>() : nullptr;
            if (item) item->RefreshSelection();
        }
}

ENGINE_REGISTER_COMPONENT(SubstanceItem, engine::Component) {
    type.Method("SetSaveItem", &SubstanceItem::SetSaveItem);
    type.Method("SetMaterial", &SubstanceItem::SetMaterial);
    type.Method("RefreshSelection", &SubstanceItem::RefreshSelection);
    type.Method("ClikOnMe", &SubstanceItem::ClikOnMe);
}

}  // namespace game
