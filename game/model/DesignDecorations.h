// DesignDecorations: the placed decorations of a design as a saved design sees them: the
// catalogue id each placed copy stands for, and a copy made again from a saved entry.
//
// A placed copy is the scene template "ShoeStandScene/RotationHolder/Decorations/<name>"
// instantiated under ".../Decorations/Created" and named <name>_<counter>. Its catalogue
// id travels on its AccessoriesDescription (field "idOfAccessoires") where that
// component is registered; otherwise this file remembers it.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "game/catalogue/Accessories.h"

namespace game {

class DesignDecorations {
public:
    DesignDecorations() = delete;

    // The catalogue decoration of that id (ribbons, then rhinestones), or null.
    static std::shared_ptr<Accessories> FindInCatalogue(int id);
    // The catalogue id recorded on a placed copy; by its name when none is recorded,
    // -1 when the name is no catalogue decoration either.
    static int IdOf(const engine::GameObject& placed);
    static void RecordId(engine::GameObject& placed, int id);
    // The name a design file keeps for a placed copy: its name up to the first "_".
    static std::string CatalogueName(const std::string& objectName);
    // A copy of catalogue decoration `id` under "Created", shown, not yet placed; null
    // (logged) when the id or its template is unknown.
    static engine::GameObject* Create(int id);
};

}  // namespace game
