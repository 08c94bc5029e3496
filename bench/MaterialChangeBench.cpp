// A colour change and a material change of one slot on the whole model as the player
// makes them on the colour screen (the slot record, the shared slot material, the slot
// button's swatches, the colour list's marks), in the game scene on a headless display.
// Goal: well under one 60 fps frame (16.7 ms).
#include <benchmark/benchmark.h>

#include "bench/support/HeadlessDisplay.h"

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/Display.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Resources.h"
#include "engine/render/Graphics.h"
#include "engine/scene/SceneLoader.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/materials/MaterialMenager.h"
#include "game/model/Shoe.h"
#include "game/store/SaveMenager.h"

namespace {

using namespace engine;

// The game scene from a first start, the colour screen's list filled for the upper.
struct GameScene {
    std::unique_ptr<Display> display;
    std::unique_ptr<Scene> scene;
    game::MaterialMenager* materials = nullptr;

    explicit GameScene(benchmark::State& state) {
        display = bench::OpenHeadless(state, 1280, 720);
        if (!display) return;
        Graphics::Attach();
        Application::SetPersistentDataPath(
            std::filesystem::temp_directory_path() /
            ("heelcraft-bench-materials-" + std::to_string(getpid())));
        game::GlobalVariables::Reset();
        game::SaveMenager::Reset();
        scene = std::make_unique<Scene>("Game");
        if (!SceneLoader::LoadFile(Resources::assetsPath() + "/scenes/Game.xml")) {
            state.SkipWithError("the game scene does not load");
            return;
        }
        for (int i = 0; i < 10; ++i) Runtime::Step(1.0f / 60);
        auto* camera = GameObject::Find("ShoeStandScene/HolderCamera/SceneCamera");
        materials = camera ? camera->GetComponent<game::MaterialMenager>() : nullptr;
        if (!materials) {
            state.SkipWithError("no material component");
            return;
        }
        game::GlobalVariables::currentShoe->currentMaterialName = "Outside";
        materials->RefreshColorScrollHolder(false);
        Runtime::Step(1.0f / 60);
    }
    ~GameScene() {
        scene.reset();
        PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(Application::persistentDataPath(), ec);
        if (display) Graphics::Detach();
    }
};

void BM_ColourChangeOnTheWholeModel(benchmark::State& state) {
    GameScene game(state);
    if (!game.materials) return;
    const auto& combos = *game::GlobalVariables::listOfColorCombinations;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& comb = combos[i++ % combos.size()];
        game.materials->ChangeColor(*comb);
    }
}
BENCHMARK(BM_ColourChangeOnTheWholeModel)->Unit(benchmark::kMillisecond);

void BM_MaterialChangeOnTheWholeModel(benchmark::State& state) {
    GameScene game(state);
    if (!game.materials) return;
    const auto& list = *game::GlobalVariables::listOfMaterialsForOtherParts;
    std::size_t i = 0;
    for (auto _ : state) game.materials->SetMaterial(*list[i++ % list.size()], false);
}
BENCHMARK(BM_MaterialChangeOnTheWholeModel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
