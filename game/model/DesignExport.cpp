#include "game/model/DesignExport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "game/catalogue/ScenePaths.h"
#include "game/materials/ExportLooks.h"
#include "game/model/Shoe.h"

namespace game {

namespace {

constexpr const char* kRotationHolder = scene::kRotationHolder;
// Where the showcase stands each shoe of the pair (the generator's nodes).
constexpr const char* kLeftPlace = scene::kShoesLeftCopy;
constexpr const char* kRightPlace = scene::kShoesRightCopy;
constexpr float kPairOffset = 0.7f;  // when the model has no such nodes

// The place's whole local transform: where it stands and how it is turned out.
engine::Matrix4 PlaceOf(const char* path, float fallbackZ) {
    const engine::GameObject* go = engine::GameObject::FindIncludingInactive(path);
    return go ? go->transform()->localMatrix()
              : glm::translate(engine::Matrix4(1), engine::Vector3(0, 0, fallbackZ));
}

std::string NameOf(const PartOfShoe* part) {
    return part && part->objectName ? *part->objectName : std::string();
}

}  // namespace

std::string DesignExport::FilePath() {
    return engine::Application::persistentDataPath() + "/" + kFileName;
}

engine::ModelExport DesignExport::Capture(const Shoe& shoe) {
    std::vector<const engine::GameObject*> objects;
    for (const auto& o : shoe.refToOriginalModels)
        if (o) objects.push_back(o.get());
    int decorations = 0;
    for (const auto& [holder, mesh] : shoe.accessories) {
        if (!holder || holder->transform()->childCount() == 0) continue;
        objects.push_back(holder->transform()->GetChild(0)->gameObject());
        ++decorations;
    }
    const engine::GameObject* holder = engine::GameObject::FindIncludingInactive(kRotationHolder);
    const engine::Transform* frame = holder ? holder->transform() : nullptr;

    const engine::Matrix4 right = PlaceOf(kRightPlace, -kPairOffset);
    const engine::Matrix4 left =
        glm::scale(PlaceOf(kLeftPlace, kPairOffset), engine::Vector3(1, 1, -1));
    engine::ExportSettings settings;
    settings.generator = "Heelcraft";
    settings.copyright = "A design made in Heelcraft";
    settings.extras = {
        {"kind", shoe.typeOfShoes.value_or("")},      {"height", shoe.heightOfHeels.value_or("")},
        {"frontUpper", NameOf(shoe.frontShoe.get())}, {"backUpper", NameOf(shoe.backShoe.get())},
        {"frontSole", NameOf(shoe.frontSole.get())},  {"heel", NameOf(shoe.backSole.get())},
        {"decorations", std::to_string(decorations)},
    };
    settings.lookOf = &ExportLooks::LookOf;
    return engine::ModelExport::Capture(
        {{kRightShoe, right, frame, objects}, {kLeftShoe, left, frame, objects}}, settings);
}

}  // namespace game
