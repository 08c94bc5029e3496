// DefaultDesign: which part objects show the default shoe of a kind at a heel height,
// and putting them on a loaded shoe model.
//
// A stand-in for the game's model assembly, used by the executable's --shoe option to
// look at the generated model: the first front upper and back upper of the kind, the
// first catalogue front sole at "HighHeels" (the built-in platform sole below), the
// first heel, "Shoes" lifted by the height table. The model assembly replaces it. The
// picture tool also forms designs with one part changed, to show that part on the shoe.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/catalogue/PartOfShoe.h"

namespace engine {
class GameObject;
}

namespace app {

struct DesignObject {
    std::string path;      // below "Shoes": height/group/position/name
    std::string category;  // whose object: "frontShoes", "backShoes", "frontSoles", "backSoles"
};

struct DefaultDesign {
    std::vector<DesignObject> objects;
    engine::Vector3 shoesPosition{0};  // local position of "Shoes"
    std::string shadow;                // picture under "Shadows/"
};

// The parts of a design; a null part is the default one.
struct DesignParts {
    std::shared_ptr<const game::FrontShoe> frontShoe;
    std::shared_ptr<const game::BackShoe> backShoe;
    std::shared_ptr<const game::FrontSole> frontSole;
    std::shared_ptr<const game::BackSole> backSole;
};

// From the parsed catalogue (GlobalVariables). Throws std::invalid_argument for a kind
// or height that has no parts.
DefaultDesign FormDefaultDesign(const std::string& kind, const std::string& height);
DefaultDesign FormDesign(const std::string& kind, const std::string& height,
                         const DesignParts& parts);

// Hides every part renderer under "ShoeStandScene"'s "Shoes", shows the design's objects
// and places "Shoes". Returns the number of design objects that were missing.
int ShowDefaultDesign(engine::GameObject& shoeStandScene, const DefaultDesign& design);

}  // namespace app
