/*
 * Searches the scene for the camera afresh on each call, inactive objects included, then reaches
 * the component by type name and turns a missing camera, component, method or field into null or
 * false, so no pointer is held between calls.
 */
#include "game/shell/StandComponents.h"

#include <string>

#include "engine/core/GameObject.h"

namespace game {

engine::GameObject* SceneCameraObject() {
    return engine::GameObject::FindIncludingInactive(kSceneCameraPath);
}

engine::Component* StandComponent(std::string_view typeName) {
    engine::GameObject* camera = SceneCameraObject();
    return camera ? camera->GetComponent(typeName) : nullptr;
}

bool CallStandComponent(std::string_view typeName, std::string_view method,
                        const engine::Value& arg) {
    engine::Component* c = StandComponent(typeName);
    return c && engine::Registry::Call(*c, method, arg);
}

bool SetStandField(std::string_view typeName, std::string_view field, std::string_view value) {
    engine::Component* c = StandComponent(typeName);
    if (!c) return false;
    // A component without type information counts as having no such field.
    const engine::FieldInfo* info = c->type() ? c->type()->FindField(field) : nullptr;
    return info && info->SetFromString(*c, value);
}

}  // namespace game
