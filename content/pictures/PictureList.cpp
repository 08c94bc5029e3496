#include "content/pictures/PictureList.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/catalogue/ShoeKinds.h"
#include "game/model/PartPictures.h"

namespace content {

std::vector<PartPicture> ListPartPictures() {
    // Regular first, so the kind-free sole pictures are taken on a regular shoe.
    std::vector<std::string> kinds{"regular"};
    for (std::string_view kind : game::kShoeKinds)
        if (kind != "regular") kinds.emplace_back(kind);
    static const char* const categories[] = {"frontShoes", "backShoes", "frontSoles", "backSoles"};
    std::map<std::string, PartPicture> byPath;
    for (std::string_view heightName : game::kHeelHeights)
        for (const std::string& kind : kinds)
            for (const char* category : categories) {
                const std::string height(heightName);
                for (const auto& part : game::PartsOfList(category, kind, height)) {
                    if (!part) continue;
                    PartPicture picture{game::PartPicturePath(category, kind, height, part->id),
                                        category, kind, height, part};
                    const auto [it, added] = byPath.emplace(picture.path, picture);
                    if (!added && it->second.part != part)
                        throw std::runtime_error("two parts would share the picture " +
                                                 picture.path + ": part ids must be unique");
                }
            }
    std::vector<PartPicture> pictures;
    for (auto& [path, picture] : byPath) pictures.push_back(std::move(picture));
    return pictures;
}

}  // namespace content
