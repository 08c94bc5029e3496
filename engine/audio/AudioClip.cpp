#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

namespace engine {

namespace {

// Converts `length` bytes of audio in `format` to the mixer's format. SDL's audio
// streams drop the resampler's tail on flush, so this uses a one-shot conversion.
bool Convert(SDL_AudioFormat format, int channels, int rate, const void* bytes, int length,
             std::vector<float>& out) {
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate,
                                        AUDIO_F32SYS, AudioClip::kChannels, AudioClip::kRate);
    if (built < 0) return false;
    std::vector<Uint8> buffer(static_cast<std::size_t>(length) *
                              static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), bytes, static_cast<std::size_t>(length));
    cvt.buf = buffer.data();
    cvt.len = length;
    if (built > 0 && SDL_ConvertAudio(&cvt) != 0) return false;
    const int converted = built > 0 ? cvt.len_cvt : length;
    const std::size_t frameBytes = sizeof(float) * AudioClip::kChannels;
    out.resize(static_cast<std::size_t>(converted) / frameBytes * AudioClip::kChannels);
    std::memcpy(out.data(), buffer.data(), out.size() * sizeof(float));
    return true;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, const float* samples,
                                                  int frames, int channels, int rate) {
    if (!samples || frames < 0 || channels < 1 || channels > 2 || rate <= 0) {
        Log::Warning("AudioClip '" + name + "': unusable samples");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::move(name);
    if (frames == 0) return clip;
    if (!Convert(AUDIO_F32SYS, channels, rate, samples,
                 static_cast<int>(sizeof(float)) * frames * channels, clip->samples_)) {
        Log::Warning("AudioClip '" + clip->name_ + "': " + SDL_GetError());
        return nullptr;
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wavFormat, &buffer, &length)) {
        Log::Warning("Cannot load the sound '" + path + "': " + SDL_GetError());
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::filesystem::path(path).stem().string();
    const bool ok = length == 0 || Convert(wavFormat.format, wavFormat.channels, wavFormat.freq,
                                           buffer, static_cast<int>(length), clip->samples_);
    SDL_FreeWAV(buffer);
    if (!ok) {
        Log::Warning("Cannot convert the sound '" + path + "': " + SDL_GetError());
        return nullptr;
    }
    return clip;
}

std::shared_ptr<const AudioClip> LoadAudioClip(std::string_view resourcePath) {
    const auto file = Resources::Resolve(resourcePath, {".wav"});
    if (!file) {
        Log::Warning("No sound '" + std::string(resourcePath) + "' in " + Resources::assetsPath());
        return nullptr;
    }
    // By file, so a different assets folder loads its own sounds.
    static std::map<std::string, std::shared_ptr<const AudioClip>> cache;
    auto& slot = cache[file->string()];
    if (!slot) slot = AudioClip::LoadWav(file->string());
    return slot;
}

}  // namespace engine
