// Shoe's left/right pair of copies for the showcase of the finished design, and the
// slot material step of the slot shader.
#include <fmt/format.h>

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/materials/SlotLooks.h"
#include "game/model/Shoe.h"
#include "game/shell/MenuManager.h"

namespace game {

namespace {

// Inactive objects count too, so a root that is switched off can still be filled.
engine::GameObject* Find(const char* name) {
    return engine::GameObject::FindIncludingInactive(name);
}

// Switches the renderer only and leaves the object itself active. A null object or one without a
// renderer is passed over, so callers can hand in the result of Find directly.
void SetRendererEnabled(engine::GameObject* go, bool on) {
    if (!go) return;
    if (auto* r = go->GetComponent<engine::Renderer>()) r->SetEnabled(on);
}

// A copy without what makes the original touchable or animated.
engine::GameObject* BareCopy(const engine::GameObject& original, bool dropRotationGuard) {
    engine::GameObject* copy = engine::GameObject::Instantiate(&original);
    for (auto* c : copy->GetComponents<engine::MeshCollider>()) engine::Object::DestroyImmediate(c);
    for (auto* a : copy->GetComponents<engine::Animation>()) engine::Object::DestroyImmediate(a);
    // Part copies pass true and lose this component; decoration copies pass false and keep
    // whatever they have.
    if (dropRotationGuard)
        if (auto* guard = copy->GetComponent("ScrollBarDisableRotOfModel"))
            engine::Object::DestroyImmediate(guard);
    copy->SetName(original.name());
    return copy;
}

void CopyModelsUnder(const char* rootName, const engine::Transform& shoes,
                     const std::set<Shoe::ObjectRef, engine::RefLess>& originals,
                     std::vector<Shoe::ObjectRef>& out) {
    engine::GameObject* root = Find(rootName);
    CHECK(root) return;
    for (const auto& o : originals) {
        if (!o) continue;
        root->transform()->SetLocalPosition(shoes.localPosition());
        engine::GameObject* copy = BareCopy(*o, true);
        copy->transform()->SetPosition(root->transform()->position());
        copy->transform()->SetRotation(root->transform()->rotation());
        copy->transform()->SetParent(root->transform(), true);
        out.push_back(copy);
    }
}

void CopyDecorationsUnder(const char* rootName, float shoesHeight,
                          const std::vector<Shoe::ObjectRef>& holders,
                          std::vector<Shoe::ObjectRef>& out) {
    engine::GameObject* root = Find(rootName);
    CHECK(root) return;
    for (const auto& h : holders) {
        if (!h || h->transform()->children().empty()) continue;
        root->transform()->SetLocalPosition({0, shoesHeight, 0});
        engine::GameObject* copy =
            BareCopy(*h->transform()->children().front()->gameObject(), false);
        copy->SetName(h->name());
        copy->transform()->SetParent(root->transform(), true);
        copy->transform()->SetLocalPosition(h->transform()->localPosition());
        copy->transform()->SetLocalRotation(h->transform()->localRotation());
        copy->transform()->SetLocalScale(h->transform()->localScale());
        out.push_back(copy);
    }
}

// The copy is created under its new parent and then given the original's local placement, so it
// lies relative to that parent as the original lies relative to its own.
void CopyShadow(const engine::GameObject& shadow, const char* name, const char* parentName) {
    engine::GameObject* parent = Find(parentName);
    if (!parent) return;
    engine::GameObject* copy = engine::GameObject::Instantiate(&shadow, parent->transform());
    copy->SetName(name);
    copy->transform()->SetLocalScale(shadow.transform()->localScale());
    copy->transform()->SetLocalPosition(shadow.transform()->localPosition());
    copy->transform()->SetLocalRotation(shadow.transform()->localRotation());
}

}  // namespace

void Shoe::CopyRefsToLeftRight() {
    engine::GameObject* shoes = Find("Shoes");
    CHECK(shoes) return;
    const engine::Transform& s = *shoes->transform();
    if (refToLeftShoeModels.empty()) {
        CopyModelsUnder("ShoeLeft", s, refToOriginalModels, refToLeftShoeModels);
        CopyModelsUnder("ShoeRight", s, refToOriginalModels, refToRightShoeModels);
    }
    if (refToLeftShoeAccess.empty()) {
        std::vector<ObjectRef> holders;
        for (const auto& entry : GlobalVariables::currentShoe->accessories)
            holders.push_back(entry.first);
        CopyDecorationsUnder("AccessLeft", s.position().y, holders, refToLeftShoeAccess);
        CopyDecorationsUnder("AccessRight", s.position().y, holders, refToRightShoeAccess);
    }
    if (scaleZ) return;
    engine::GameObject* shadow = Find("Shadow");
    if (shadow) {
        CopyShadow(*shadow, "ShadowLeft", "ShoesLeftCopy");
        CopyShadow(*shadow, "ShadowRight", "ShoesRightCopy");
        SetRendererEnabled(shadow, false);
        SetRendererEnabled(Find("ShadowRight"), true);
        SetRendererEnabled(Find("ShadowLeft"), true);
    }
    if (engine::GameObject* left = Find("ShoesLeftCopy"))
        left->transform()->SetLocalScale({1, 1, -1});
    scaleZ = true;
}

void Shoe::ShowRefModels(const std::vector<ObjectRef>* listOfModels, bool show) const {
    if (!listOfModels) return;
    for (const auto& o : *listOfModels)
        if (o) SetRendererEnabled(o.get(), show);
}

void Shoe::ShowLeftRightShoe(bool show) const {
    ShowRefModels(&refToLeftShoeModels, show);
    ShowRefModels(&refToRightShoeModels, show);
    ShowRefModels(&refToRightShoeAccess, show);
    ShowRefModels(&refToLeftShoeAccess, show);
}

// Decorations are reached through their holder's first child, the same object that
// CopyDecorationsUnder copies. The pair gets the opposite of `show`; call CopyRefsToLeftRight
// before passing false, or the design is hidden with no copies to take its place.
void Shoe::ShowReferentOfOriginalModels(bool show) const {
    std::vector<ObjectRef> decorations;
    for (const auto& entry : accessories)
        if (entry.first && !entry.first->transform()->children().empty())
            decorations.push_back(entry.first->transform()->children().front()->gameObject());
    ShowRefModels(&decorations, show);
    const std::vector<ObjectRef> originals(refToOriginalModels.begin(), refToOriginalModels.end());
    ShowRefModels(&originals, show);
    ShowLeftRightShoe(!show);
}

// Destroys the objects but leaves their entries in the list, so the caller has to clear it.
void Shoe::DeleteRefModels(const std::vector<ObjectRef>& list) const {
    for (const auto& o : list)
        if (o) engine::Object::Destroy(o.get());
}

void Shoe::DeleteRefToRightLeft() {
    DeleteRefModels(refToLeftShoeModels);
    DeleteRefModels(refToRightShoeModels);
    DeleteRefModels(refToLeftShoeAccess);
    DeleteRefModels(refToRightShoeAccess);
    // CopyRefsToLeftRight copies only into empty lists; entries left here would keep the next pair
    // from being made.
    refToLeftShoeAccess.clear();
    refToRightShoeAccess.clear();
    refToLeftShoeModels.clear();
    refToRightShoeModels.clear();
    // Undoes the mirroring and reopens the shadow step, so the next pair gets new shadows and is
    // mirrored again.
    if (scaleZ) {
        if (engine::GameObject* left = Find("ShoesLeftCopy"))
            left->transform()->SetLocalScale({1, 1, 1});
        scaleZ = false;
    }
    // The shadow copies are in none of the four lists, so they are looked up by the names
    // CopyRefsToLeftRight gave them.
    for (const char* name : {"ShadowRight", "ShadowLeft"})
        if (engine::GameObject* shadow = Find(name)) engine::Object::Destroy(shadow);
}

// A name that is no slot gives texture ids 0 and an empty colour list, and the material is still
// written with them. "Outline" does have a record, so its texture ids and colours are the ones
// SetMaterial copied from "Sole".
void Shoe::SetMaterialWinAndroid(engine::Material& material, const std::string& materialName) {
    const SubstanceMaterial* slot = SlotRecord(materialName);
    const int D = slot ? slot->idOfDiffuseTexture : 0;
    const int N = slot ? slot->idOfNormalTexture : 0;
    const std::vector<engine::Color> colors =
        slot ? SlotLooks::ColorsOfCombination(slot->idOfCombination, slot->reverseColorsComb)
             : std::vector<engine::Color>{};
    engine::Log::Info(fmt::format("idOfDiffuseTexture   {}", D));
    engine::Log::Info(fmt::format("idOfNormalTexture   {}", N));
    // Tiling and gloss through ReturnMaterial: the outline gets none of its own.
    const auto tiles = ReturnMaterial(materialName);
    SlotLooks::ApplySurface(
        material, D, N, {tiles->diffuseTextureTileX, tiles->diffuseTextureTileY}, tiles->shininess);
    // The same list goes to the material and to the swatch buttons, which keeps the two in step.
    // If the canvas or its MenuManager is not found, only the swatches are left out.
    SlotLooks::ApplyColors(material, colors);
    if (auto* canvas = engine::GameObject::Find("UiCanvasMainMenu"))
        if (auto* menu = canvas->GetComponent<MenuManager>())
            menu->SetColorsToButtons(materialName, colors);
}

}  // namespace game
