// The shoe model: loading the built shoe.glb into a scene, on its own and through the
// stand's scene file with its clips and controllers as the game loads it (the game
// scene's share of start-up, which must stay well under 200 ms), and one whole generator
// run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "content/generator/Catalogue.h"
#include "content/generator/SceneObjects.h"
#include "content/generator/ShoeModel.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/core/Scene.h"
#include "engine/scene/ModelLoader.h"
#include "engine/scene/SceneLoader.h"

namespace {

const std::string kModel = HEELCRAFT_ASSETS_DIR "/models/shoe.glb";

void BM_LoadShoeModel(benchmark::State& state) {
    if (!std::filesystem::exists(kModel)) {
        state.SkipWithError((kModel + " is not built").c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<engine::Scene>("Game");
        state.ResumeTiming();
        benchmark::DoNotOptimize(engine::LoadModel(kModel));
        state.PauseTiming();  // tearing the scene down is not loading it
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(kModel)) / 1e6;
}
BENCHMARK(BM_LoadShoeModel)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LoadShoeStandScene(benchmark::State& state) {
    if (!std::filesystem::exists(kModel)) {
        state.SkipWithError((kModel + " is not built").c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        engine::AnimationLibrary::Clear();
        auto scene = std::make_unique<engine::Scene>("Game");
        state.ResumeTiming();
        if (!engine::SceneLoader::LoadFile(HEELCRAFT_ASSETS_DIR "/scenes/ShoeStand.xml",
                                           scene.get()))
            state.SkipWithError("the stand's scene file does not load");
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadShoeStandScene)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_GenerateShoeModel(benchmark::State& state) {
    const std::string out = (std::filesystem::temp_directory_path() / "bench_shoe.glb").string();
    for (auto _ : state) {
        const content::Catalogue cat =
            content::ReadCatalogue(HEELCRAFT_SOURCE_DIR "/content/XML/Shoes.xml");
        content::WriteModelFile(*content::BuildShoeScene(cat), out);
    }
    std::remove(out.c_str());
}
BENCHMARK(BM_GenerateShoeModel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
