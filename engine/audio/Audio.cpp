/*
 * Owns the one mixer and decides what drives it. With a sound device, SDL's callback thread pulls
 * samples from the mixer; without one, a hook in the input phase mixes each frame's worth and
 * discards it, so sounds still advance and end. The first use of the mixer opens the output, and
 * Close returns everything to the unopened state.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Sdl.h"

namespace engine {

namespace {

struct Output {
    AudioMixer mixer;
    SDL_AudioDeviceID device = 0;
    // Means that Open has run, not that a device exists; `device` tells the two modes apart.
    bool open = false;
    bool subsystem = false;
    int silentHook = 0;
    double owedFrames = 0;  // silent mode: frame time not mixed yet
    std::vector<float> scratch;

    // The callback thread must stop before the mixer goes.
    ~Output() {
        if (device) Sdl::Load()->CloseAudioDevice(device);
    }
};

Output& State() {
    static Output output;
    return output;
}

// SDL counts in bytes and the mixer in frames, one frame being a float for each channel.
void Callback(void* mixer, Uint8* stream, int bytes) {
    static_cast<AudioMixer*>(mixer)->Mix(
        reinterpret_cast<float*>(stream),
        bytes / static_cast<int>(sizeof(float) * AudioClip::kChannels));
}

// Silent output: consume the frame's worth of sound.
void AdvanceSilent() {
    Output& o = State();
    constexpr int kChunk = 1024;
    if (o.scratch.empty()) o.scratch.resize(kChunk * AudioClip::kChannels);
    o.owedFrames += static_cast<double>(Time::unscaledDeltaTime()) * AudioClip::kRate;
    // Mixes in chunks that fit the scratch buffer and carries the fraction over: 2500.5 owed
    // frames become 1024, 1024 and 452, leaving 0.5 for the next frame.
    while (o.owedFrames >= 1) {
        const int n = static_cast<int>(std::min<double>(o.owedFrames, kChunk));
        o.mixer.Mix(o.scratch.data(), n);
        o.owedFrames -= n;
    }
}

}  // namespace

AudioMixer& Audio::mixer() {
    // The result of Open is ignored because the mixer is usable in silent mode too.
    if (!State().open) Open();
    return State().mixer;
}

bool Audio::Open() {
    Output& o = State();
    if (o.open) return o.device != 0;
    // Set before trying, so a failed attempt is not repeated at each use of the mixer; further
    // calls just report whether there is a device.
    o.open = true;
    std::string why;
    const Sdl* sdl = Sdl::Load();
    if (!sdl) {
        why = Sdl::loadError();
    } else if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = sdl->GetError();
    } else {
        // Recorded at once, since the subsystem stays up even if no device gets opened, and Close
        // has to shut it down.
        o.subsystem = true;
        const char* driver = sdl->GetCurrentAudioDriver();
        if (driver && std::string_view(driver) == "dummy") {
            why = "the dummy driver";
        } else {
            SDL_AudioSpec want{};
            want.freq = AudioClip::kRate;
            want.format = AUDIO_F32SYS;
            want.channels = AudioClip::kChannels;
            want.samples = 1024;
            want.callback = Callback;
            want.userdata = &o.mixer;
            // No allowed changes: SDL converts to the card's format for us.
            o.device = sdl->OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
            // SDL opens devices paused; the callback starts running only after this.
            if (o.device) sdl->PauseAudioDevice(o.device, 0);
            else why = sdl->GetError();
        }
    }
    if (o.device) {
        Log::Info(std::string("Audio: playing through ") + sdl->GetCurrentAudioDriver());
        return true;
    }
    Log::Info("Audio: no sound output (" + why + "), sounds play silently");
    o.owedFrames = 0;
    o.silentHook = Runtime::AddHook(Runtime::Phase::Input, AdvanceSilent);
    return false;
}

void Audio::Close() {
    Output& o = State();
    // The device goes first, which ends the callback, and its subsystem after it. StopAll comes
    // last, when neither the callback nor the silent hook drives the mixer any more.
    if (!o.open) return;
    // A device or the subsystem means SDL was loaded.
    if (o.device) Sdl::Load()->CloseAudioDevice(o.device);
    if (o.silentHook) Runtime::RemoveHook(o.silentHook);
    if (o.subsystem) Sdl::Load()->QuitSubSystem(SDL_INIT_AUDIO);
    o.device = 0;
    o.silentHook = 0;
    o.subsystem = false;
    o.open = false;
    o.mixer.StopAll();
}

bool Audio::isOpen() { return State().open; }
// False before the first Open as well, and asking does not open the output.
bool Audio::isSilent() { return State().open && State().device == 0; }

}  // namespace engine
