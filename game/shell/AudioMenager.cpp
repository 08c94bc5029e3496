/*
 * Collects the sound objects and gives each button under the interface root a click listener,
 * once, in Start; PlayAudioClip then finds the sound by child name on each call. Buttons added
 * after Start get no click sound.
 */
#include "game/shell/AudioMenager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"

namespace game {

void AudioMenager::Start() {
    if (!UIRoot) UIRoot = engine::GameObject::Find("UiCanvasMainMenu");
    if (!audioSources) audioSources = engine::GameObject::Find("AudioSources");
    audioClips.clear();
    if (audioSources) {
        for (engine::Transform* child : audioSources->transform()->children()) {
            audioClips.emplace_back(child->gameObject());
            // Keeps a sound from playing by itself when its object is activated later.
            if (auto* source = child->gameObject()->GetComponent<engine::AudioSource>())
                source->playOnAwake = false;
        }
    }
    if (UIRoot) AddClickSounds(*UIRoot->transform());
}

void AudioMenager::AddClickSounds(engine::Transform& parent) {
    for (engine::Transform* child : parent.children()) {
        if (auto* button = child->gameObject()->GetComponent<engine::Button>()) {
            // The button may outlive this component; the Ref turns a later click into a no-op
            // instead of a call on a destroyed object.
            engine::Ref<AudioMenager> self(this);
            button->onClick.AddListener([self] {
                if (self) self->PlayAudioClip("Button");
            });
        }
        AddClickSounds(*child);
    }
}

void AudioMenager::PlayAudioClip(std::string name) {
    // Read on each call, so a changed setting counts from the next sound on. A missing key means
    // silent.
    if (!engine::PlayerPrefs::HasKey("sound") || engine::PlayerPrefs::GetString("sound") != "true")
        return;
    engine::Transform* child = audioSources ? audioSources->transform()->Find(name) : nullptr;
    auto* source = child ? child->gameObject()->GetComponent<engine::AudioSource>() : nullptr;
    if (!source) {
        engine::Log::Warning("AudioMenager: no sound '" + name + "' under AudioSources");
        return;
    }
    source->Play();
}

ENGINE_REGISTER_COMPONENT(AudioMenager, engine::Component) {
    type.Field("UIRoot", &AudioMenager::UIRoot);
    type.Field("audioSources", &AudioMenager::audioSources);
    type.Method("PlayAudioClip", &AudioMenager::PlayAudioClip);
}

}  // namespace game
