// Audio: the sound output and its mixer, opened on first use.
//
// On a machine with a sound card the mixer feeds an SDL audio device (float stereo at
// 48 kHz, converted by SDL to whatever the card takes). With no card, when the device
// cannot be opened, or with SDL's "dummy" driver (tests, headless runs), the output is
// silent: the mixer is then run by the frame clock (unscaled time), so a sound still
// lasts as long as it would and AudioSource::isPlaying ends on time.
#pragma once

namespace engine {

class AudioMixer;

class Audio {
public:
    // The mixer; opens the output first when needed.
    static AudioMixer& mixer();
    // Opens the output; true when sound reaches a device, false when running silent.
    static bool Open();
    // Stops every voice and closes the output (the next use opens it again).
    static void Close();
    static bool isOpen();
    static bool isSilent();
};

}  // namespace engine
