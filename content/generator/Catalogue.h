// Catalogue: the parts of the shipped "Shoes" document, as the generator needs them.
//
// Only what decides object names and shapes is read: groups, object names, part lists
// and the flags of each part. A missing required element or attribute throws, naming
// the file and the element, so a broken catalogue stops the build instead of
// producing a model that lacks objects.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace content {

struct CataloguePart {
    std::string element;  // "frontShoe", "backShoe", "frontSole", "backSole"
    std::string kind;     // "boots", "regular", "sandals"; empty for soles
    std::string groupName;
    std::string objectName;
    std::string middleName;
    int id = 0;
    bool pointy = false;
    bool large = false;
    bool middleLeft = false;
    bool middleRight = false;
    bool isPlatform = true;
    std::vector<std::string> parts;        // "part" children
    std::vector<std::string> partsMiddle;  // "partMiddle" children
};

struct Catalogue {
    std::map<std::string, std::vector<CataloguePart>> frontShoes;  // by kind
    std::map<std::string, std::vector<CataloguePart>> backShoes;
    std::vector<CataloguePart> frontSoles;  // the document's own, all platforms
    std::vector<CataloguePart> backSoles;
};

Catalogue ReadCatalogue(const std::string& path);
Catalogue ReadCatalogueText(const std::string& xml, const std::string& fileName);

// The soles every catalogue gets without listing them: the shared sole without
// platform and the platform one of the lower heels.
inline constexpr const char* kBuiltInSoleGroup = "Soles";
inline constexpr const char* kBuiltInSoleName = "ShoeBottom";

}  // namespace content
