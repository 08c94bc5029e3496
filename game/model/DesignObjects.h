// DesignObjects: the part objects that show a whole design, by the naming rules of
// PartObjectNames.h, as one list: what the model assembly leaves shown once a design's
// parts are on. The --shoe studio and the picture tool show designs with it; the tests
// hold the model assembly to it.
//
// The sole and heel follow the front upper's toe, as they do once the upper is seated.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/catalogue/PartOfShoe.h"

namespace game {

struct DesignObject {
    std::string path;      // below "Shoes": height/group node/position/name
    std::string category;  // whose object: "frontShoes", "backShoes", "frontSoles", "backSoles"
};

struct DesignObjects {
    std::vector<DesignObject> objects;
    engine::Vector3 shoesPosition{0};  // local position of "Shoes"
    std::string shadow;                // picture under "Shadows/"
};

// The parts of a design; a null part is the default one.
struct DesignParts {
    std::shared_ptr<const FrontShoe> frontShoe;
    std::shared_ptr<const BackShoe> backShoe;
    std::shared_ptr<const FrontSole> frontSole;
    std::shared_ptr<const BackSole> backSole;
};

// The default parts of a kind at a height, from the parsed catalogue (GlobalVariables):
// the first front and back upper of the kind, the first catalogue front sole at
// "HighHeels" and the first built-in sole below it, the first heel. Throws
// std::invalid_argument for a kind or height that has no parts.
DesignObjects FormDefaultDesign(const std::string& kind, const std::string& height);
DesignObjects FormDesign(const std::string& kind, const std::string& height,
                         const DesignParts& parts);

}  // namespace game
