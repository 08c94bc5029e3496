/*
 * Copies one material's values onto another, and fills a material with random values using a
 * colour from the loaded palette.
 */
#include "game/catalogue/SubstanceMaterial.h"

#include <random>
#include <stdexcept>

#include "game/catalogue/GlobalVariables.h"

namespace game {

// Copies field by field, so a new field needs its own line here. The target's materialName is
// replaced too, and becomes null when the source has none.
void SubstanceMaterial::SetValues(const SubstanceMaterial& sub) {
    idOfDiffuseTexture = sub.idOfDiffuseTexture;
    idOfNormalTexture = sub.idOfNormalTexture;
    id = sub.id;
    idOfCombination = sub.idOfCombination;
    price = sub.price;
    groupName = sub.groupName;
    materialName = sub.materialName;
    oneColor = sub.oneColor;
    shininess = sub.shininess;
    diffuseTextureTileX = sub.diffuseTextureTileX;
    diffuseTextureTileY = sub.diffuseTextureTileY;
    reverseColorsComb = sub.reverseColorsComb;
}

void SubstanceMaterial::Randomize() {
    std::vector<int> colorIds;
    if (GlobalVariables::listOfColors)
        for (const auto& c : *GlobalVariables::listOfColors) colorIds.push_back(c->id);
    // Checked before any field is written, so a throw leaves the material unchanged.
    if (colorIds.empty()) throw std::logic_error("Randomize: the palette is empty");

    static std::mt19937 random{std::random_device{}()};
    price = std::uniform_int_distribution<int>(0, 99)(random);
    shininess = std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
    // Draws a position in the list rather than an id, because palette ids need not be consecutive.
    // The upper bound is inclusive, hence size() - 1.
    idOfCombination =
        colorIds[std::uniform_int_distribution<std::size_t>(0, colorIds.size() - 1)(random)];
    diffuseTextureTileX = static_cast<float>(std::uniform_int_distribution<int>(1, 29)(random));
    diffuseTextureTileY = static_cast<float>(std::uniform_int_distribution<int>(1, 29)(random));
}

}  // namespace game
