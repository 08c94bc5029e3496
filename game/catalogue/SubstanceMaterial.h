// SubstanceMaterial: a procedural material (textures, tiling, shininess), either a record
// of the material catalogue or the value of one material slot of the design.
#pragma once

#include "game/catalogue/Collections.h"
#include "game/catalogue/ItemForBuying.h"

namespace game {

class SubstanceMaterial : public ItemForBuying {
public:
    int idOfCombination = 0;
    int idOfDiffuseTexture = 0;
    int idOfNormalTexture = 0;
    NullableString groupName;     // "OtherParts", "Metal" or "Sole"
    NullableString materialName;  // slot name in a slot record; null in the catalogue
    bool oneColor = false;
    float shininess = 0;
    float diffuseTextureTileX = 0;
    float diffuseTextureTileY = 0;
    bool reverseColorsComb = false;

    SubstanceMaterial() = default;
    explicit SubstanceMaterial(std::string materialName) : materialName(std::move(materialName)) {}
    SubstanceMaterial(int id, int price, int diffTexId, int normalTexId)
        : ItemForBuying(id, price), idOfDiffuseTexture(diffTexId), idOfNormalTexture(normalTexId) {}

    // Takes every value of `sub` (how a slot takes a material).
    void SetValues(const SubstanceMaterial& sub);
    // Random price, shininess, tiling and a colour id of the palette; throws
    // std::logic_error when the palette is empty.
    void Randomize();
};

}  // namespace game
