/*
 * Draws each slot of a shoe on the stand from the catalogue. A slot's record gives a material id
 * and a combination id; these are resolved to a material and two colours, which SlotLooks turns
 * into a look and applies. Without the stand or the material dictionary nothing is drawn.
 */
#include "game/model/DesignLooks.h"

#include "engine/core/GameObject.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/materials/SlotLooks.h"
#include "game/model/Shoe.h"

namespace game {

namespace {

// An unknown id gives opaque mid grey, so a slot is still drawn.
engine::Color ColourOf(int id) {
    const auto& colours = GlobalVariables::dicOfColors;
    if (colours)
        if (auto it = colours->find(id); it != colours->end()) return it->second->color;
    return {0.5f, 0.5f, 0.5f, 1};
}

}  // namespace

void DrawDesignSlots(const Shoe& shoe) {
    engine::GameObject* stand = engine::GameObject::FindIncludingInactive("ShoeStandScene");
    if (!stand || !GlobalVariables::dicOfAllMaterials) return;
    for (const std::string& slot : SlotLooks::Slots()) {
        const SubstanceMaterial& rec =
            slot == "Outline" ? *shoe.outlineValues : *shoe.ReturnMaterial(slot);
        const auto m = GlobalVariables::dicOfAllMaterials->find(rec.id);
        // A slot whose material is unknown keeps its present look; the others are still drawn.
        if (m == GlobalVariables::dicOfAllMaterials->end()) continue;
        // Both colours start as colour 0 and stay so when the combination is unknown or lists
        // fewer than two ids.
        engine::Color c1 = ColourOf(0), c2 = c1;
        if (const auto& combs = GlobalVariables::dicOfColorCombinations)
            if (auto it = combs->find(rec.idOfCombination); it != combs->end()) {
                const auto& ids = *it->second->colorCobinationIds;
                if (ids.size() >= 2) c1 = ColourOf(ids[0]), c2 = ColourOf(ids[1]);
            }
        // Swapped last, after the ids are resolved: ids 3 and 7 reversed give colour 7 first and
        // colour 3 second.
        if (rec.reverseColorsComb) std::swap(c1, c2);
        SlotLooks::ApplyToSlot(*stand, slot, SlotLooks::LookOf(*m->second, c1, c2));
    }
}

}  // namespace game
