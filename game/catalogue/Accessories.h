// Accessories: a decoration (ribbon or rhinestone), in the catalogue or placed on the
// model with its local placement.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/catalogue/Collections.h"
#include "game/catalogue/ItemForBuying.h"

namespace engine {
class Transform;
}

namespace game {

class Accessories : public ItemForBuying {
public:
    NullableString name;      // the template object in the scene
    NullableString meshName;  // the model mesh a placed decoration sits on
    engine::Ref<engine::GameObject> typeOfShoe;
    int idOfColor = 0;  // rhinestones: the palette colour of the stone
    engine::Vector3 position{0};
    engine::Vector3 rotation{0};  // Euler angles, degrees
    engine::Vector3 scale{0};

    Accessories() = default;
    explicit Accessories(std::string name) : name(std::move(name)) {}
    Accessories(std::string name, std::string meshName)
        : name(std::move(name)), meshName(std::move(meshName)) {}

    // Copies the local position, Euler angles and scale of `transform`.
    void SetTransoform(const engine::Transform& transform);
};

}  // namespace game
