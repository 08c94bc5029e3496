// SavedDesign: a design document read whole and checked, before anything of it touches
// the design being edited or the model. Loading reads the file into one of these first,
// so a file that fails anywhere leaves the current design as it was.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/catalogue/Accessories.h"
#include "game/catalogue/Collections.h"
#include "game/catalogue/PartOfShoe.h"

namespace game {

struct SavedMaterialSlot {
    std::string
        materialName;  // "Sole", "Accessory", "Heel", "Inside", "InSole", "Metal", "Outside"
    int id = 0;        // a material of GlobalVariables::dicOfAllMaterials
    int idOfCombination = 0;
    bool reverseColorsComb = false;
};

struct SavedDesign {
    std::string typeOfShoes;
    std::string heightOfShoes;
    bool isPlatform = false;
    // New records holding the file's values (price 0); null when the file has none.
    std::shared_ptr<FrontShoe> frontShoe;
    std::shared_ptr<BackShoe> backShoe;
    std::shared_ptr<FrontSole> frontSole;
    std::shared_ptr<BackSole> backSole;
    std::vector<SavedMaterialSlot> materials;
    List<Accessories> decorations;
};

// The slots a design file holds, in the order they are written ("Outline" follows "Sole").
inline constexpr const char* kSavedSlots[] = {"Sole",   "Accessory", "Heel",   "Inside",
                                              "InSole", "Metal",     "Outside"};

}  // namespace game
