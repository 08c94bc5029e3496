// ItemForBuying: everything the player can buy has an id and a price in coins (0 is
// free). PriceComparer orders items by price.
#pragma once

#include <memory>

namespace game {

class ItemForBuying {
public:
    int id = 0;
    int price = 0;

    ItemForBuying() = default;
    ItemForBuying(int id, int price) : id(id), price(price) {}
    virtual ~ItemForBuying() = default;
};

// Ascending price, no tie-break. Usable as a sort predicate.
class PriceComparer : public ItemForBuying {
public:
    PriceComparer() = default;

    // -1, 0 or 1; throws std::invalid_argument for a null item.
    int Compare(const ItemForBuying* x, const ItemForBuying* y) const;
    int Compare(const std::shared_ptr<ItemForBuying>& x,
                const std::shared_ptr<ItemForBuying>& y) const {
        return Compare(x.get(), y.get());
    }
    template <class T>
    bool operator()(const std::shared_ptr<T>& x, const std::shared_ptr<T>& y) const {
        return Compare(x.get(), y.get()) < 0;
    }
};

}  // namespace game
