// DisableEnableMeshRender: prepares the model and the interface when the game scene is
// created. Model objects get names the model assembly can find (copy numbers such as
// " (1)" trimmed), their renderers switched by setOnOf, and a disabled mesh collider;
// every mesh object and every control of the interface gets ScrollBarDisableRotOfModel.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace game {

class DisableEnableMeshRender : public engine::Component {
public:
    bool setOnOf = false;  // renderers on or off
    engine::Ref<engine::GameObject> rootOfShoe;
    engine::Ref<engine::GameObject> rootOfGUI;  // "UiCanvasMainMenu" when not set

    // The name without trailing blanks and trailing bracketed groups: "Heel (1) (2)" -> "Heel".
    static std::string CleanName(std::string_view name);

    void Awake() override;

private:
    void PrepareModel(engine::Transform& parent) const;
    void PrepareInterface(engine::Transform& parent, const engine::Transform* background) const;
};

}  // namespace game
