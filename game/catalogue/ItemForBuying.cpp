/*
 * Orders two items by comparing prices, not subtracting them, which could overflow for extreme
 * values.
 */
#include "game/catalogue/ItemForBuying.h"

#include <stdexcept>

namespace game {

int PriceComparer::Compare(const ItemForBuying* x, const ItemForBuying* y) const {
    if (!x || !y) throw std::invalid_argument("PriceComparer: null item");
    if (x->price < y->price) return -1;
    if (x->price > y->price) return 1;
    return 0;
}

}  // namespace game
