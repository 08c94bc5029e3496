// DesignMaker: a design put together in code on the running game's stand, as a player
// would build it: kind, heel height and catalogue parts through the model component,
// slot materials and colour combinations through the material component (a card, then
// a colour button, the switch when reversed), and decorations made by the decoration
// component where a ray from a point of the screen meets the shoe (the way a tap
// places them).
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/decorations/AccessoriesMenager.h"
#include "game/materials/MaterialMenager.h"
#include "game/model/ModelMenager.h"
#include "game/model/Shoe.h"
#include "game/shell/StandComponents.h"

namespace testing_support {

struct DesignRecipe {
    std::string kind = "regular";
    std::string height = "HighHeels";
    int frontShoe = -1000, backShoe = -1000, frontSole = -1000, backSole = -1000;  // -1000: default
    struct Slot {
        const char* name;
        int material;
        int combination;
        bool reverse;
    };
    std::vector<Slot> slots;
    struct Decoration {
        int id;
        float x, y;  // fractions of the screen, y up
    };
    std::vector<Decoration> decorations;
};

template <class T>
std::shared_ptr<T> PartById(const game::List<T>* list, int id) {
    if (list)
        for (const auto& p : *list)
            if (p->id == id) return p;
    return nullptr;
}

int PlaceDecorations(const DesignRecipe& recipe);

// Builds the design on the stand; returns how many decorations found the shoe.
inline int MakeDesign(const DesignRecipe& recipe) {
    using namespace game;
    auto* model = SceneCameraObject()->GetComponent<ModelMenager>();
    model->SetTypeOfShoes(recipe.kind);
    model->SetHeightOfHeels(recipe.height);
    const bool high = recipe.height == "HighHeels";
    model->ResetSelection(
        PartById(&(*GlobalVariables::dicBackShoes)[recipe.kind], recipe.backShoe),
        PartById(GlobalVariables::listBackSoles.get(), recipe.backSole),
        PartById(high ? GlobalVariables::listFrontSoles.get()
                      : GlobalVariables::listTypeOfPlatform.get(),
                 recipe.frontSole),
        PartById(&(*GlobalVariables::dicFrontShoes)[recipe.kind], recipe.frontShoe));
    Shoe& shoe = *GlobalVariables::currentShoe;
    auto* materials = SceneCameraObject()->GetComponent<MaterialMenager>();
    for (const auto& s : recipe.slots) {
        // The slot chosen without the slot button's turn and flash, which would turn the
        // stand; the card and the colour button as the player taps them.
        shoe.currentMaterialName = std::string(s.name);
        SubstanceMaterial card = *GlobalVariables::dicOfAllMaterials->at(s.material);
        materials->SetMaterial(card, false);
        shoe.ReturnMaterial(s.name)->reverseColorsComb = s.reverse;
        materials->ChangeColor(*GlobalVariables::dicOfColorCombinations->at(s.combination));
    }
    return PlaceDecorations(recipe);
}

// The recipe's decorations alone, each as a tap places it; returns how many found the shoe.
inline int PlaceDecorations(const DesignRecipe& recipe) {
    using namespace game;
    auto* decorations = SceneCameraObject()->GetComponent<AccessoriesMenager>();
    int placed = 0;
    engine::Camera* camera = engine::Camera::main();
    for (const auto& d : recipe.decorations) {
        engine::RaycastHit hit;
        // The nearest point round the asked one where a tap may place a decoration (a
        // heel, upper or accessory surface), ring by ring.
        bool found = false;
        for (int ring = 0; ring < 12 && !found; ++ring)
            for (int step = 0; step < std::max(1, ring * 8) && !found; ++step) {
                const float a = 6.2831853f * static_cast<float>(step) / std::max(1, ring * 8);
                const float r = 0.01f * static_cast<float>(ring);
                const engine::Vector2 pixel((d.x + r * std::cos(a)) * engine::Screen::width(),
                                            (d.y + r * std::sin(a)) * engine::Screen::height());
                found = engine::Physics::Raycast(camera->ScreenPointToRay(pixel), hit,
                                                 engine::Physics::Infinity, 1 << 11) &&
                        decorations->CanSetAccessories(hit);
            }
        if (!found) continue;
        decorations->typeOfAccessories.clear();  // the kind follows the id
        engine::GameObject* copy = decorations->CreateAccessories(d.id);
        if (!copy) continue;
        if (copy->transform()->childCount() > 0)
            if (auto* r =
                    copy->transform()->GetChild(0)->gameObject()->GetComponent<engine::Renderer>())
                r->SetEnabled(true);
        decorations->currentAccessories = copy;
        decorations->ChangeAccesoriesPosition(hit);
        decorations->currentAccessories = nullptr;
        ++placed;
    }
    return placed;
}

}  // namespace testing_support
