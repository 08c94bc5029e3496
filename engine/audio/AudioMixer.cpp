/*
 * Keeps a list of playing voices, adds their clips into an output buffer when Mix is called and
 * drops the ones that have finished. Play hands out an id and the other calls look the voice up by
 * it, so an id whose voice is gone is ignored or answers as ended. The list is shared between
 * threads, so each public call takes mutex_ before touching it.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"

namespace engine {

AudioMixer::VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, float volume,
                                     bool loop) {
    // A clip still converting is not waited for: its voice starts once it is ready.
    if (!clip || (clip->ready() && clip->frames() == 0)) return 0;
    std::lock_guard lock(mutex_);
    // Ids count up and are not reused, so a stale id held by a source cannot reach a later voice.
    const VoiceId id = next_++;
    voices_.push_back({id, std::move(clip), std::clamp(volume, 0.0f, 1.0f), loop, 0});
    return id;
}

void AudioMixer::Stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

void AudioMixer::StopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

void AudioMixer::SetVolume(VoiceId voice, float volume) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.id == voice) v.volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::SetLoop(VoiceId voice, bool loop) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.id == voice) v.loop = loop;
}

// The caller must hold mutex_, which cannot be locked twice by one thread. The pointer is good
// only until the lock is released.
const AudioMixer::Voice* AudioMixer::Find(VoiceId voice) const {
    for (const Voice& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    return voice != 0 && Find(voice);
}

float AudioMixer::Time(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(voice);
    return v ? static_cast<float>(v->position) / AudioClip::kRate : 0.0f;
}

int AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

void AudioMixer::Mix(float* out, int frames) {
    constexpr int C = AudioClip::kChannels;
    std::fill(out, out + static_cast<std::size_t>(frames) * C, 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        // A clip still converting is skipped with its position left at 0, so it later starts from
        // its beginning and the audio thread does not wait in samples().
        if (!v.clip->ready()) continue;
        const float* samples = v.clip->samples().data();
        const int length = v.clip->frames();
        int written = 0;
        // A looping clip of 100 frames at position 90, asked for 256 frames, is added in runs of
        // 10, 100, 100 and 46.
        while (written < frames && v.position < length) {
            const int n = std::min(frames - written, length - v.position);
            const float* from = samples + static_cast<std::size_t>(v.position) * C;
            float* to = out + static_cast<std::size_t>(written) * C;
            for (int i = 0; i < n * C; ++i) to[i] += from[i] * v.volume;
            written += n;
            v.position += n;
            if (v.position >= length && v.loop) v.position = 0;
        }
    }
    // A looping voice was wound back to 0 above, so it stays.
    std::erase_if(voices_,
                  [](const Voice& v) { return v.clip->ready() && v.position >= v.clip->frames(); });
    for (int i = 0; i < frames * C; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
