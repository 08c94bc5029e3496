// AccessoriesDescription: on the root of every decoration object, template and placed
// copy alike: which catalogue decoration it is and of which kind.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class AccessoriesDescription : public engine::Component {
public:
    int idOfAccessoires = -1;
    std::string typeOfAccessories;  // "ribbons" or "rhinestones"
};

}  // namespace game
