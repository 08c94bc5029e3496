// The start-up catalogue load on the shipped content: the player record and every
// catalogue document, as the model component does when the game scene starts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/Parser.h"
#include "game/store/SaveMenager.h"

namespace {

class DataFolder {
public:
    DataFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "heelcraft-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        engine::Application::SetPersistentDataPath(path_);
    }
    ~DataFolder() {
        engine::PlayerPrefs::Close();
        std::filesystem::remove_all(path_);
    }

private:
    std::string path_;
};

// A later start: the database exists and is opened again each time.
void StartupCatalogueLoad(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    DataFolder folder;
    game::SaveMenager::SetPlayer();
    for (auto _ : state) {
        engine::PlayerPrefs::Close();
        game::SaveMenager::SetPlayer();
        game::Parser::ParseXMLS();
        benchmark::DoNotOptimize(game::GlobalVariables::listOfAllMaterials->size());
    }
}
BENCHMARK(StartupCatalogueLoad)->Unit(benchmark::kMillisecond);

// The same on a first start in a new process: opening the database and granting the coins.
void FirstStartCatalogueLoad(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<DataFolder>();
        engine::PlayerPrefs::Close();
        game::SaveMenager::Reset();
        state.ResumeTiming();
        game::SaveMenager::SetPlayer();
        game::Parser::ParseXMLS();
        state.PauseTiming();
        folder.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(FirstStartCatalogueLoad)->Unit(benchmark::kMillisecond);

void PreferencesSaveOfOneKey(benchmark::State& state) {
    DataFolder folder;
    int n = 0;
    for (auto _ : state) {
        engine::PlayerPrefs::SetInt("myMoney", ++n);
        engine::PlayerPrefs::Save();
    }
}
BENCHMARK(PreferencesSaveOfOneKey)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
