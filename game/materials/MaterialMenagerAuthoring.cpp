// MaterialMenager: the authoring operations. An authoring panel (texts "MatPrice",
// "ColPrice" with a child "Text", "TypeOfShoe", "GroupName") writes new catalogue entries
// from the slot materials as they look on screen; no screen of the game calls them.
#include <algorithm>
#include <charconv>
#include <optional>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/ui/Text.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/Parser.h"
#include "game/materials/MaterialMenager.h"
#include "game/model/Shoe.h"
#include "game/shell/MenuManager.h"

namespace game {

namespace {

// A missing object, a missing text component and an empty text all come back as "", so callers
// cannot tell them apart.
std::string TextOf(const char* path) {
    auto* go = engine::GameObject::FindIncludingInactive(path);
    auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : std::string();
}

// Accepts a text only if the whole of it is a number that fits an int: "12" gives 12, while "",
// "12a" and "12 " give nothing.
std::optional<int> PriceIn(const char* path) {
    const std::string s = TextOf(path);
    int value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars stops without an error at the first character it cannot use, so for "12a" only
    // the comparison of end with the end of the text reveals the leftover.
    if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// Compares exactly, without tolerance: a colour that differs in the last bit of one channel counts
// as new.
bool SameColor(const engine::Color& a, const engine::Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool HasColorId(int id) {
    const auto& colors = GlobalVariables::listOfColors;
    return colors && std::any_of(colors->begin(), colors->end(),
                                 [id](const auto& c) { return c && c->id == id; });
}

// Does not look for duplicates, so callers check the id first. Only the list grows; dicOfColors is
// not touched.
void AddColor(int id, const engine::Color& color) {
    if (!GlobalVariables::listOfColors)
        GlobalVariables::listOfColors = std::make_shared<List<MaterialColor>>();
    GlobalVariables::listOfColors->push_back(std::make_shared<MaterialColor>(id, color));
}

}  // namespace

int MaterialMenager::GetMaxIdForMat() const {
    // Starting at -1 makes the first id 0 when the list is missing or empty; with ids 0 and 4 the
    // result is 5.
    int max = -1;
    if (const auto& all = GlobalVariables::listOfAllMaterials)
        for (const auto& m : *all)
            if (m) max = std::max(max, m->id);
    return max + 1;
}

// Returns the id of an equal colour if there is one, otherwise the next free id. Callers use
// HasColorId to learn which of the two they got.
int MaterialMenager::GetMaxIdForColor(const engine::Color& color) const {
    const auto& colors = GlobalVariables::listOfColors;
    // Negative built-in ids never raise max above -1, so a list holding nothing but built-ins
    // gives a new colour id 0.
    int found = -1, max = -1;
    if (colors)
        for (const auto& c : *colors) {
            if (!c) continue;
            // The search does not stop at a match, because max needs the whole list; among equal
            // colours the last one decides.
            if (SameColor(c->color, color)) found = c->id;
            max = std::max(max, c->id);
        }
    // -1 reads as "not found", so the built-in accessory colour gets a new id too.
    return found != -1 ? found : max + 1;
}

int MaterialMenager::GetMaxIdForColorComb(const MaterialColorCombination& tmbComb) const {
    const auto& combos = GlobalVariables::listOfColorCombinations;
    const auto& want = tmbComb.colorCobinationIds;
    int found = -1, max = -1;
    if (combos)
        for (const auto& c : *combos) {
            if (!c) continue;
            const auto& ids = c->colorCobinationIds;
            // The order of the two ids counts: 3, 7 and 7, 3 are different combinations. Entries
            // with missing or short id lists cannot match but still count towards max.
            if (want && ids && want->size() >= 2 && ids->size() >= 2 && (*ids)[0] == (*want)[0] &&
                (*ids)[1] == (*want)[1])
                found = c->id;
            max = std::max(max, c->id);
        }
    return found != -1 ? found : max + 1;
}

void MaterialMenager::SaveChangedMaterial() {
    const std::optional<int> price = PriceIn("MatPrice/Text");
    // The price is read before anything is created, so an unreadable one leaves catalogue and
    // files unchanged.
    if (!price) {
        engine::Log::Info("SAVEING ERROR");
        return;
    }
    auto record = std::make_shared<SubstanceMaterial>();
    // Taken before the record joins the list, so the record does not count towards its own id.
    record->id = GetMaxIdForMat();
    record->materialName = TextOf("TypeOfShoe");
    record->groupName = TextOf("GroupName");
    record->price = *price;
    // Looks up a slot material by the group name. "Metal" and "Sole" are slot names as well;
    // "OtherParts" is not and gives null, which the tests on M below allow for.
    const auto M = ReturnMaterialWin(record->groupName.value_or(""));
    if (M && M->HasProperty("_SpecColor")) {
        const engine::Color specular = M->GetColor("_SpecColor");
        const int id = GetMaxIdForColor(specular);
        // True only when the colour was not found and a fresh id was handed out, so a known colour
        // is neither added twice nor saved again.
        if (!HasColorId(id)) {
            AddColor(id, specular);
            Parser::SaveColorsXML("SavedColors");
        }
    }
    // -1 records that there was no shininess to read.
    record->shininess = M && M->HasProperty("_Shininess") ? M->GetFloat("_Shininess") : -1;
    if (M) {
        const engine::Vector2 tiling = M->GetTextureScale("_Diffuse");
        record->diffuseTextureTileX = tiling.x;
        record->diffuseTextureTileY = tiling.y;
    }
    if (!GlobalVariables::listOfAllMaterials)
        GlobalVariables::listOfAllMaterials = std::make_shared<List<SubstanceMaterial>>();
    GlobalVariables::listOfAllMaterials->push_back(record);
    Parser::SaveMaterialXML("SavedMaterials");
    // Forgets the open group so that the refresh below reopens the cards even when the new
    // material belongs to the same group. The preview call in between then compares empty with
    // empty and does nothing.
    groupName.clear();
    if (const Shoe* shoe = GlobalVariables::currentShoe.get())
        if (const SubstanceMaterial* slot =
                shoe->SlotRecord(shoe->currentMaterialName.value_or("")))
            record->idOfCombination = slot->idOfCombination;
    UpdateMaterilasForPreview(0);
    RefreshMaterialScrollHolder(record->groupName.value_or(""));
    engine::Log::Info("SAVED MATERIAL AND COLOR ID = " + std::to_string(record->id));
}

void MaterialMenager::SaveColorCombination() {
    const std::optional<int> price = PriceIn("ColPrice/Text");
    if (!price) {
        engine::Log::Info("SAVEING ERROR");
        return;
    }
    engine::Log::Info("AAAA");
    // The sole is used unless the menu is found and names another slot.
    std::string slot = "Sole";
    if (auto* canvas = engine::GameObject::FindIncludingInactive("UiCanvasMainMenu"))
        if (auto* menu = canvas->GetComponent<MenuManager>())
            slot = std::string(MenuManager::NameOf(menu->typeOfShoe));
    const auto M = ReturnMaterialWin(slot);
    if (!M) return;
    const engine::Color c1 = M->GetColor("DiffuseColor1"), c2 = M->GetColor("DiffuseColor2");
    // Returns the colour's id and lists a new colour at once, so the next lookup already counts
    // it: with 12 as the highest id, two new colours get 13 and 14.
    const auto addOnce = [this](const engine::Color& c) {
        const int id = GetMaxIdForColor(c);
        if (id < 0 || !HasColorId(id)) AddColor(id, c);
        return id;
    };
    const int id1 = addOnce(c1);
    // Equal colours share one id, and two equal ids are what marks a combination as one-coloured
    // when the colour list is built.
    const int id2 = SameColor(c1, c2) ? id1 : addOnce(c2);
    auto comb = std::make_shared<MaterialColorCombination>(
        std::make_shared<std::vector<int>>(std::vector<int>{id1, id2}));
    // Set after construction because the lookup compares the colour ids already stored in comb.
    comb->id = GetMaxIdForColorComb(*comb);
    comb->price = *price;
    auto& combos = GlobalVariables::listOfColorCombinations;
    if (!combos) combos = std::make_shared<List<MaterialColorCombination>>();
    // A pair that exists already gets its old id back and is not added again, so the existing
    // entry keeps its price.
    if (std::none_of(combos->begin(), combos->end(),
                     [&](const auto& c) { return c && c->id == comb->id; }))
        combos->push_back(comb);
    Parser::SaveColorsXML("SavedColors");
    engine::Log::Info("SAVED COLOR : ID = " + std::to_string(comb->id));
}

void MaterialMenager::ReplaceColor() {
    const Shoe* shoe = GlobalVariables::currentShoe.get();
    if (!shoe) return;
    const std::string slot = shoe->currentMaterialName.value_or("");
    const SubstanceMaterial* record = shoe->SlotRecord(slot);
    const auto M = ReturnMaterialWin(slot);
    const auto& combos = GlobalVariables::dicOfColorCombinations;
    // Gives up before changing anything unless the slot has a record, a shared material and a
    // combination with at least two ids.
    if (!record || !M || !combos) return;
    const auto it = combos->find(record->idOfCombination);
    if (it == combos->end() || !it->second || !it->second->colorCobinationIds ||
        it->second->colorCobinationIds->size() < 2)
        return;
    const auto& ids = *it->second->colorCobinationIds;
    engine::Log::Info(std::string("ONE COLOR ") + (record->oneColor ? "True" : "False"));
    // Changes the listed colours in place, so every combination that uses one of these ids refers
    // to the new value.
    if (const auto& colors = GlobalVariables::listOfColors)
        for (const auto& c : *colors) {
            if (!c) continue;
            if (c->id == ids[0]) c->color = M->GetColor("_Color1");
            // For a one-colour material both ids take the first colour, so the two halves of the
            // combination stay alike.
            if (c->id == ids[1]) c->color = M->GetColor(record->oneColor ? "_Color1" : "_Color2");
        }
    Parser::SaveColorsXML("SavedColors");
    // Rebuilding makes new buttons, so the mark has to be set again afterwards.
    RefreshColorScrollHolder(record->oneColor);
    SelectColorInScrollHolder(slot);
}

void MaterialMenager::UpdateMaterilasForPreview(int /*colorComb*/) {
    // Needs a copy: RefreshMaterialScrollHolder returns early when the name equals groupName, so
    // the member is cleared and the old name handed back. With no group open, nothing happens.
    const std::string open = groupName;
    groupName.clear();
    RefreshMaterialScrollHolder(open);
}

}  // namespace game
