// The decode of the material pictures the first frame of the stand waits for: the file's
// bytes to pixels, and the mip chain made from them, as a worker does ahead of the upload.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/ImageCodec.h"
#include "engine/render/MipChain.h"

namespace {

std::string ReadAsset(const std::string& relative) {
    std::ifstream in(std::string(HEELCRAFT_ASSETS_DIR) + "/" + relative, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void Decode(benchmark::State& state, const char* file, bool mips) {
    const std::string bytes = ReadAsset(file);
    if (bytes.empty()) return state.SkipWithError("the asset is missing");
    for (auto _ : state) {
        engine::DecodedImage image;
        std::string problem;
        if (!engine::DecodeImage(
                {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, image,
                problem))
            return state.SkipWithError(problem.c_str());
        if (mips)
            benchmark::DoNotOptimize(
                engine::MakeMipChain(image.pixels, image.width, image.height, image.channels));
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                            static_cast<long long>(bytes.size()));
}

BENCHMARK_CAPTURE(Decode, diffuse, "Textures/thumb_diffuse_1.png", false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, diffuse_mips, "Textures/thumb_diffuse_1.png", true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, normal, "Textures/thumb_normal_1.png", false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, normal_mips, "Textures/thumb_normal_1.png", true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
