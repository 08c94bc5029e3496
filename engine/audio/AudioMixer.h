// AudioMixer: the voices that sound now, added together into the output buffer.
//
// The audio device's callback calls Mix from SDL's audio thread; the game changes
// voices from the main thread, so every call takes the mixer's lock. Each voice plays
// a clip at a volume (0..1), once or looping; the sum is clipped to -1..1.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class AudioClip;

class AudioMixer {
public:
    using VoiceId = std::uint64_t;  // 0 is no voice

    // Starts a voice; 0 when the clip is null or empty.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop);
    void Stop(VoiceId voice);
    void StopAll();
    void SetVolume(VoiceId voice, float volume);
    void SetLoop(VoiceId voice, bool loop);
    bool IsPlaying(VoiceId voice) const;
    // Seconds into the clip; 0 when the voice has ended.
    float Time(VoiceId voice) const;
    int voiceCount() const;

    // Writes `frames` interleaved stereo frames of the mix into `out` and moves every
    // voice on; voices that reach their end drop out.
    void Mix(float* out, int frames);

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        float volume;
        bool loop;
        int position;  // frames
    };
    const Voice* Find(VoiceId voice) const;

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId next_ = 1;
};

}  // namespace engine
