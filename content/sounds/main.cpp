// heelcraft_sounds: the interface's sounds, written under the assets folder:
// - Sounds/Button.wav, the click: a short tick of a high tone that dies away in a few
//   milliseconds, so taps in quick succession stay crisp;
// - Sounds/Music.wav, the background music: twelve seconds of soft chords (Cmaj7, Am7,
//   Fmaj7, G6) under a plucked arpeggio, made on a circular buffer so every tail that
//   runs past the end sounds again at the start and the loop has no seam.
//
//   heelcraft_sounds --out <assets folder>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr float kSeconds = 0.06f;
constexpr float kPitch = 2200;  // Hz
constexpr float kDecay = 70;    // per second: down to a thousandth in 0.1 s
constexpr float kPeak = 0.5f;

std::vector<std::int16_t> Click() {
    const int frames = static_cast<int>(kRate * kSeconds);
    std::vector<std::int16_t> out(frames);
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // A quick fade-in keeps the start from popping.
        const float attack = std::min(1.0f, t / 0.0015f);
        const float v = kPeak * attack * std::exp(-kDecay * t) *
                        std::sin(2 * std::numbers::pi_v<float> * kPitch * t);
        out[i] = static_cast<std::int16_t>(std::lround(v * 32767));
    }
    return out;
}

// The music: four bars of three seconds, each a chord held by a soft pad and a bass note,
// with eight plucked notes of the chord over it.
constexpr float kBarSeconds = 3.0f;
constexpr float kMusicPeak = 0.3f;  // quiet beside the click: it plays all the time

struct Bar {
    int bass;                  // MIDI note
    std::array<int, 4> chord;  // MIDI notes of the pad
    std::array<int, 8> arpeggio;
};

constexpr Bar kBars[] = {
    {36, {60, 64, 67, 71}, {72, 76, 79, 83, 84, 83, 79, 76}},  // Cmaj7
    {45, {57, 60, 64, 67}, {69, 72, 76, 79, 81, 79, 76, 72}},  // Am7
    {41, {57, 60, 64, 65}, {65, 69, 72, 76, 77, 76, 72, 69}},  // Fmaj7
    {43, {55, 59, 62, 64}, {67, 71, 74, 76, 79, 76, 74, 71}},  // G6
};

float Hz(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

// Adds a tone starting at `start` (frames) into the circular buffer `out`.
template <class Envelope>
void AddTone(std::vector<float>& out, int start, float seconds, float hz, float level,
             Envelope envelope) {
    const int frames = static_cast<int>(seconds * kRate);
    const int size = static_cast<int>(out.size());
    constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // A touch of the octave above rounds the pure sine without making it bright.
        const float wave = std::sin(kTwoPi * hz * t) + 0.2f * std::sin(2 * kTwoPi * hz * t);
        out[(start + i) % size] += level * envelope(t) * wave;
    }
}

std::vector<std::int16_t> Music() {
    const int barFrames = static_cast<int>(kBarSeconds * kRate);
    std::vector<float> mix(static_cast<std::size_t>(barFrames) * std::size(kBars), 0.0f);
    constexpr float kFade = 0.6f;  // pads overlap the next bar by this much
    const float padLength = kBarSeconds + kFade;
    auto pad = [&](float t) {
        const float in = std::min(1.0f, t / kFade), out = std::min(1.0f, (padLength - t) / kFade);
        return std::sin(0.5f * std::numbers::pi_v<float> * std::min(in, out));
    };
    auto pluck = [](float t) { return std::min(1.0f, t / 0.004f) * std::exp(-3.0f * t); };
    const float step = kBarSeconds / 8;
    for (std::size_t b = 0; b < std::size(kBars); ++b) {
        const Bar& bar = kBars[b];
        const int start = static_cast<int>(b) * barFrames;
        AddTone(mix, start, padLength, Hz(bar.bass), 0.25f, pad);
        for (int note : bar.chord) {
            // Two voices a fraction of a hertz apart beat slowly, as a string section does.
            AddTone(mix, start, padLength, Hz(note), 0.06f, pad);
            AddTone(mix, start, padLength, Hz(note) + 0.4f, 0.06f, pad);
        }
        for (int i = 0; i < 8; ++i)
            AddTone(mix, start + static_cast<int>(i * step * kRate), 2.0f, Hz(bar.arpeggio[i]),
                    i == 0 ? 0.22f : 0.16f, pluck);
    }
    float peak = 0;
    for (float v : mix) peak = std::max(peak, std::abs(v));
    std::vector<std::int16_t> out(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(mix[i] / peak * kMusicPeak * 32767));
    return out;
}

// 16-bit mono PCM; written beside the target and renamed over it.
bool WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples) {
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary);
        const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
        out.write("RIFF", 4), u32(36 + bytes), out.write("WAVE", 4);
        out.write("fmt ", 4), u32(16), u16(1), u16(1), u32(kRate), u32(kRate * 2), u16(2), u16(16);
        out.write("data", 4), u32(bytes);
        out.write(reinterpret_cast<const char*>(samples.data()), bytes);
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "--out") {
        std::fprintf(stderr, "usage: heelcraft_sounds --out <assets folder>\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[2]) / "Sounds";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::pair<const char*, std::vector<std::int16_t>> sounds[] = {{"Button.wav", Click()},
                                                                        {"Music.wav", Music()}};
    for (const auto& [name, samples] : sounds) {
        const std::filesystem::path file = folder / name;
        if (ec || !WriteWav(file, samples)) {
            std::fprintf(stderr, "heelcraft_sounds: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    return 0;
}
