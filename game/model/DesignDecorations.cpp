/*
 * Makes decoration copies from catalogue ids and finds the id again from a copy. Create clones a
 * scene template, names the clone and hands it to RecordId; IdOf later reads that record back. The
 * id is kept on the description component when its type and field are registered, otherwise in a
 * map private to this code, and the object's name is the last resort.
 */
#include "game/model/DesignDecorations.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/catalogue/GlobalVariables.h"

namespace game {

namespace {

constexpr const char* kDecorations = "ShoeStandScene/RotationHolder/Decorations";
constexpr const char* kDescription = "AccessoriesDescription";
constexpr const char* kIdField = "idOfAccessoires";

// Keyed by reference and kept for the whole run. A function-local static is built at its first
// use, so it does not depend on the start-up order of other globals.
std::map<engine::Ref<engine::GameObject>, int, engine::RefLess>& Remembered() {
    static std::map<engine::Ref<engine::GameObject>, int, engine::RefLess> ids;
    return ids;
}

// Null means that the component type or its field is not registered, and sends both RecordId and
// IdOf to the map.
const engine::FieldInfo* IdField() {
    const engine::TypeInfo* type = engine::Registry::Find(kDescription);
    return type ? type->FindField(kIdField) : nullptr;
}

}  // namespace

// Ribbons are searched first, so a ribbon wins if a rhinestone has the same id. A list that is not
// loaded is skipped.
std::shared_ptr<Accessories> DesignDecorations::FindInCatalogue(int id) {
    for (const auto* list : {&GlobalVariables::listOfRibbons, &GlobalVariables::listOfRhinestones})
        if (*list)
            for (const auto& a : **list)
                if (a->id == id) return a;
    return nullptr;
}

// "Bow_12" gives "Bow". Without an underscore find returns npos and the whole name is kept. A
// catalogue name that itself contains an underscore would be cut short, so the lookup by name in
// IdOf relies on names without one.
std::string DesignDecorations::CatalogueName(const std::string& objectName) {
    return objectName.substr(0, objectName.find('_'));
}

// Tries the component, then the map, then the name; the order matters because a recorded id is
// exact, while a name finds just the first catalogue entry that bears it.
int DesignDecorations::IdOf(const engine::GameObject& placed) {
    if (const engine::FieldInfo* field = IdField())
        if (const engine::Component* d = placed.GetComponent(kDescription)) {
            const engine::FieldValue v = field->get(*d);
            if (const int* id = std::get_if<int>(&v)) return *id;
        }
    auto& ids = Remembered();
    // Drops entries whose object is gone, so the map does not grow with every decoration ever
    // removed.
    std::erase_if(ids, [](const auto& e) { return !e.first; });
    if (auto it =
            ids.find(engine::Ref<engine::GameObject>(const_cast<engine::GameObject*>(&placed)));
        it != ids.end())
        return it->second;
    const std::string name = CatalogueName(placed.name());
    for (const auto* list : {&GlobalVariables::listOfRibbons, &GlobalVariables::listOfRhinestones})
        if (*list)
            for (const auto& a : **list)
                if (a->name == name) return a->id;
    return -1;
}

// The component is added when the copy lacks one. Only if it cannot be added or refuses the value
// does the id go to the map, where a second record for the same object replaces the first.
void DesignDecorations::RecordId(engine::GameObject& placed, int id) {
    if (IdField()) {
        engine::Component* d = placed.GetComponent(kDescription);
        if (!d) d = placed.AddComponent(kDescription);
        if (d && IdField()->SetFromString(*d, std::to_string(id))) return;
    }
    Remembered()[engine::Ref<engine::GameObject>(&placed)] = id;
}

engine::GameObject* DesignDecorations::Create(int id) {
    const std::shared_ptr<Accessories> record = FindInCatalogue(id);
    // The search includes inactive objects, so a design can be restored while the decorations are
    // hidden.
    engine::GameObject* root = engine::GameObject::FindIncludingInactive(kDecorations);
    engine::Transform* tmpl =
        record && root ? root->transform()->Find(record->name.value_or("")) : nullptr;
    engine::Transform* created = root ? root->transform()->Find("Created") : nullptr;
    // Covers an unknown id, a missing template and a missing "Created" node alike; the caller gets
    // null and can go on with the other decorations.
    if (!tmpl || !created) {
        engine::Log::Warning("Saved design: no decoration " + std::to_string(id) +
                             (record ? " (" + record->name.value_or("") + ")" : std::string()) +
                             " to place; it is left out");
        return nullptr;
    }
    // One counter serves all decorations and never restarts during a run: a "Bow" and then a
    // "Pearl" become "Bow_1" and "Pearl_2", so names stay distinct.
    static int counter = 0;
    engine::GameObject* copy = engine::GameObject::Instantiate(tmpl->gameObject(), created);
    copy->SetName(*record->name + "_" + std::to_string(++counter));
    // The template may be hidden in the scene and the clone takes over its state, so the copy and
    // its first child's renderer are switched on explicitly.
    copy->SetActive(true);
    if (copy->transform()->childCount() > 0)
        if (auto* r =
                copy->transform()->GetChild(0)->gameObject()->GetComponent<engine::Renderer>())
            r->SetEnabled(true);
    RecordId(*copy, id);
    return copy;
}

}  // namespace game
