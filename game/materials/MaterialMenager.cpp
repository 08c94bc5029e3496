#include "game/materials/MaterialMenager.h"
#include "game/catalogue/ScenePaths.h"
#include "game/model/DesignHistory.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/decorations/AccessoriesMenager.h"
#include "game/materials/SlotLooks.h"
#include "game/materials/SubstanceCardsManager.h"
#include "game/model/Shoe.h"

namespace game {

namespace {

constexpr float kTurnDegreesPerSecond = 300;
// Must be wide enough for the frame step: at 60 frames a second a step is 300 / 60 = 5 degrees, so
// the turn stops close to its target instead of hunting for an exact zero.
constexpr float kTurnDoneWithin = 4;  // degrees
constexpr float kFlashBrightness = 10;

// The built-in colour of each slot, 0-255: never listed, never saved (negative ids).
struct BuiltIn {
    const char* slot;
    int id;
    int r, g, b;
};
// The order matters: AddBuiltInColors pairs these rows by index with its array of reset colour
// fields, so a row moved here must move there too.
constexpr BuiltIn kBuiltIns[] = {
    {"Accessory", -1, 2, 154, 216}, {"Heel", -2, 0, 113, 150},    {"Inside", -3, 0, 113, 150},
    {"InSole", -4, 80, 152, 202},   {"Metal", -5, 169, 169, 169}, {"Outline", -6, 2, 154, 216},
    {"Outside", -7, 96, 236, 255},  {"Sole", -8, 0, 133, 233},
};
// Inside colour, sole colour.
constexpr int kBuiltInPair = -9;

// Dividing by a float keeps the fraction: 96 becomes about 0.376, where integer division would
// give 0. Alpha is fixed at 1.
engine::Color ColorOf(const BuiltIn& b) { return {b.r / 255.0f, b.g / 255.0f, b.b / 255.0f, 1}; }

// Holds two ids even for a single colour, because readers of a combination check for at least two
// entries before they use it.
std::shared_ptr<MaterialColorCombination> Combination(int id, int first, int second) {
    auto comb = std::make_shared<MaterialColorCombination>(
        id, std::make_shared<std::vector<int>>(std::vector<int>{first, second}));
    comb->price = 0;
    return comb;
}

// The slot records have never been written: the design has no looks yet.
bool Unset(const SubstanceMaterial& m) {
    // One non-zero id is enough to count as chosen. A sole that was reset carries combination -8,
    // for example, and is therefore not overwritten by the defaults.
    return m.id == 0 && m.idOfDiffuseTexture == 0 && m.idOfNormalTexture == 0 &&
           m.idOfCombination == 0;
}

}  // namespace

// --- Life cycle ----------------------------------------------------------------------------

void MaterialMenager::Start() {
    bumpedSpecular = false;
    firstBake = true;
    materialAnimated = true;
    durationFadeIn = 5;
    timer = 0;
    accessoriesMenagerScript = gameObject()->GetComponent<AccessoriesMenager>();
    if (auto* holder = engine::GameObject::FindIncludingInactive("SCROLLSUBSTANCE/ScrollHolder"))
        substanceCardMenagerScript = holder->GetComponent<SubstanceCardsManager>();
    refresh = true;
    if (!rotationHolder)
        rotationHolder = engine::GameObject::FindIncludingInactive(scene::kRotationHolder);
    AddBuiltInColors();
    BindSharedMaterials();
    PutOnDefaultLooks();
}

void MaterialMenager::AddBuiltInColors() {
    engine::Color* fields[] = {&resetAccessoryColor, &resetHeelClor,   &resetInsideColor,
                               &resetInSoleColor,    &resetMetalColor, &resetOutlineColor,
                               &resetOutsideColor,   &resetSoleColor};
    // Both arrays run Accessory, Heel, Inside, InSole, Metal, Outline, Outside, Sole, so index i
    // means the same slot in each.
    for (std::size_t i = 0; i < std::size(kBuiltIns); ++i) *fields[i] = ColorOf(kBuiltIns[i]);
    auto& colors = GlobalVariables::listOfColors;
    auto& palette = GlobalVariables::dicOfColors;
    auto& combos = GlobalVariables::dicOfColorCombinations;
    auto& comboList = GlobalVariables::listOfColorCombinations;
    // Containers are created only when absent, so entries loaded earlier stay and the built-in
    // ones are added to them.
    if (!colors) colors = std::make_shared<List<MaterialColor>>();
    if (!palette) palette = std::make_shared<std::map<int, std::shared_ptr<MaterialColor>>>();
    if (!combos)
        combos = std::make_shared<std::map<int, std::shared_ptr<MaterialColorCombination>>>();
    if (!comboList) comboList = std::make_shared<List<MaterialColorCombination>>();
    for (const BuiltIn& b : kBuiltIns)
        colors->push_back(std::make_shared<MaterialColor>(b.id, ColorOf(b)));
    // The map gets objects of its own, not those in the list. A colour edited through listOfColors
    // therefore does not change in dicOfColors.
    for (const BuiltIn& b : kBuiltIns)
        (*palette)[b.id] = std::make_shared<MaterialColor>(b.id, ColorOf(b));
    // Each built-in colour is paired with itself under its own id, so -8 means colours -8 and -8.
    // That lets a slot record name a built-in colour through idOfCombination like any other
    // combination.
    for (const BuiltIn& b : kBuiltIns) (*combos)[b.id] = Combination(b.id, b.id, b.id);
    (*combos)[kBuiltInPair] = Combination(kBuiltInPair, -3, -8);
    for (const BuiltIn& b : kBuiltIns) comboList->push_back(Combination(b.id, b.id, b.id));
    comboList->push_back(Combination(kBuiltInPair, -3, -8));
}

// One material per slot for the whole model: the first the model carries for that slot,
// or a new one; then every renderer of the parts and decorations draws with it.
void MaterialMenager::BindSharedMaterials() {
    engine::GameObject* stand = engine::GameObject::FindIncludingInactive("ShoeStandScene");
    // Filled by index from SlotLooks::Slots(), so both must list the slots in the same order;
    // otherwise a slot would draw with another slot's material.
    std::shared_ptr<engine::Material>* fields[] = {&accessoryWinMat, &heelWinMat,  &insideWinMat,
                                                   &inSoleWinMat,    &metalWinMat, &outlineWinMat,
                                                   &outsideWinMat,   &soleWinMat};
    const auto& slots = SlotLooks::Slots();
    // Without a stand the map is empty and each slot still gets a material, so ReturnMaterialWin
    // works even when there is no model to bind.
    auto onStand = stand ? SlotLooks::MaterialsBySlot(*stand)
                         : std::map<std::string, std::vector<std::shared_ptr<engine::Material>>>{};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        auto& field = *fields[i];
        // A material already assigned wins over the model's own. Indexing the map with a slot it
        // lacks adds an empty vector, which is why emptiness is tested before front() is read.
        if (!field && !onStand[slots[i]].empty()) field = onStand[slots[i]].front();
        if (!field) field = std::make_shared<engine::Material>(slots[i]);
        SlotLooks::Prepare(*field, slots[i]);
    }
    if (!stand) return;
    // Binding comes after the loop because it resolves names through ReturnMaterialWin, and a
    // field that is still null would be left out of the renderer's list.
    if (engine::Transform* shoes = stand->transform()->Find("RotationHolder/Shoes"))
        SetMaterialRec(shoes->gameObject());
    if (engine::Transform* decorations = stand->transform()->Find("RotationHolder/Decorations"))
        SetMaterialRecToDecorations(decorations->gameObject());
}

// The design's first looks, when nothing has been chosen yet (the same defaults the model
// tools show), written into the slot records so the model and the records agree.
void MaterialMenager::PutOnDefaultLooks() {
    Shoe* shoe = GlobalVariables::currentShoe.get();
    if (!shoe) return;
    for (const std::string& slot : SlotLooks::Slots()) {
        if (slot == "Outline") continue;  // it follows the sole
        SubstanceMaterial* record = shoe->SlotRecord(slot);
        // Judged slot by slot: in a partly finished design only the untouched slots receive
        // defaults.
        if (!record || !Unset(*record)) continue;
        SubstanceMaterial look;
        // Catalogue values go in first, then the slot name and combination are set over them. In
        // the other order SetValues could replace both.
        if (const auto material = SlotLooks::DefaultMaterial(slot)) look.SetValues(*material);
        look.materialName = slot;
        look.idOfCombination = SlotLooks::DefaultCombination(slot);
        look.reverseColorsComb = false;
        shoe->SetMaterial(look);
    }
    // The empty name refreshes all the slots, so records that were already set reach the shared
    // materials too, and so does the outline, which the loop passes over.
    UpdateMaterialsWinAndroid("");
}

void MaterialMenager::LateUpdate() {
    // While the panel is not fully opaque nothing advances, and angle and timer keep their values,
    // so the turn waits for the panel and then starts or resumes.
    if (materialAnimated || !scrollHolder || scrollHolder->alpha != 1.0f) return;
    if (angle > kTurnDoneWithin || angle < -kTurnDoneWithin) {
        Turn(engine::Time::deltaTime() * kTurnDegreesPerSecond);
        // Returning here keeps turn and flash apart: the first flash frame comes only after the
        // turn is within tolerance.
        return;
    }
    if (timer == 0 && materialForAnimationWin)
        materialForAnimationWin->SetFloat("_brighten_up", kFlashBrightness);
    // With a duration of 5 the slot is lit on the frames where timer is 0 to 5 and is dimmed when
    // it reaches 6.
    if (timer > durationFadeIn) {
        timer = 0;
        if (materialForAnimationWin) materialForAnimationWin->SetFloat("_brighten_up", 0);
        materialAnimated = true;
    }
    // Also runs on the closing frame, so timer rests at 1 rather than 0; the next choice has to
    // set it back to 0.
    timer += 1;
}

// Uses up the signed remainder in angle, positive one way and negative the other. Without a
// turntable the remainder still counts down, so a choice can finish and the next one is accepted.
void MaterialMenager::Turn(float step) {
    engine::Transform* t = rotationHolder ? rotationHolder->transform() : nullptr;
    if (angle > 0) {
        if (t) t->Rotate({0, step, 0});
        // Clamping at zero keeps a step larger than the remainder from flipping the sign and
        // sending the turntable back.
        angle = std::max(0.0f, angle - step);
    } else {
        if (t) t->Rotate({0, -step, 0});
        angle = std::min(0.0f, angle + step);
    }
}

// --- Slot materials ----------------------------------------------------------------------------

std::shared_ptr<engine::Material> MaterialMenager::ReturnMaterialWin(
    const std::string& typeOfMaterial) const {
    if (typeOfMaterial == "Accessory") return accessoryWinMat;
    if (typeOfMaterial == "Heel") return heelWinMat;
    if (typeOfMaterial == "Inside") return insideWinMat;
    if (typeOfMaterial == "InSole") return inSoleWinMat;
    if (typeOfMaterial == "Metal") return metalWinMat;
    if (typeOfMaterial == "Outline") return outlineWinMat;
    if (typeOfMaterial == "Outside") return outsideWinMat;
    if (typeOfMaterial == "Sole") return soleWinMat;
    return nullptr;
}

void MaterialMenager::UpdateMaterialsWinAndroid(const std::string& currentMat) {
    Shoe* shoe = GlobalVariables::currentShoe.get();
    if (!shoe) return;
    for (const std::string& slot : SlotLooks::Slots()) {
        // A name that is no slot matches nothing, so the call leaves the materials as they are.
        if (!currentMat.empty() && slot != currentMat) continue;
        if (const auto material = ReturnMaterialWin(slot))
            shoe->SetMaterialWinAndroid(*material, slot);
    }
}

// Several slots share a group: going from Heel to Outside stays in "OtherParts", so
// RefreshMaterialScrollHolder leaves the open cards alone.
std::string MaterialMenager::GroupOfSlot(const std::string& slot) {
    if (slot == "Metal") return "Metal";
    if (slot == "Sole") return "Sole";
    return "OtherParts";
}

// --- The player's choices ------------------------------------------------------------------------

void MaterialMenager::SetProcedularMaterial(const std::string& materialName) {
    firstBake = true;
    if (!materialAnimated) return;  // a turn or flash still runs: the tap is dropped
    Shoe* shoe = GlobalVariables::currentShoe.get();
    if (!shoe) return;
    // May be null for a name that is no slot; LateUpdate then runs the same timing without
    // lighting anything.
    materialForAnimationWin = ReturnMaterialWin(materialName);
    float a = 0;
    if (rotationHolder) a = std::floor(rotationHolder->transform()->eulerAngles().y);
    // fmod keeps the sign of its input, so 360 is added and the remainder taken again: -30 becomes
    // 330. The result lies from 0 up to, but not including, 360.
    a = std::fmod(std::fmod(a, 360.0f) + 360.0f, 360.0f);
    // These slots are on the opposite side. Shifting the reading by half a turn lets the single
    // target of 50 below serve both groups, since 230 + 180 = 410, which is 50 again.
    if (materialName != "Sole" && materialName != "Heel") a += 180;
    // Ends at 50 degrees (sole, heel) or 230 (the rest), the shorter way.
    angle = a > 50 && a < 230 ? -(a - 50) : (a <= 50 ? 50 : 410) - a;
    // LateUpdate lights the slot only when timer is exactly 0, and the previous flash left it at
    // 1.
    timer = 0;
    // Hands control to LateUpdate, so angle and timer have to be ready by now. From here on new
    // picks are refused.
    materialAnimated = false;
    RefreshMaterialScrollHolder(GroupOfSlot(materialName));
    // SetMaterial and ChangeColor take their target slot from this name, so it decides where the
    // next card or colour goes.
    shoe->currentMaterialName = materialName;
    if (substanceCardMenagerScript) substanceCardMenagerScript->RefreshSelection();
    const SubstanceMaterial* record = shoe->SlotRecord(materialName);
    // A slot without a record is treated as two-coloured.
    const bool oneColor = record && record->oneColor;
    engine::Log::Info(std::string("AAAAAAAAAAAAAAAAAAAAQQQQQQQQQQQQQQQQQQQQ  ") +
                      (oneColor ? "True" : "False"));
    // The list is rebuilt before it is marked, so the new buttons carry the mark.
    RefreshColorScrollHolder(oneColor);
    SelectColorInScrollHolder(materialName);
}

void MaterialMenager::SetMaterial(SubstanceMaterial& material, bool fromLoad) {
    // Called while the slot record still holds the previous look; ChangeColor does the same.
    DesignHistory::Step();
    Shoe* shoe = GlobalVariables::currentShoe.get();
    if (!shoe) return;
    // The list follows the new material's oneColor, since a one-colour material is offered other
    // combinations than a two-colour one.
    RefreshColorScrollHolder(material.oneColor);
    const std::string slot = shoe->currentMaterialName.value_or("");
    // A tapped card changes the material but keeps the slot's present colours, so the combination
    // is copied from the record into the caller's object. With fromLoad the material brings its
    // own name and combination, which are left untouched.
    if (!fromLoad) {
        material.materialName = slot;
        if (const SubstanceMaterial* record = shoe->SlotRecord(slot))
            material.idOfCombination = record->idOfCombination;
    }
    shoe->SetMaterial(material);
    // The outline follows the sole, so its shared material is refreshed as well.
    if (slot == "Sole") UpdateMaterialsWinAndroid("Outline");
    UpdateMaterialsWinAndroid(slot);
    // Has to follow shoe->SetMaterial, because the mark is read from the slot record.
    SelectColorInScrollHolder(slot);
}

void MaterialMenager::ChangeColor(const MaterialColorCombination& matColorsComb) {
    DesignHistory::Step();
    Shoe* shoe = GlobalVariables::currentShoe.get();
    if (!shoe) return;
    const std::string slot = shoe->currentMaterialName.value_or("");
    const auto record = shoe->ReturnMaterial(slot);
    record->idOfCombination = matColorsComb.id;
    // The empty name stands for the current slot and moves the mark only; with a slot name the
    // chosen button could also swap its two colours.
    SelectColorInScrollHolder("");
    shoe->SetMaterial(*record);
    UpdateMaterialsWinAndroid(slot);
    if (slot == "Sole") UpdateMaterialsWinAndroid("Outline");
}

void MaterialMenager::ResetMaterials() {
    // Done before the test for a design, so the decoration choice is cleared even when there is
    // none.
    if (accessoriesMenagerScript) accessoriesMenagerScript->idOfAccessories = -1;
    Shoe* shoe = GlobalVariables::currentShoe.get();
    if (!shoe) return;
    shoe->refToOriginalModels.clear();
    // Puts the first material of a list on one slot with a built-in combination. A null or empty
    // list leaves the slot as it is.
    const auto give = [shoe](const ListPtr<SubstanceMaterial>& list, int combination,
                             const char* slot) {
        if (!list || list->empty() || !list->front()) return;
        // This is the catalogue object itself, not a copy. The five calls for the other parts
        // reuse one object, so each must hand it to the shoe before the next call changes its name
        // and combination.
        SubstanceMaterial& first = *list->front();
        first.idOfCombination = combination;
        first.materialName = std::string(slot);
        shoe->SetMaterial(first);
    };
    give(GlobalVariables::listOfMaterialsForMetal, -5, "Metal");
    const auto& others = GlobalVariables::listOfMaterialsForOtherParts;
    give(others, -1, "Accessory");
    give(others, -3, "Inside");
    give(others, -4, "InSole");
    give(others, -2, "Heel");
    give(others, -7, "Outside");
    give(GlobalVariables::listOfMaterialsForSole, -8, "Sole");
    give(GlobalVariables::listOfMaterialsForSole, -7, "Outline");
    // One pass at the end brings all the shared materials up to date after the records are
    // written.
    UpdateMaterialsWinAndroid("");
}

// --- The card ring
// --------------------------------------------------------------------------------

void MaterialMenager::RefreshMaterialScrollHolder(const std::string& newGroupName) {
    // The same group is not reopened. Code that wants it reopened clears groupName first, as
    // ActivateSCROLLSUBSTANCE(false) does.
    if (newGroupName == groupName) return;
    groupName = newGroupName;
    ActivateSCROLLSUBSTANCE(true);
    if (substanceCardMenagerScript) substanceCardMenagerScript->StartOpenCategory();
}

// Despite the parameter's name, true shows the ring and false hides it. Hiding also forgets the
// open group, so the next slot choice opens the cards again.
void MaterialMenager::ActivateSCROLLSUBSTANCE(bool disabe) {
    if (!disabe) groupName.clear();
    avtivatedScrollHolder = disabe;
    if (substanceCardMenagerScript && !disabe) substanceCardMenagerScript->StopRolling();
    engine::GameObject* holder =
        engine::GameObject::FindIncludingInactive("SCROLLSUBSTANCE/ScrollHolder");
    if (!holder) return;
    for (engine::Transform* child : holder->transform()->children()) {
        child->gameObject()->SetActive(disabe);
        // The collider and childless entries are only switched on or off; the price labels are
        // looked for under the first child of the others.
        if (child->gameObject()->name() == "COLLIDER" || child->childCount() == 0) continue;
        engine::Transform* first = child->GetChild(0);
        if (engine::Transform* price = first->Find("Price")) price->gameObject()->SetActive(false);
        if (engine::Transform* ios = first->Find("PriceIOS")) ios->gameObject()->SetActive(true);
    }
}

// --- Binding renderers
// ----------------------------------------------------------------------------

void MaterialMenager::SetMaterialRec(engine::GameObject* parent) { WalkRenderers(parent, false); }

void MaterialMenager::SetMaterialRecToDecorations(engine::GameObject* parent) {
    WalkRenderers(parent, true);
}

// Goes depth first through the descendants; the parent's own renderer is not touched. With
// skipSelected an object named "Selected" keeps its materials, but its children are still visited.
void MaterialMenager::WalkRenderers(engine::GameObject* parent, bool skipSelected) {
    if (!parent) return;
    for (engine::Transform* child : parent->transform()->children()) {
        engine::GameObject* go = child->gameObject();
        const bool skip = skipSelected && go->name() == "Selected";
        if (!skip && go->GetComponent<engine::MeshRenderer>()) SetMaterialAllPlatforms(go);
        WalkRenderers(go, skipSelected);
    }
}

void MaterialMenager::SetMaterialAllPlatforms(engine::GameObject* model) {
    if (!model) return;
    engine::Log::Info(model->name());
    auto* renderer = model->GetComponent<engine::Renderer>();
    if (!renderer) return;
    std::vector<std::shared_ptr<engine::Material>> materials;
    for (const auto& m : renderer->sharedMaterials()) {
        if (!m) continue;
        // The slot comes from the material's name, so an object drawn with several materials gets
        // the shared material of each slot it names.
        const std::string slot = SlotLooks::SlotOfMaterial(m->name());
        if (auto shared = slot.empty() ? nullptr : ReturnMaterialWin(slot))
            materials.push_back(std::move(shared));
    }
    // If no name leads to a slot, the renderer keeps the materials it has.
    if (!materials.empty()) renderer->SetSharedMaterials(std::move(materials));
}

ENGINE_REGISTER_COMPONENT(MaterialMenager, engine::Component) {
    type.Field("firstBake", &MaterialMenager::firstBake);
    type.Field("rotationHolder", &MaterialMenager::rotationHolder);
    type.Field("scrollHolder", &MaterialMenager::scrollHolder);
    type.Field("materialAnimated", &MaterialMenager::materialAnimated);
    type.Field("durationFadeIn", &MaterialMenager::durationFadeIn);
    type.Field("timer", &MaterialMenager::timer);
    type.Field("angle", &MaterialMenager::angle);
    type.Field("groupName", &MaterialMenager::groupName);
    type.Field("avtivatedScrollHolder", &MaterialMenager::avtivatedScrollHolder);
    type.Field("refresh", &MaterialMenager::refresh);
    type.Method("UpdateMaterialsWinAndroid", &MaterialMenager::UpdateMaterialsWinAndroid);
    type.Method("SetProcedularMaterial", &MaterialMenager::SetProcedularMaterial);
    type.Method("ResetMaterials", &MaterialMenager::ResetMaterials);
    type.Method("RefreshMaterialScrollHolder", &MaterialMenager::RefreshMaterialScrollHolder);
    type.Method("ActivateSCROLLSUBSTANCE", &MaterialMenager::ActivateSCROLLSUBSTANCE);
    type.Method("RefreshColorScrollHolder", &MaterialMenager::RefreshColorScrollHolder);
    type.Method("SelectColorInScrollHolder", &MaterialMenager::SelectColorInScrollHolder);
    type.Method("SwapChosenColors", &MaterialMenager::SwapChosenColors);
    type.Method("SetMaterialRec", &MaterialMenager::SetMaterialRec);
    type.Method("SetMaterialRecToDecorations", &MaterialMenager::SetMaterialRecToDecorations);
    type.Method("SetMaterialAllPlatforms", &MaterialMenager::SetMaterialAllPlatforms);
    type.Method("SaveChangedMaterial", &MaterialMenager::SaveChangedMaterial);
    type.Method("SaveColorCombination", &MaterialMenager::SaveColorCombination);
    type.Method("ReplaceColor", &MaterialMenager::ReplaceColor);
    type.Method("UpdateMaterilasForPreview", &MaterialMenager::UpdateMaterilasForPreview);
}

}  // namespace game
