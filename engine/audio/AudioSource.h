// AudioSource: plays a clip from an object: the click sounds under "AudioSources" and
// the background music. Switching the object off stops it; playOnAwake plays it each
// time the object comes on.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
public:
    AudioSource();
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<const AudioClip> clip);
    // The clip by resource path ("Sounds/Button"), for scene files. A clip still to come
    // (the browser fetches the music after the start) is taken when it lands, and plays
    // then if Play was asked for meanwhile.
    std::string clipPath() const { return clipPath_; }
    void SetClipPath(std::string path);

    // Plays from the start (again, if it was playing). Logged and ignored without a
    // clip or on a disabled source.
    void Play();
    void Stop();
    bool isPlaying() const;
    float time() const;  // seconds into the clip

    float volume() const { return volume_; }
    void SetVolume(float volume);  // 0..1
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    // Muted sources go on playing, unheard.
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    bool playOnAwake = true;

    void OnEnable() override;
    void OnDisable() override;

private:
    float HeardVolume() const { return mute_ ? 0.0f : volume_; }

    std::shared_ptr<const AudioClip> clip_;
    std::string clipPath_;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    AudioMixer::VoiceId voice_ = 0;
    bool arriving_ = false;        // the clip at clipPath_ is on its way
    bool playWhenLanded_ = false;  // Play was asked for while it was
};

}  // namespace engine
