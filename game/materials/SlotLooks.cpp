#include "game/materials/SlotLooks.h"

#include <algorithm>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/platform/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/materials/StandLooks.h"

namespace game {

using engine::Color;
using engine::Material;

namespace {

// A classic first shoe: red leather with a matching patent heel, a tan leather sole,
// nude lining, gold fittings and black patent trims. Materials are picked by their
// place in the group's list, colours by combination id; both fall back to the first.
struct DefaultEntry {
    const char* slot;
    const char* group;  // "OtherParts", "Metal", "Sole"
    std::size_t index;  // in the group's list
    int combination;
};
// The slot strings must match the names in Slots() exactly, because DefaultOf compares whole
// strings. A slot without a row here would get the plain grey look.
constexpr DefaultEntry kDefaults[] = {
    {"Accessory", "OtherParts", 1, 1},  // patent, black
    {"Heel", "OtherParts", 1, 8},       // patent, red
    {"Inside", "OtherParts", 0, 4},     // smooth leather, nude
    {"InSole", "OtherParts", 0, 44},    // smooth leather, camel / chocolate
    {"Metal", "Metal", 0, 26},          // polished, gold
    {"Outline", "Sole", 1, 44},         // the sole's material and colours
    {"Outside", "OtherParts", 0, 8},    // smooth leather, red
    {"Sole", "Sole", 1, 44},            // leather sole, camel / chocolate
};

// The pointer leads into the constant table, so it stays valid for the whole run. Null means an
// unknown slot, and the three callers test for it before reading the entry.
const DefaultEntry* DefaultOf(const std::string& slot) {
    for (const DefaultEntry& e : kDefaults)
        if (slot == e.slot) return &e;
    return nullptr;
}

// Returns a reference to the global list pointer itself, which may still be null before a
// catalogue is loaded. A name other than "Metal" or "Sole" ends at the list for the other parts.
const ListPtr<SubstanceMaterial>& GroupList(std::string_view group) {
    if (group == "Metal") return GlobalVariables::listOfMaterialsForMetal;
    if (group == "Sole") return GlobalVariables::listOfMaterialsForSole;
    return GlobalVariables::listOfMaterialsForOtherParts;
}

// The shoe draws what a slot wears in the next frame: its pictures start decoding on the
// workers now, while the rest of the frame's work goes on, not when the draw needs them.
std::shared_ptr<engine::Texture2D> TextureOf(const char* kind, int id) {
    // Kind "diffuse" with id 12 asks for "Textures/thumb_diffuse_12".
    auto texture = engine::Resources::LoadTexture(std::string("Textures/thumb_") + kind + "_" +
                                                  std::to_string(id));
    // A picture that is not found stays null and is handed on as null, so the material loses its
    // former texture instead of keeping one from another look.
    if (texture) texture->DecodeAhead();
    return texture;
}

}  // namespace

// The list is built on the first call and shared afterwards, so the returned reference stays
// valid.
const std::vector<std::string>& SlotLooks::Slots() {
    static const std::vector<std::string> slots{"Accessory", "Heel",    "Inside",  "InSole",
                                                "Metal",     "Outline", "Outside", "Sole"};
    return slots;
}

// The whole name has to match, so "ShoeHeelMaterial2" gives an empty string. A table is used
// because cutting off "Shoe" and "Material" would turn "ShoeMetalPartsMaterial" into "MetalParts",
// which is no slot.
std::string SlotLooks::SlotOfMaterial(std::string_view materialName) {
    static constexpr std::pair<std::string_view, std::string_view> kLongNames[] = {
        {"ShoeAccessoryMaterial", "Accessory"}, {"ShoeHeelMaterial", "Heel"},
        {"ShoeInsideMaterial", "Inside"},       {"ShoeInSoleMaterial", "InSole"},
        {"ShoeMetalPartsMaterial", "Metal"},    {"ShoeOutlineMaterial", "Outline"},
        {"ShoeOutsideMaterial", "Outside"},     {"ShoeSoleMaterial", "Sole"},
    };
    for (const auto& [name, slot] : kLongNames)
        if (materialName == name || materialName == slot) return std::string(slot);
    return {};
}

void SlotLooks::Prepare(Material& material, const std::string& slot) {
    material.SetShader(engine::Shader::Find(kShader));
    material.SetFloat("_Metallic", slot == "Metal" ? 1.0f : 0.0f);
    material.SetFloat("_brighten_up", 0);
    // A model file's own colour for the slot (what outside viewers show) is no tint: the
    // slot shows the colours the player picks.
    material.SetColor("_Color", engine::Colors::white);
}

void SlotLooks::ApplySurface(Material& material, int idOfDiffuseTexture, int idOfNormalTexture,
                             const engine::Vector2& tiling, float shininess) {
    material.SetTexture("_Diffuse", TextureOf("diffuse", idOfDiffuseTexture));
    material.SetTexture("_Normal", TextureOf("normal", idOfNormalTexture));
    // Both pictures take the same tiling, so the relief stays in step with the pattern it belongs
    // to.
    material.SetTextureScale("_Diffuse", tiling);
    material.SetTextureScale("_Normal", tiling);
    material.SetFloat("_Shininess", shininess);
}

// With one colour in the list "_Color2" keeps its old value, and with an empty list both do.
void SlotLooks::ApplyColors(Material& material, const std::vector<Color>& colors) {
    if (!colors.empty()) material.SetColor("_Color1", colors[0]);
    if (colors.size() > 1) material.SetColor("_Color2", colors[1]);
}

void SlotLooks::Apply(Material& material, const SlotLook& look) {
    ApplySurface(material, look.idOfDiffuseTexture, look.idOfNormalTexture, look.tiling,
                 look.shininess);
    ApplyColors(material, {look.color1, look.color2});
}

// Looks up the first two colour ids of the combination in the palette. An id the palette lacks is
// skipped and the next one moves up: for ids 3 and 9 with 3 unknown, the result is the colour of 9
// alone, in first place.
std::vector<Color> SlotLooks::ColorsOfCombination(int combinationId, bool reverse) {
    std::vector<Color> colors;
    const auto& combos = GlobalVariables::dicOfColorCombinations;
    const auto& palette = GlobalVariables::dicOfColors;
    if (!combos || !palette) return colors;
    const auto it = combos->find(combinationId);
    if (it == combos->end() || !it->second || !it->second->colorCobinationIds) return colors;
    const auto& ids = *it->second->colorCobinationIds;
    for (std::size_t i = 0; i < 2 && i < ids.size(); ++i)
        if (const auto c = palette->find(ids[i]); c != palette->end() && c->second)
            colors.push_back(c->second->color);
    // The swap comes after the cut to two colours, so ids 3, 9, 12 give 9, 3 and the third id
    // plays no part.
    if (reverse) std::reverse(colors.begin(), colors.end());
    return colors;
}

std::shared_ptr<SubstanceMaterial> SlotLooks::DefaultMaterial(const std::string& slot) {
    const DefaultEntry* entry = DefaultOf(slot);
    if (!entry) return nullptr;
    const auto& list = GroupList(entry->group);
    if (!list || list->empty()) return nullptr;
    // The index is held to the last entry of the list: index 1 in a list of one material gives
    // entry 0. The empty list was turned away above, so size() - 1 cannot wrap around.
    return (*list)[std::min(entry->index, list->size() - 1)];
}

// Without a loaded catalogue the table's id is returned unchecked, and ColorsOfCombination then
// finds no colours for it. An unknown slot gives 0.
int SlotLooks::DefaultCombination(const std::string& slot) {
    const DefaultEntry* entry = DefaultOf(slot);
    if (!entry) return 0;
    const auto& combos = GlobalVariables::dicOfColorCombinations;
    if (!combos || combos->empty() || combos->count(entry->combination)) return entry->combination;
    // A catalogue without it: its first combination that is not built in.
    for (const auto& [id, comb] : *combos)
        if (id >= 0) return id;
    // Reached when the ids are all negative. The map is not empty here, since that case returned
    // earlier.
    return combos->begin()->first;
}

SlotLook SlotLooks::LookOf(const SubstanceMaterial& material, const Color& color1,
                           const Color& color2) {
    SlotLook look;
    look.idOfDiffuseTexture = material.idOfDiffuseTexture;
    look.idOfNormalTexture = material.idOfNormalTexture;
    look.tiling = {material.diffuseTextureTileX, material.diffuseTextureTileY};
    look.shininess = material.shininess;
    look.color1 = color1;
    // The first colour is repeated because Apply writes both colours: the second one would
    // otherwise still reach "_Color2" of a one-colour material.
    look.color2 = material.oneColor ? color1 : color2;
    return look;
}

// Works without a catalogue too: the colours start from the grey of a fresh SlotLook, and a single
// known colour serves for both places.
SlotLook SlotLooks::DefaultLook(const std::string& slot) {
    if (!DefaultOf(slot)) return {};
    SlotLook look;
    const std::vector<Color> colors = ColorsOfCombination(DefaultCombination(slot), false);
    const Color c1 = colors.empty() ? look.color1 : colors[0];
    const Color c2 = colors.size() > 1 ? colors[1] : c1;
    if (const auto material = DefaultMaterial(slot)) {
        // LookOf replaces the whole look, which is why the two colours are worked out beforehand.
        look = LookOf(*material, c1, c2);
    } else {
        look.color1 = c1;
        look.color2 = c2;
    }
    // The outline has no tiling or gloss of its own: the game gives it none either.
    if (slot == "Outline") {
        // This has to follow LookOf, which fills in the tiling and gloss of the catalogue
        // material.
        look.tiling = {0, 0};
        look.shininess = 0;
    }
    return look;
}

std::vector<std::shared_ptr<Material>> SlotLooks::MaterialsOf(engine::GameObject& root,
                                                              const std::string& slot) {
    auto bySlot = MaterialsBySlot(root);
    const auto it = bySlot.find(slot);
    // The map is local and ends with this call, so the vector is moved out instead of copied.
    return it == bySlot.end() ? std::vector<std::shared_ptr<Material>>{} : std::move(it->second);
}

std::map<std::string, std::vector<std::shared_ptr<Material>>> SlotLooks::MaterialsBySlot(
    engine::GameObject& root) {
    std::map<std::string, std::vector<std::shared_ptr<Material>>> bySlot;
    // Renderers can share one material. Remembering the pointers lists it once, so DressModel
    // counts materials and not renderers.
    std::set<const Material*> seen;
    for (engine::Renderer* r : root.GetComponentsInChildren<engine::Renderer>(true))
        for (const auto& m : r->sharedMaterials())
            if (m && seen.insert(m.get()).second)
                if (std::string slot = SlotOfMaterial(m->name()); !slot.empty())
                    bySlot[slot].push_back(m);
    return bySlot;
}

// Dresses the model in three passes. The shadow and slot materials receive their shaders first,
// because StandLooks::Dress passes over a material that already has one.
int SlotLooks::DressModel(engine::GameObject& root) {
    for (engine::Renderer* r : root.GetComponentsInChildren<engine::Renderer>(true))
        for (const auto& m : r->sharedMaterials())
            if (m && m->name() == "ShadowMaterial")
                m->SetShader(engine::Shader::Find(kShadowShader));
    int dressed = 0;
    auto bySlot = MaterialsBySlot(root);
    for (const std::string& slot : Slots()) {
        const SlotLook look = DefaultLook(slot);
        // The index operator adds an empty vector for a slot the model lacks, so the loop simply
        // runs zero times. This is why the map is not const.
        for (const auto& m : bySlot[slot]) {
            Prepare(*m, slot);
            Apply(*m, look);
            ++dressed;
        }
    }
    StandLooks::Dress(root);
    return dressed;
}

// Calls Apply without Prepare, so the materials should have been prepared before, as DressModel
// does. Each call walks the whole model; to change several slots, one call of MaterialsBySlot is
// cheaper. Returns 0 when no material belongs to the slot.
int SlotLooks::ApplyToSlot(engine::GameObject& root, const std::string& slot,
                           const SlotLook& look) {
    const auto materials = MaterialsOf(root, slot);
    for (const auto& m : materials) Apply(*m, look);
    return static_cast<int>(materials.size());
}

}  // namespace game
