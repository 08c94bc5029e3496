// DefaultDesign: which part objects show the default shoe of a kind at a heel height,
// and putting them on a loaded shoe model.
//
// A stand-in for the game's model assembly, used by the executable's --shoe option to
// look at the generated model: the first front upper and back upper of the kind, the
// first catalogue front sole at "HighHeels" (the built-in platform sole below), the
// first heel, "Shoes" lifted by the height table. The model assembly replaces it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace app {

struct DefaultDesign {
    std::vector<std::string> objects;  // paths below "Shoes": height/group/position/name
    engine::Vector3 shoesPosition{0};  // local position of "Shoes"
    std::string shadow;                // picture under "Shadows/"
};

// From the parsed catalogue (GlobalVariables). Throws std::invalid_argument for a kind
// or height that has no parts.
DefaultDesign FormDefaultDesign(const std::string& kind, const std::string& height);

// Hides every part renderer under "ShoeStandScene"'s "Shoes", shows the design's objects
// and places "Shoes". Returns the number of design objects that were missing.
int ShowDefaultDesign(engine::GameObject& shoeStandScene, const DefaultDesign& design);

}  // namespace app
