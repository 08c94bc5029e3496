// SlotLooks: the shoe's slot materials drawn with the slot shader ("ShoeSlot"), and the
// look each slot has before the player picks anything: a material of the slot's
// catalogue group in two palette colours.
//
// The model tools (the executable's --shoe studio, the material sheet) and the rendering
// tests dress a loaded shoe model with it; the properties it writes are the ones the
// material component writes when the player picks a material or colours.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

namespace game {

class SubstanceMaterial;

// What one slot shows: its textures by id, their tiling, the gloss and two colours.
struct SlotLook {
    int idOfDiffuseTexture = 0;
    int idOfNormalTexture = 0;
    engine::Vector2 tiling{1, 1};
    float shininess = 0;
    engine::Color color1{0.5f, 0.5f, 0.5f, 1};
    engine::Color color2{0.5f, 0.5f, 0.5f, 1};
};

class SlotLooks {
public:
    SlotLooks() = delete;

    static constexpr const char* kShader = "ShoeSlot";
    static constexpr const char* kShadowShader = "Shadow";
    // The eight slot names, in the order the game applies them.
    static const std::vector<std::string>& Slots();

    // The slot a renderer's material name stands for ("ShoeOutsideMaterial" and
    // "Outside" both give "Outside"); empty for any other name.
    static std::string SlotOfMaterial(std::string_view materialName);
    // The slot shader, and what the slot keeps whatever the player picks (metal parts
    // reflect in their own colour; no tint of the slot's, "_Color" white).
    static void Prepare(engine::Material& material, const std::string& slot);
    // "_Diffuse" = "Textures/thumb_diffuse_<id>" and "_Normal" = "Textures/thumb_normal_<id>"
    // (none where the picture is missing), both tiled; "_Color1", "_Color2", "_Shininess".
    static void Apply(engine::Material& material, const SlotLook& look);
    // The two halves of Apply: textures, tiling and gloss; and the colours, of which
    // only those given are written (a combination not found leaves the old ones).
    static void ApplySurface(engine::Material& material, int idOfDiffuseTexture,
                             int idOfNormalTexture, const engine::Vector2& tiling, float shininess);
    static void ApplyColors(engine::Material& material, const std::vector<engine::Color>& colors);
    // The palette colours of a combination (GlobalVariables), in order or swapped; fewer
    // than two when the combination or a colour is unknown.
    static std::vector<engine::Color> ColorsOfCombination(int combinationId, bool reverse);

    // A catalogue material in two colours; one-colour materials show the first only.
    static SlotLook LookOf(const SubstanceMaterial& material, const engine::Color& color1,
                           const engine::Color& color2);
    // The slot's default from the loaded catalogue (GlobalVariables): a material of its
    // group and a colour combination. Plain grey, untextured, without a catalogue.
    static SlotLook DefaultLook(const std::string& slot);
    // The same default as the catalogue record and combination id the design's slot takes
    // (null / the first combination when the catalogue lacks them).
    static std::shared_ptr<SubstanceMaterial> DefaultMaterial(const std::string& slot);
    static int DefaultCombination(const std::string& slot);

    // Every distinct slot material under `root` (renderers of inactive objects too).
    static std::vector<std::shared_ptr<engine::Material>> MaterialsOf(engine::GameObject& root,
                                                                      const std::string& slot);
    // The same for every slot at once, in one walk of the model (it has thousands of
    // renderers); slots without a material are absent.
    static std::map<std::string, std::vector<std::shared_ptr<engine::Material>>> MaterialsBySlot(
        engine::GameObject& root);
    // Prepares every slot material under `root` and gives it its slot's default look;
    // the ground shadow ("ShadowMaterial") gets the shadow shader and the rest of the stand
    // its own (StandLooks). Returns the number of slot materials dressed.
    static int DressModel(engine::GameObject& root);
    // Puts `look` on every material of `slot` under `root`; returns how many.
    static int ApplyToSlot(engine::GameObject& root, const std::string& slot, const SlotLook& look);
};

}  // namespace game
