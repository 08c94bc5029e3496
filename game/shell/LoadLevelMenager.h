// LoadLevelMenager: the loading scene. One frame after it starts it loads the game scene
// (number 1 of the build list) in the background, and its progress bar follows the load.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/SceneManager.h"

namespace engine {
class Image;
}

namespace game {

class LoadLevelMenager : public engine::Component {
public:
    std::shared_ptr<engine::SceneLoadOperation> async;
    engine::Ref<engine::Image> progressBar;  // a filled image; may be absent

    engine::Task LoadALevel(int index);
    engine::Task LoadALevel(std::string levelName);

    void Start() override;
    void LateUpdate() override;
};

}  // namespace game
