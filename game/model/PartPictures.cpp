#include "game/model/PartPictures.h"

#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/ShoeKinds.h"

namespace game {

namespace {

// Converts the pointers to the base type; the parts stay shared with the catalogue. A null list
// gives an empty result.
template <class T>
std::vector<std::shared_ptr<PartOfShoe>> Widen(const List<T>* list) {
    std::vector<std::shared_ptr<PartOfShoe>> parts;
    if (list)
        for (const auto& p : *list) parts.push_back(p);
    return parts;
}

template <class T>
const List<T>* OfKind(const std::shared_ptr<std::map<std::string, List<T>>>& byKind,
                      std::string_view kind) {
    if (!byKind) return nullptr;
    // Uses find so that an unknown kind does not add an empty entry to the catalogue map. The
    // pointer returned points into that map.
    const auto it = byKind->find(std::string(kind));
    return it == byKind->end() ? nullptr : &it->second;
}

}  // namespace

namespace {

std::string UppersFolder(std::string_view typeOfShoes) {
    const char* kind = typeOfShoes == "boots"     ? "BOOTS"
                       : typeOfShoes == "regular" ? "REGULAR"
                                                  : "SANDALS";
    return std::string("Screens/") + kind;
}

constexpr std::string_view kSolesFolder = "Screens/SOLES";

}  // namespace

std::vector<std::string> PartPictureFolders(std::string_view typeOfShoes) {
    return {std::string(kSolesFolder), UppersFolder(typeOfShoes)};
}

std::string PartPictureFolder(std::string_view category, std::string_view typeOfShoes,
                              std::string_view heightOfHeels) {
    const std::string height(heightOfHeels);
    if (category == "frontShoes" || category == "backShoes")
        return UppersFolder(typeOfShoes) + "/" + height + "/";
    if (category == "frontSoles" || category == "backSoles") {
        const std::string soles = std::string(kSolesFolder) + "/" + height;
        if (heightOfHeels != kHighHeels) return soles + "/";
        return soles + (category == "backSoles" ? "/BACK/" : "/FRONT/");
    }
    return "";
}

std::string PartPicturePath(std::string_view category, std::string_view typeOfShoes,
                            std::string_view heightOfHeels, int id) {
    const std::string folder = PartPictureFolder(category, typeOfShoes, heightOfHeels);
    // An empty folder stays empty, so an unknown category never yields a bare id as a path.
    return folder.empty() ? folder : folder + std::to_string(id);
}

std::vector<std::shared_ptr<PartOfShoe>> PartsOfList(std::string_view category,
                                                     std::string_view typeOfShoes,
                                                     std::string_view heightOfHeels) {
    if (category == "frontShoes") return Widen(OfKind(GlobalVariables::dicFrontShoes, typeOfShoes));
    if (category == "backShoes") return Widen(OfKind(GlobalVariables::dicBackShoes, typeOfShoes));
    if (category == "backSoles") return Widen(GlobalVariables::listBackSoles.get());
    if (category == "frontSoles")
        return Widen(heightOfHeels == kHighHeels ? GlobalVariables::listFrontSoles.get()
                                                 : GlobalVariables::listTypeOfPlatform.get());
    return {};
}

}  // namespace game
