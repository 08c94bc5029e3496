// heelcraft_sounds: the interface's click, written as Sounds/Button.wav under the assets
// folder: a short tick of a high tone that dies away in a few milliseconds, so taps
// in quick succession stay crisp.
//
//   heelcraft_sounds --out <assets folder>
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
    const std::filesystem::path file = folder / "Button.wav";
    if (ec || !WriteWav(file, Click())) {
        std::fprintf(stderr, "heelcraft_sounds: cannot write %s\n", file.string().c_str());
        return 1;
    }
    return 0;
}
