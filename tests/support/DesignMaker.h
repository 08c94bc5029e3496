// DesignMaker: a design put together in code on the running game's stand, as a player
// would build it: kind, heel height and catalogue parts through the model component,
// slot materials and colour combinations, and decorations stuck where a ray from a
// point of the screen meets the shoe (the way a tap places them).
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
#include "game/catalogue/GlobalVariables.h"
#include "game/model/DesignDecorations.h"
#include "game/model/DesignLooks.h"
#include "game/model/ModelMenager.h"
#include "game/model/Shoe.h"
#include "game/shell/StandComponents.h"

namespace testing_support {

struct DesignSpec {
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

// Builds the design on the stand; returns how many decorations found the shoe.
inline int MakeDesign(const DesignSpec& spec) {
    using namespace game;
    auto* model = SceneCameraObject()->GetComponent<ModelMenager>();
    model->SetTypeOfShoes(spec.kind);
    model->SetHeightOfHeels(spec.height);
    const bool high = spec.height == "HighHeels";
    model->ResetSelection(PartById(&(*GlobalVariables::dicBackShoes)[spec.kind], spec.backShoe),
                          PartById(GlobalVariables::listBackSoles.get(), spec.backSole),
                          PartById(high ? GlobalVariables::listFrontSoles.get()
                                        : GlobalVariables::listTypeOfPlatform.get(),
                                   spec.frontSole),
                          PartById(&(*GlobalVariables::dicFrontShoes)[spec.kind], spec.frontShoe));
    Shoe& shoe = *GlobalVariables::currentShoe;
    for (const auto& s : spec.slots) {
        SubstanceMaterial m = *GlobalVariables::dicOfAllMaterials->at(s.material);
        m.materialName = s.name;
        m.idOfCombination = s.combination;
        m.reverseColorsComb = s.reverse;
        shoe.SetMaterial(m);
    }
    DrawDesignSlots(shoe);
    int placed = 0;
    engine::Camera* camera = engine::Camera::main();
    for (const auto& d : spec.decorations) {
        engine::RaycastHit hit;
        // The nearest point round the asked one that meets the shoe, ring by ring.
        bool found = false;
        for (int ring = 0; ring < 12 && !found; ++ring)
            for (int step = 0; step < std::max(1, ring * 8) && !found; ++step) {
                const float a = 6.2831853f * static_cast<float>(step) / std::max(1, ring * 8);
                const float r = 0.01f * static_cast<float>(ring);
                const engine::Vector2 pixel((d.x + r * std::cos(a)) * engine::Screen::width(),
                                            (d.y + r * std::sin(a)) * engine::Screen::height());
                found = engine::Physics::Raycast(camera->ScreenPointToRay(pixel), hit,
                                                 engine::Physics::Infinity, 1 << 11);
            }
        if (!found) continue;
        engine::GameObject* copy = DesignDecorations::Create(d.id);
        if (!copy) continue;
        copy->transform()->SetPosition(hit.point + hit.smoothNormal * 0.005f);
        copy->transform()->SetRotation(engine::LookRotation(-hit.smoothNormal));
        shoe.accessories[copy] = hit.gameObject()->name();
        ++placed;
    }
    return placed;
}

}  // namespace testing_support
