/*
 * Ties a component's settings to at most one mixer voice, held as an id in voice_. The setters
 * store the value first and then pass it to the voice if there is one, so a change is heard at
 * once and kept for the next Play. A clip that ends by itself leaves voice_ set, which is why
 * isPlaying asks the mixer.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace engine {

AudioSource::AudioSource() = default;

// A copy starts silent: the voice belongs to the original.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      playOnAwake(other.playOnAwake),
      clip_(other.clip_),
      clipPath_(other.clipPath_),
      volume_(other.volume_),
      loop_(other.loop_),
      mute_(other.mute_) {}

// Without this a looping voice would play on with no source left to stop it.
AudioSource::~AudioSource() { Stop(); }

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // The voice shares ownership of the old clip and would go on playing it after the swap.
    Stop();
    clip_ = std::move(clip);
    clipPath_ = clip_ ? clip_->name() : std::string();
}

void AudioSource::SetClipPath(std::string path) {
    SetClip(path.empty() ? nullptr : LoadAudioClip(path));
    // Replaces the bare name that SetClip stored. The path is kept even when loading failed, so
    // the property reads back as it was set.
    clipPath_ = std::move(path);
}

void AudioSource::Play() {
    if (!clip_) {
        Log::Warning("AudioSource on '" + name() + "' has no clip to play");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + name() + "' is disabled and cannot play");
        return;
    }
    AudioMixer& mixer = Audio::mixer();
    // A voice_ of 0 matches nothing here, since ids start at 1.
    mixer.Stop(voice_);
    voice_ = mixer.Play(clip_, HeardVolume(), loop_);
}

void AudioSource::Stop() {
    // The test also keeps a source that has not played from opening the audio output just to stop.
    if (voice_) Audio::mixer().Stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const { return voice_ && Audio::mixer().IsPlaying(voice_); }

float AudioSource::time() const { return voice_ ? Audio::mixer().Time(voice_) : 0.0f; }

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (voice_) Audio::mixer().SetVolume(voice_, HeardVolume());
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (voice_) Audio::mixer().SetLoop(voice_, loop);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (voice_) Audio::mixer().SetVolume(voice_, HeardVolume());
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

ENGINE_REGISTER_COMPONENT(AudioSource, Component) {
    type.Property("clip", &AudioSource::clipPath, &AudioSource::SetClipPath);
    type.Property("volume", &AudioSource::volume, &AudioSource::SetVolume);
    type.Property("loop", &AudioSource::loop, &AudioSource::SetLoop);
    type.Property("mute", &AudioSource::mute, &AudioSource::SetMute);
    type.Field("playOnAwake", &AudioSource::playOnAwake);
    type.Method("Play", &AudioSource::Play);
    type.Method("Stop", &AudioSource::Stop);
}

}  // namespace engine
