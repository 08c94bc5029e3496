// MaterialColor: one colour of the palette. MaterialColorCombination: a pair of palette
// colours offered as one item (equal ids make a single-colour item).
#pragma once

#include "engine/core/Math.h"
#include "game/catalogue/Collections.h"
#include "game/catalogue/ItemForBuying.h"

namespace game {

class MaterialColor {
public:
    int id = 0;
    engine::Color color{0, 0, 0, 0};

    MaterialColor() = default;
    explicit MaterialColor(engine::Color color) : color(color) {}
    MaterialColor(int id, engine::Color color) : id(id), color(color) {}
};

class MaterialColorCombination : public ItemForBuying {
public:
    IntList colorCobinationIds;

    MaterialColorCombination() : colorCobinationIds(std::make_shared<std::vector<int>>()) {}
    // Keeps the caller's list itself: later changes to it show here.
    explicit MaterialColorCombination(IntList combinationsIds)
        : colorCobinationIds(std::move(combinationsIds)) {}
    MaterialColorCombination(int id, IntList combinationsIds)
        : colorCobinationIds(std::move(combinationsIds)) {
        this->id = id;
    }

    // Takes comb's id, a copy of its ids and its price; shares nothing.
    void SetValues(const MaterialColorCombination& comb);
};

}  // namespace game
