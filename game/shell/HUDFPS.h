// HUDFPS: frames per second on the text of the scene object "FPS", averaged over each
// half second; green at 25 and above, yellow below.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

class HUDFPS : public engine::Component {
public:
    float updateInterval = 0.5f;

    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Text> text_;
    float accum_ = 0;
    int frames_ = 0;
    float timeleft_ = 0;
};

}  // namespace game
