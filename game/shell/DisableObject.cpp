#include "game/shell/DisableObject.h"
#include "game/catalogue/ScenePaths.h"

#include "engine/core/Registry.h"

namespace game {

void DisableObject::Start() { blockAnimation = false; }

void DisableObject::LoadScroll() {
    // By name: the model component sits above the shell.
    engine::GameObject* camera = engine::GameObject::Find(scene::kSceneCamera);
    engine::Component* model = camera ? camera->GetComponent("ModelMenager") : nullptr;
    if (model) engine::Registry::Call(*model, "RefreshScrollHolder");
}

ENGINE_REGISTER_COMPONENT(DisableObject, engine::Component) {
    type.Field("blockAnimation", &DisableObject::blockAnimation);
    type.Method("LoadScroll", &DisableObject::LoadScroll);
    type.Method("EnableAnimation", &DisableObject::EnableAnimation);
    type.Method("BlockAnimation", &DisableObject::BlockAnimation);
}

}  // namespace game
