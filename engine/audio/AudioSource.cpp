#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/AssetPacks.h"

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

namespace {

// The sources whose clip is still to come.
std::vector<Ref<AudioSource>>& Arriving() {
    static std::vector<Ref<AudioSource>> arriving;
    return arriving;
}

}  // namespace

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    Stop();
    arriving_ = false;
    clip_ = std::move(clip);
    clipPath_ = clip_ ? clip_->name() : std::string();
}

void AudioSource::SetClipPath(std::string path) {
    if (!path.empty() && AssetPacks::Arriving(path, false)) {
        SetClip(nullptr);
        clipPath_ = std::move(path);
        arriving_ = true;
        static const bool listening = (AssetPacks::OnLanded([] {
                                           auto& arriving = Arriving();
                                           for (auto it = arriving.begin(); it != arriving.end();) {
                                               AudioSource* source = it->get();
                                               if (source && source->arriving_ &&
                                                   AssetPacks::Arriving(source->clipPath_, false)) {
                                                   ++it;
                                                   continue;
                                               }
                                               it = arriving.erase(it);
                                               if (!source || !source->arriving_) continue;
                                               const bool play = source->playWhenLanded_;
                                               source->SetClipPath(source->clipPath_);
                                               if (play && source->isActiveAndEnabled())
                                                   source->Play();
                                           }
                                       }),
                                       true);
        (void)listening;
        Arriving().push_back(Ref<AudioSource>(this));
        return;
    }
    SetClip(path.empty() ? nullptr : LoadAudioClip(path));
    clipPath_ = std::move(path);
}

void AudioSource::Play() {
    if (!clip_ && arriving_) {
        playWhenLanded_ = true;
        return;
    }
    if (!clip_) {
        Log::Warning("AudioSource on '" + name() + "' has no clip to play");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + name() + "' is disabled and cannot play");
        return;
    }
    AudioMixer& mixer = Audio::mixer();
    mixer.Stop(voice_);
    voice_ = mixer.Play(clip_, HeardVolume(), loop_);
}

void AudioSource::Stop() {
    playWhenLanded_ = false;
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
