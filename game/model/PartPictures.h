// PartPictures: the pictures of catalogue parts among the texture resources, and the
// parts each parts list offers. The parts list buttons and the category buttons of the
// parts screen load them; the picture tool renders exactly these.
//
// Categories are the parts list's: "frontShoes", "backShoes", "frontSoles", "backSoles".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/catalogue/PartOfShoe.h"

namespace game {

// "Screens/BOOTS|REGULAR|SANDALS/" + height + "/" for uppers (any kind but "boots" and
// "regular" is a sandal); "Screens/SOLES/" + height + "/" for soles, with "BACK/" or
// "FRONT/" added at "HighHeels". Empty for any other category.
std::string PartPictureFolder(std::string_view category, std::string_view typeOfShoes,
                              std::string_view heightOfHeels);

// Every folder the parts lists of a kind read, at any height: the soles first (every
// kind shows them).
std::vector<std::string> PartPictureFolders(std::string_view typeOfShoes);

// The resource path (no extension) of a part's picture: folder + id; empty when the
// category has no folder.
std::string PartPicturePath(std::string_view category, std::string_view typeOfShoes,
                            std::string_view heightOfHeels, int id);

// The parts a list of `category` shows, in catalogue order, from GlobalVariables: the
// uppers of the kind, every heel, and the catalogue front soles at "HighHeels" but the
// built-in platform choices below it. Empty for an unknown category or kind.
std::vector<std::shared_ptr<PartOfShoe>> PartsOfList(std::string_view category,
                                                     std::string_view typeOfShoes,
                                                     std::string_view heightOfHeels);

}  // namespace game
