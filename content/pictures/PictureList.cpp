/*
 * Walks the combinations of height, kind and category and gathers their parts in a map keyed by
 * picture path, which both merges repeats and sorts the result.
 */
#include "content/pictures/PictureList.h"

#include <map>
#include <stdexcept>

#include "game/model/PartPictures.h"

namespace content {

std::vector<PartPicture> ListPartPictures() {
    // Regular first, so the kind-free sole pictures are taken on a regular shoe.
    static const char* const kinds[] = {"regular", "sandals", "boots"};
    static const char* const heights[] = {"HighHeels", "MediumHeels", "KittenHeels"};
    static const char* const categories[] = {"frontShoes", "backShoes", "frontSoles", "backSoles"};
    std::map<std::string, PartPicture> byPath;
    for (const char* height : heights)
        for (const char* kind : kinds)
            for (const char* category : categories)
                for (const auto& part : game::PartsOfList(category, kind, height)) {
                    // Must come before the path is built, which reads part->id.
                    if (!part) continue;
                    PartPicture picture{game::PartPicturePath(category, kind, height, part->id),
                                        category, kind, height, part};
                    // emplace keeps the entry already there, so a sole met again under "sandals"
                    // stays "regular".
                    const auto [it, added] = byPath.emplace(picture.path, picture);
                    // Compares pointers, not contents: the same object met again passes, but two
                    // equal copies under one path throw.
                    if (!added && it->second.part != part)
                        throw std::runtime_error("two parts would share the picture " +
                                                 picture.path + ": part ids must be unique");
                }
    std::vector<PartPicture> pictures;
    for (auto& [path, picture] : byPath) pictures.push_back(std::move(picture));
    return pictures;
}

}  // namespace content
