// AudioMenager: the click sounds. Each child of "AudioSources" holds one sound, played
// by the child's name; every button under the interface root clicks with "Button" (on
// top of what the button itself does). Silent unless the player's "sound" is "true".
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class AudioMenager : public engine::Component {
public:
    engine::Ref<engine::GameObject> UIRoot;        // "UiCanvasMainMenu" when not set
    engine::Ref<engine::GameObject> audioSources;  // "AudioSources" when not set
    std::vector<engine::Ref<engine::GameObject>> audioClips;

    void PlayAudioClip(std::string name);

    void Start() override;

private:
    void AddClickSounds(engine::Transform& parent);
};

}  // namespace game
