// Saved designs on the real game scene, drawn headless at 1920 x 1080: opening the load
// screen with 60 saved designs (the grid rebuilt and the frame that starts the visible
// thumbnails), and one save (design file, index and the thumbnail of the next frame).
// Goals: opening well under 100 ms; a save at most 50 ms. While the grid scrolls, no more
// thumbnails are held than buttons are in view (checked, reported as a counter).
#include <benchmark/benchmark.h>

#include "bench/support/BenchGame.h"

#include <chrono>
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
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/lists/LazyLoadMenuLoad.h"
#include "game/model/ModelMenager.h"
#include "game/shell/Menu.h"
#include "game/shell/MenuManager.h"
#include "game/store/SaveMenager.h"

namespace {

constexpr const char* kGrid = "UiCanvasMainMenu/Load/GRID/VerticalGrid/LoadHolder/Image/Panel";

class GameWithSaves {
public:
    explicit GameWithSaves(int saves) : game_("heelcraft_saves_bench", 3, 1920, 1080) {
        if (!game_.loaded()) return;
        model_ = game_.camera()->GetComponent<game::ModelMenager>();
        for (int i = 0; i < saves; ++i) Save();
        // Each save's thumbnail task needs its frames.
        engine::Runtime::StepFrames(3);
    }
    bool ok() const { return game_.loaded() && model_; }
    void Save() {
        model_->SaveCurrentDesign();
        engine::Runtime::StepFrames(3);
    }
    void Show(const char* screen) {
        auto* canvas = engine::GameObject::Find("UiCanvasMainMenu");
        auto* menu =
            engine::GameObject::FindIncludingInactive(std::string("UiCanvasMainMenu/") + screen);
        canvas->GetComponent<game::MenuManager>()->ShowMenu(menu->GetComponent<game::Menu>());
    }
    game::ModelMenager& model() { return *model_; }

private:
    bench::BenchGame game_;
    game::ModelMenager* model_ = nullptr;
};

void BM_OpenLoadWith60Designs(benchmark::State& state) {
    GameWithSaves game(60);
    if (!game.ok()) return state.SkipWithError("the game scene did not load");
    int most = 0, mostInView = 0, over = 0;
    for (auto _ : state) {
        game.Show("Load");
        game.model().RefreshLoad();
        engine::Runtime::StepFrames(1);
        state.PauseTiming();
        // Scroll the whole grid down and back; count what is held on the way.
        auto* scroll = engine::GameObject::Find(kGrid)->GetComponent<engine::ScrollRect>();
        for (int step = 0; step <= 20; ++step) {
            scroll->SetVerticalNormalizedPosition(1.0f - step / 20.0f);
            engine::Runtime::StepFrames(2);
            int inView = 0;
            for (engine::Transform* b : scroll->content->transform()->children())
                if (auto* lazy = b->gameObject()->GetComponent<game::LazyLoadMenuLoad>())
                    inView += b->gameObject()->activeSelf() && lazy->loadImage;
            most = std::max(most, game::LazyLoadMenuLoad::TexturesHeld());
            mostInView = std::max(mostInView, inView);
            over = std::max(over, game::LazyLoadMenuLoad::TexturesHeld() - inView);
        }
        game.Show("MainMenu");
        engine::Runtime::StepFrames(1);
        state.ResumeTiming();
    }
    state.counters["most_thumbnails_held"] = most;
    state.counters["most_buttons_in_view"] = mostInView;
    if (over > 0)
        state.SkipWithError(
            ("more thumbnails held than buttons in view, by " + std::to_string(over)).c_str());
}
BENCHMARK(BM_OpenLoadWith60Designs)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveDesign(benchmark::State& state) {
    GameWithSaves game(0);
    if (!game.ok()) return state.SkipWithError("the game scene did not load");
    game.Show("BuildMode4");
    engine::Runtime::StepFrames(30);
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    for (auto _ : state) {
        // The save's own work: the files now, and what the capture adds to the next frame
        // over a plain one (drawing the frame is not the save's).
        engine::Runtime::StepFrames(1);
        auto t0 = Clock::now();
        engine::Runtime::StepFrames(1);
        const double plain = ms(Clock::now() - t0);
        t0 = Clock::now();
        game.model().SaveCurrentDesign();
        const double files = ms(Clock::now() - t0);
        t0 = Clock::now();
        engine::Runtime::StepFrames(1);
        const double captured = ms(Clock::now() - t0);
        engine::Runtime::StepFrames(2);
        state.SetIterationTime(files + std::max(0.0, captured - plain));
    }
}
BENCHMARK(BM_SaveDesign)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
