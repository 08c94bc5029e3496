#include "game/model/ModelMenager.h"
#include "game/catalogue/ScenePaths.h"
#include "game/model/DesignHistory.h"

#include <exception>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/Application.h"
#include "engine/platform/AssetPacks.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Resources.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/Parser.h"
#include "game/catalogue/ShoeKinds.h"
#include "game/decorations/AccessoriesMenager.h"
#include "game/materials/SlotLooks.h"
#include "game/model/PartObjectNames.h"
#include "game/model/PartPictures.h"
#include "game/model/RotationOfModel.h"
#include "game/model/Shoe.h"
#include "game/shell/Input.h"
#include "game/store/SaveMenager.h"

namespace game {

namespace {

constexpr const char* kDesignCounterKey = "idForDesignOfShoes";
constexpr int kLowMemoryMegabytes = 650;
// The centre anchor's rest heights above the turntable: a shoe, a boot, a tall boot.
constexpr float kCentreShoe = 0.5f;

// Dereferences without a check, so it may be called only once Awake has made sure that currentShoe
// is set. The reference is to the live design, and changes through it are seen by every other
// holder of currentShoe.
Shoe& Design() { return *GlobalVariables::currentShoe; }

// A missing list and an empty one both give null, so callers test one result for "no default
// available".
template <class T>
std::shared_ptr<T> FirstOf(const List<T>* list) {
    return list && !list->empty() ? list->front() : nullptr;
}

// Uses find rather than the map's operator[], which would add an empty list for an unknown kind
// and make SetTypeOfShoes accept that kind from then on. The returned pointer looks into the map,
// so it must not be kept across a reload of the catalogue.
template <class T>
const List<T>* OfKind(const std::shared_ptr<std::map<std::string, List<T>>>& byKind,
                      const std::string& kind) {
    if (!byKind) return nullptr;
    const auto it = byKind->find(kind);
    return it == byKind->end() ? nullptr : &it->second;
}

}  // namespace

// --- Life cycle --------------------------------------------------------------------------

void ModelMenager::Awake() {
    listOfLoadTextures.clear();
    refresh = false;
    canvasForDisable = nullptr;
    partOfShoe.clear();
    // A broken catalogue stops the load where it is; play goes on with what was read.
    try {
        SaveMenager::SetPlayer();
        Parser::ParseXMLS();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Start-up load stopped: ") + e.what());
    }
    if (!GlobalVariables::currentShoe) GlobalVariables::currentShoe = std::make_shared<Shoe>();
    if (!engine::PlayerPrefs::HasKey(kDesignCounterKey))
        engine::PlayerPrefs::SetInt(kDesignCounterKey, 0);
    translateByYForHeights.clear();
    for (const ModelHeight& h : kModelHeights)
        translateByYForHeights.emplace(std::string(h.key),
                                       engine::Vector3(kModelRootX, h.y, kModelRootZ));
    if (auto* go = engine::GameObject::FindIncludingInactive(scene::kShoes)) shoes_ = go;
}

void ModelMenager::Start() {
    if (engine::SystemInfo::systemMemorySize() < kLowMemoryMegabytes)
        engine::QualitySettings::SetMasterTextureLimit(1);
    engine::Application::SetTargetFrameRate(60);
    Input::multiTouchEnabled = false;
    // Must be found before the default design goes on, since setting the height and seating the
    // parts both use it and silently skip their accessory steps while it is null.
    accessoriesMenagerScript = gameObject()->GetComponent<AccessoriesMenager>();
    PutOnDefaultDesign();
}

// The slots in their default looks until the materials are chosen, and the default pump
// on the stand behind the main menu.
void ModelMenager::PutOnDefaultDesign() {
    if (auto* stand = engine::GameObject::FindIncludingInactive("ShoeStandScene"))
        SlotLooks::DressModel(*stand);
    if (Design().typeOfShoes) return;
    SetTypeOfShoes(std::string(kStartKind));
    SetHeightOfHeels(std::string(kHighHeels));
    ResetSelection();
}

// --- Helpers -----------------------------------------------------------------------------

std::string ModelMenager::Height() const { return Design().heightOfHeels.value_or(""); }

// Null both without the accessories component and without a centre on it. ShowDisableModel hands
// this value back as its "nothing shown" result.
engine::Transform* ModelMenager::CenterTransform() const {
    const auto* a = accessoriesMenagerScript.get();
    return a && a->center ? a->center->transform() : nullptr;
}

engine::GameObject* ModelMenager::Anchor(std::string_view category) const {
    const auto* a = accessoriesMenagerScript.get();
    return a ? a->FocusObjectOf(std::string(category)) : nullptr;
}

// The stand's centre at a height above the turntable, where the camera rests between parts.
void ModelMenager::PlaceCenterAnchor(float height) {
    engine::Transform* c = CenterTransform();
    if (!c) return;
    const auto* holder = engine::GameObject::FindIncludingInactive(scene::kRotationHolder);
    const engine::Vector3 base = holder ? holder->transform()->position() : engine::Vector3(0);
    c->SetPosition(base + engine::Vector3(0, height, 0));
}

// Walks Shoes, height, group, position and then object, one level at a time, and gives up at the
// first level that is missing. Hiding stops at the position node and ignores objectName. A caller
// that needs to know whether an object was really shown must compare the result with the centre
// anchor, as ShowPartObject does.
engine::Transform* ModelMenager::ShowDisableModel(std::string_view groupName,
                                                  std::string_view position,
                                                  std::string_view objectName, bool show) {
    engine::Transform* center = CenterTransform();
    const std::string H = Height();
    engine::Transform* node = nullptr;
    if (shoes_)
        if (engine::Transform* height = shoes_->transform()->Find(H))
            if (engine::Transform* group = height->Find(part_names::GroupNode(groupName, H)))
                node = group->Find(position);
    if (!node) return center;
    Shoe& shoe = Design();
    if (!show) {
        // Goes through all children of the node, not just the one last shown, so no variant can
        // stay visible beside the next one.
        for (engine::Transform* child : node->children()) {
            engine::GameObject* c = child->gameObject();
            if (auto* collider = c->GetComponent<engine::MeshCollider>())
                collider->SetEnabled(false);
            if (auto* r = c->GetComponent<engine::Renderer>()) r->SetEnabled(false);
            shoe.DeleteRefToRightLeft();
            shoe.RemoveModelRef(c);
        }
        return center;
    }
    engine::Transform* object = node->Find(objectName);
    if (!object) {
        // insert reports true only the first time, so each missing name is logged once. The set
        // holds the object name alone: the same name missing under another height or group stays
        // silent.
        if (missingLogged_.insert(std::string(objectName)).second)
            engine::Log::Warning("ModelMenager: the model has no part object " +
                                 std::string(objectName));
        return center;
    }
    engine::GameObject* o = object->gameObject();
    if (auto* collider = o->GetComponent<engine::MeshCollider>()) collider->SetEnabled(true);
    if (auto* r = o->GetComponent<engine::Renderer>()) r->SetEnabled(true);
    if (auto* animation = o->GetComponent<engine::Animation>()) {
        // Rewinding first makes the animation start from its beginning even if an earlier run was
        // cut short.
        animation->Rewind("ShoesPartShow");
        animation->Play("ShoesPartShow");
    }
    shoe.SetModelRef(o);
    return object;
}

// The two material flags are only ever switched on here, and they are kept on the part itself. An
// object without a renderer is still shown but adds nothing to the centre.
void ModelMenager::ShowPartObject(PartOfShoe& part, std::string_view position,
                                  const std::string& name, Centre& centre) {
    engine::Transform* t = ShowDisableModel(part.groupName.value_or(""), position, name, true);
    engine::Transform* anchor = CenterTransform();
    if (!t || t == anchor) return;
    auto* r = t->gameObject()->GetComponent<engine::Renderer>();
    if (!r) return;
    for (const auto& m : r->sharedMaterials()) {
        // Once both flags are known, the remaining materials cannot change anything.
        if (part.hasAccessory && part.hasMetal) break;
        if (!m) continue;
        if (m->name().find("Metal") != std::string::npos) part.hasMetal = true;
        if (m->name().find("Accessory") != std::string::npos) part.hasAccessory = true;
    }
    const engine::Vector3 c = r->bounds().center;
    // An object centred exactly on the centre anchor is left out of the average.
    if (anchor && c == anchor->position()) return;
    centre.sum += c;
    ++centre.count;
}

void ModelMenager::PlaceAnchor(engine::GameObject* anchor, const Centre& centre) const {
    // The count test also guards the division below. Two objects centred at y 0.4 and 0.6 give a
    // sum of 1.0, a mean of 0.5 and an anchor at 0.35.
    if (!anchor || centre.count == 0) return;
    anchor->transform()->SetPosition(centre.sum / static_cast<float>(centre.count) -
                                     engine::Vector3(0, 0.15f, 0));
}

void ModelMenager::HideNode(const PartOfShoe* part, std::string_view position) {
    if (part) ShowDisableModel(part->groupName.value_or(""), position, "", false);
}

// --- Kind and height ---------------------------------------------------------------------

void ModelMenager::SetTypeOfShoes(const std::string& type) {
    if (!OfKind(GlobalVariables::dicFrontShoes, type)) {
        engine::Log::Warning("ModelMenager: no kind of shoe '" + type + "' in the catalogue");
        return;
    }
    Design().typeOfShoes = type;
    // Its parts screen is next but one: its pictures go to the front of the fetches.
    for (const std::string& folder : PartPictureFolders(type))
        engine::AssetPacks::Ahead(folder, true);
}

void ModelMenager::SetHeightOfHeels(const std::string& height) {
    // The kind alone is no step: its parts come with the height (the heel screen's
    // button sets both), and a kind without them is a design the stand never shows.
    DesignHistory::Step();
    if (!IsHeelHeight(height)) {
        engine::Log::Warning("ModelMenager: no heel height '" + height + "'");
        return;
    }
    Shoe& shoe = Design();
    previusHight = shoe.heightOfHeels.value_or("");
    if (accessoriesMenagerScript) accessoriesMenagerScript->ClearAllAccesories();
    DisableRotationOfModel(true);
    ClearModel();
    shoe.heightOfHeels = height;
    TranslateModelByY(height);
    if (auto* button =
            engine::GameObject::FindIncludingInactive("UiCanvasMainMenu/BuildMode2/BackShoe"))
        button->SetActive(shoe.typeOfShoes != "boots");
    if (accessoriesMenagerScript) accessoriesMenagerScript->ResetPostionsOfCeneters();
}

// Hides by the groups of the parts the design holds now, so it must run before those are replaced.
// The front shoe fills two nodes, front and middle, and needs both hidden.
void ModelMenager::ClearModel() {
    Shoe& shoe = Design();
    shoe.hasAccessoryMat = false;
    if (shoe.typeOfShoes == "" || shoe.heightOfHeels == "") return;
    HideNode(shoe.backShoe.get(), kBackNode);
    HideNode(shoe.frontShoe.get(), kFrontNode);
    HideNode(shoe.frontShoe.get(), kMiddleNode);
    HideNode(shoe.backSole.get(), kBackNode);
    HideNode(shoe.frontSole.get(), kFrontNode);
}

void ModelMenager::TranslateModelByY(const std::string& key) {
    const auto it = translateByYForHeights.find(key);
    if (it == translateByYForHeights.end()) {
        engine::Log::Warning("ModelMenager: no model height for '" + key + "'");
        return;
    }
    const engine::Vector3 v = it->second;
    if (shoes_) shoes_->transform()->SetLocalPosition(v);
    if (auto* d = engine::GameObject::FindIncludingInactive(scene::kDecorations))
        d->transform()->SetLocalPosition({0, v.y, 0});
}

void ModelMenager::ResetSelection() {
    ClearModel();
    ResetSelection(nullptr, nullptr, nullptr, nullptr);
}

void ModelMenager::ResetSelection(std::shared_ptr<BackShoe> bShoe, std::shared_ptr<BackSole> bSole,
                                  std::shared_ptr<FrontSole> fSole,
                                  std::shared_ptr<FrontShoe> fShoe) {
    ClearModel();
    Shoe& shoe = Design();
    // Comes after ClearModel, which still needs the old parts to find their nodes. The kind and
    // height read below must survive this call, or no default would match.
    shoe.ResetSelection();
    const std::string kind = shoe.typeOfShoes.value_or("");
    const bool high = Height() == kHighHeels;
    if (!fShoe) fShoe = FirstOf(OfKind(GlobalVariables::dicFrontShoes, kind));
    // High heels take a front sole; every other height takes a platform type.
    if (!fSole)
        fSole = FirstOf(high ? GlobalVariables::listFrontSoles.get()
                             : GlobalVariables::listTypeOfPlatform.get());
    if (!bSole) bSole = FirstOf(GlobalVariables::listBackSoles.get());
    if (!bShoe) bShoe = FirstOf(OfKind(GlobalVariables::dicBackShoes, kind));
    // An empty back shoe stands in when the catalogue has none for the kind. The other three can
    // still be null here.
    if (!bShoe) bShoe = std::make_shared<BackShoe>();
    // The sole and heel take the toe of the upper they are seated under.
    const bool pointy = fShoe && fShoe->pointy;
    // A kind outside these three seats nothing and leaves the model cleared.
    if (kind == "boots") {
        SetFrontShoeBootOnModel(fShoe);
        SetBackSoleOnModel(bSole, pointy, false);
        SetFrontSoleOnModel(fSole, pointy, false);
    } else if (kind == "regular" || kind == "sandals") {
        SetFrontSoleOnModel(fSole, false, true);
        SetFrontShoeOnModel(fShoe, false);
        SetBackShoeOnModel(bShoe);
        SetBackSoleOnModel(bSole, pointy, false);
    }
    if (accessoriesMenagerScript) {
        accessoriesMenagerScript->SetModelFocus(false);
        accessoriesMenagerScript->Zoom(false);
        accessoriesMenagerScript->ClearAccessoriesOffModel();
    }
}

void ModelMenager::SetShadow() {
    auto* shadow = engine::GameObject::FindIncludingInactive(scene::kShadow);
    auto* r = shadow ? shadow->GetComponent<engine::Renderer>() : nullptr;
    if (!r) return;
    r->SetEnabled(true);
    const FrontShoe* front = Design().frontShoe.get();
    const bool pointy = front && front->pointy;
    const bool high = Height() == kHighHeels;
    const std::string name = std::string("Shadows/") + (high ? "ShadowHigh" : "ShadowKitten") +
                             "Sole" + (pointy ? "Pointy" : "");
    if (auto m = r->sharedMaterial())
        m->SetTexture("_MainTex", engine::Resources::LoadTexture(name));
}

void ModelMenager::DisableRotationOfModel(bool disable) {
    auto* holder = engine::GameObject::FindIncludingInactive("RotationHolder");
    if (auto* rotation = holder ? holder->GetComponent<RotationOfModel>() : nullptr)
        rotation->disableRotationOfModel = disable;
}

void ModelMenager::ResetCameraPosition() {
    // An empty category makes the next RefreshScrollHolderForParts rebuild its list, even for the
    // category shown before.
    partOfShoe.clear();
    PlaceCenterAnchor(kCentreShoe);
}

void ModelMenager::AddMoney(int count) { SaveMenager::AddMoney(count); }

void ModelMenager::RemovePurchedItems() { SaveMenager::DeletePurchedItems(); }

ENGINE_REGISTER_COMPONENT(ModelMenager, engine::Component) {
    type.Field("partOfShoe", &ModelMenager::partOfShoe);
    type.Field("previusHight", &ModelMenager::previusHight);
    type.Field("canvasForDisable", &ModelMenager::canvasForDisable);
    type.Field("refresh", &ModelMenager::refresh);
    type.Method("SetTypeOfShoes", &ModelMenager::SetTypeOfShoes);
    type.Method("SetHeightOfHeels", &ModelMenager::SetHeightOfHeels);
    type.Method("ResetSelection",
                static_cast<void (ModelMenager::*)()>(&ModelMenager::ResetSelection));
    type.Method("ClearModel", &ModelMenager::ClearModel);
    type.Method("TranslateModelByY", &ModelMenager::TranslateModelByY);
    type.Method("SetShadow", &ModelMenager::SetShadow);
    type.Method("DisableRotationOfModel", &ModelMenager::DisableRotationOfModel);
    type.Method("ResetCameraPosition", &ModelMenager::ResetCameraPosition);
    type.Method("AddMoney", &ModelMenager::AddMoney);
    type.Method("RemovePurchedItems", &ModelMenager::RemovePurchedItems);
    type.Method("RefreshScrollHolderForParts", &ModelMenager::RefreshScrollHolderForParts);
    type.Method("RefreshScrollHolder", &ModelMenager::RefreshScrollHolder);
    type.Method("RefreshSelectionOfModel", &ModelMenager::RefreshSelectionOfModel);
    type.Method("SetRefresh", &ModelMenager::SetRefresh);
    type.Method("SaveCurrentDesign", &ModelMenager::SaveCurrentDesign);
    type.Method("GetCurrentScreen", &ModelMenager::GetCurrentScreen);
    type.Method("RefreshLoad", &ModelMenager::RefreshLoad);
    type.Method("ExportCurrentDesign", &ModelMenager::ExportCurrentDesign);
    type.Method("ShowExportPlace", &ModelMenager::ShowExportPlace);
}

}  // namespace game
