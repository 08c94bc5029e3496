#include "engine/audio/AudioClip.h"

#include <cstring>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Workers.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Sdl.h"

namespace engine {

namespace {

// A conversion of audio in one format to the mixer's, set up with its own copy of the
// bytes so it can run anywhere. SDL's audio streams drop the resampler's tail on flush,
// so this uses a one-shot conversion.
struct Conversion {
    explicit Conversion(const Sdl& library) : sdl(library) {}

    const Sdl& sdl;
    SDL_AudioCVT cvt{};
    bool needed = false;
    std::vector<Uint8> buffer;

    // False when SDL cannot convert the format.
    bool Prepare(SDL_AudioFormat format, int channels, int rate) {
        const int built = sdl.BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate,
                                            AUDIO_F32SYS, AudioClip::kChannels, AudioClip::kRate);
        needed = built > 0;
        return built >= 0;
    }

    // Copies the bytes into a buffer with room for the converted samples.
    void Fill(const void* bytes, int length) {
        buffer.resize(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
        std::memcpy(buffer.data(), bytes, static_cast<std::size_t>(length));
        cvt.len = length;
    }

    // The converted samples; false (with SDL's error) when the conversion fails.
    bool Run(std::vector<float>& out) {
        cvt.buf = buffer.data();
        if (needed && sdl.ConvertAudio(&cvt) != 0) return false;
        const int converted = needed ? cvt.len_cvt : cvt.len;
        const std::size_t frameBytes = sizeof(float) * AudioClip::kChannels;
        out.resize(static_cast<std::size_t>(converted) / frameBytes * AudioClip::kChannels);
        std::memcpy(out.data(), buffer.data(), out.size() * sizeof(float));
        return true;
    }
};

bool Convert(const Sdl& sdl, SDL_AudioFormat format, int channels, int rate, const void* bytes,
             int length, std::vector<float>& out) {
    Conversion c(sdl);
    if (!c.Prepare(format, channels, rate)) return false;
    c.Fill(bytes, length);
    return c.Run(out);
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
    const Sdl* sdl = Sdl::Load();
    if (!sdl) {
        Log::Warning("AudioClip '" + clip->name_ + "': " + Sdl::loadError());
        return nullptr;
    }
    if (!Convert(*sdl, AUDIO_F32SYS, channels, rate, samples,
                 static_cast<int>(sizeof(float)) * frames * channels, clip->samples_)) {
        Log::Warning("AudioClip '" + clip->name_ + "': " + sdl->GetError());
        return nullptr;
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    const Sdl* sdl = Sdl::Load();
    if (!sdl) {
        Log::Warning("Cannot load the sound '" + path + "': " + Sdl::loadError());
        return nullptr;
    }
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!sdl->LoadWAV_RW(sdl->RWFromFile(path.c_str(), "rb"), 1, &wavFormat, &buffer, &length)) {
        Log::Warning("Cannot load the sound '" + path + "': " + sdl->GetError());
        return nullptr;
    }
    std::shared_ptr<Uint8> wav(buffer, sdl->FreeWAV);
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::filesystem::path(path).stem().string();
    auto conversion = std::make_shared<Conversion>(*sdl);
    if (length != 0 && !conversion->Prepare(wavFormat.format, wavFormat.channels, wavFormat.freq)) {
        Log::Warning("Cannot convert the sound '" + path + "': " + sdl->GetError());
        return nullptr;
    }
    if (length == 0) return clip;
    // The worker copies, converts and frees: the conversion buffer is several times the
    // file, and filling and freeing it cost the thread loading the scene more than the read.
    auto converted = std::make_shared<std::atomic<bool>>(false);
    clip->converted_ = converted;
    clip->converting_ = Workers::Run([conversion, wav, length, path, converted]() mutable {
        conversion->Fill(wav.get(), static_cast<int>(length));
        wav.reset();
        std::vector<float> samples;
        // Only running out of memory fails here; the clip is then silent.
        if (!conversion->Run(samples))
            Log::Warning("Cannot convert the sound '" + path + "': " + conversion->sdl.GetError());
        conversion.reset();
        // Told a moment before the future holds the samples: whoever asks then waits
        // that moment, never for the conversion.
        converted->store(true, std::memory_order_release);
        return samples;
    });
    return clip;
}

void AudioClip::TakeConverted() const {
    if (converting_.valid()) samples_ = converting_.get();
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
