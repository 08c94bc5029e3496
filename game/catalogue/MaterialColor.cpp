/*
 * Copies a combination into a fresh id list; a null source list becomes an empty one, never null.
 */
#include "game/catalogue/MaterialColor.h"

namespace game {

void MaterialColorCombination::SetValues(const MaterialColorCombination& comb) {
    id = comb.id;
    colorCobinationIds = comb.colorCobinationIds
                             ? std::make_shared<std::vector<int>>(*comb.colorCobinationIds)
                             : std::make_shared<std::vector<int>>();
    price = comb.price;
}

}  // namespace game
