// Undo and redo on the real game scene: putting one step back (the design text read and
// checked, the model assembled, the slots drawn, every decoration made again) for a
// design with 50 decorations, the step being the 50th decoration placed. Goal: well
// under one 60 fps frame (16.7 ms) of CPU; the frame drawn after it is not counted.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Display.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Resources.h"
#include "engine/render/Graphics.h"
#include "engine/scene/SceneLoader.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/decorations/AccessoriesMenager.h"
#include "game/lists/UndoRedo.h"
#include "game/model/DesignHistory.h"
#include "game/model/Shoe.h"
#include "game/store/SaveMenager.h"

namespace {

void BM_RestoreStepWith50Decorations(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "heelcraft_undo_bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::Application::SetPersistentDataPath(folder.string());
    engine::Log::SetConsoleEnabled(false);
    auto display = engine::Display::CreateHeadless(1280, 720);
    engine::Graphics::Attach();
    game::GlobalVariables::Reset();
    game::SaveMenager::Reset();
    {
        engine::Scene scene("Game");
        if (!engine::SceneLoader::LoadFile(engine::Resources::assetsPath() + "/scenes/Game.xml"))
            return state.SkipWithError("the game scene did not load");
        engine::Runtime::StepFrames(3);
        game::Shoe& shoe = *game::GlobalVariables::currentShoe;
        auto* decor = engine::GameObject::Find("ShoeStandScene/HolderCamera/SceneCamera")
                          ->GetComponent<game::AccessoriesMenager>();
        // Fifty decorations in a ring round the upper, as a busy design has them.
        std::string before, after;
        for (int i = 0; i < 50; ++i) {
            if (i == 49) before = game::DesignHistory::Snapshot();
            decor->typeOfAccessories.clear();  // the kind follows the id
            engine::GameObject* placed = decor->CreateAccessories(1 + i % 9);
            if (!placed) return state.SkipWithError("no decoration template");
            const float a = 0.125f * static_cast<float>(i);
            placed->transform()->SetLocalPosition(
                {0.3f * std::cos(a), 0.5f + 0.01f * i, 0.3f * std::sin(a)});
            placed->transform()->SetLocalEulerAngles({10.0f * i, 7.0f * i, 3.0f * i});
            shoe.accessories[placed] = "FrontShoe";
        }
        after = game::DesignHistory::Snapshot();
        bool undo = true;
        for (auto _ : state) {
            if (!game::UndoRedo::PutBack(undo ? before : after))
                return state.SkipWithError("the step did not come back");
            undo = !undo;
            state.PauseTiming();
            engine::Runtime::StepFrames(1);  // the old copies go at the frame's end
            state.ResumeTiming();
        }
        state.counters["decorations"] = static_cast<double>(shoe.accessories.size());
    }
    engine::Graphics::Detach();
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RestoreStepWith50Decorations)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
