// PictureList: every part picture the parts lists and the category buttons can load,
// from the parsed catalogue (GlobalVariables), by the game's own rules (PartPictures.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/catalogue/PartOfShoe.h"

namespace content {

struct PartPicture {
    std::string path;      // resource path without extension: "Screens/REGULAR/HighHeels/30"
    std::string category;  // "frontShoes", "backShoes", "frontSoles", "backSoles"
    std::string kind;      // the kind of shoe the part is shown on
    std::string height;
    std::shared_ptr<game::PartOfShoe> part;
};

// Sorted by path, one entry per path. Sole pictures do not depend on the kind; they show
// the part on a regular shoe. Throws std::runtime_error when two different parts would
// share a picture (ids repeated in the catalogue).
std::vector<PartPicture> ListPartPictures();

}  // namespace content
