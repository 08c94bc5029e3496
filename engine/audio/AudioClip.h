// AudioClip: a sound held in memory in the mixer's format (32-bit float, stereo,
// 48 kHz), whatever the file had, so mixing is plain addition.
//
// Loaded from WAV files with SDL (any rate, 8/16/32-bit, mono or stereo), by resource
// path from the assets folder ("Sounds/Button" finds Sounds/Button.wav), or made from
// samples (generated sounds, tests). Clips are shared by the sources that play them.
//
// A WAV's conversion (resampling a minute of music takes tens of milliseconds) runs on a
// worker thread; the first to ask for the samples or their length waits for it. The mixer
// asks ready() first and plays a clip from the moment it is converted.
#pragma once

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;

    // Converts interleaved float samples of any rate and channel count (1 or 2). Null
    // (and a warning) when the input cannot be converted.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, const float* samples,
                                                  int frames, int channels, int rate);
    // Null (and a warning naming the file) when the file is missing or not a WAV, or its
    // format cannot be converted.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path);

    const std::string& name() const { return name_; }
    int frames() const { return static_cast<int>(samples().size() / kChannels); }
    float length() const { return static_cast<float>(frames()) / kRate; }  // seconds
    // Whether samples() and frames() answer without waiting for the conversion.
    bool ready() const { return !converted_ || converted_->load(std::memory_order_acquire); }
    // Interleaved L, R; from any thread (the mixer's too).
    const std::vector<float>& samples() const {
        std::call_once(ready_, [this] { TakeConverted(); });
        return samples_;
    }

private:
    void TakeConverted() const;

    std::string name_;
    mutable std::once_flag ready_;
    mutable std::future<std::vector<float>> converting_;
    // Set by the worker as its conversion ends; none when there was nothing to convert.
    std::shared_ptr<const std::atomic<bool>> converted_;
    mutable std::vector<float> samples_;
};

// The clip at a resource path ("Sounds/Button"), loaded once and shared afterwards.
// Null (logged) when there is no such sound.
std::shared_ptr<const AudioClip> LoadAudioClip(std::string_view resourcePath);

}  // namespace engine
