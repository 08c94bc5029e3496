// Saved designs on the real game scene, drawn headless at 1920 x 1080: opening the load
// screen with 60 and with 10 000 saved designs (the grid rebuilt and the frame that starts
// the visible thumbnails), and one save (design file, index and the thumbnail of the next
// frame). Goals: opening well under 100 ms, and with 10 000 designs within 1 s of 60 and
// its memory (what the process holds after opening and scrolling the whole grid, over what
// it held before) within 20 MB of 60's; a save at most 50 ms. While the grid scrolls, no
// more thumbnails are held than buttons are in view (checked, reported as a counter).
#include <benchmark/benchmark.h>

#include "bench/support/BenchGame.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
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
#include "game/catalogue/SavedDesignFiles.h"
#include "game/lists/LazyLoadMenuLoad.h"
#include "game/model/ModelMenager.h"
#include "game/shell/Menu.h"
#include "game/shell/MenuManager.h"
#include "game/store/SaveMenager.h"

namespace {

constexpr const char* kGrid = "UiCanvasMainMenu/Load/GRID/VerticalGrid/LoadHolder/Image/Panel";

class GameWithSaves {
public:
    // Past 60 real saves the designs are listed copies of those (hard links: the disk
    // holds one of each), as a player's ten thousand saves would list.
    explicit GameWithSaves(int saves) : game_("heelcraft_saves_bench", 3, 1920, 1080) {
        if (!game_.loaded()) return;
        model_ = game_.camera()->GetComponent<game::ModelMenager>();
        const int made = std::min(saves, 60);
        for (int i = 0; i < made; ++i) Save();
        // Each save's thumbnail task needs its frames.
        engine::Runtime::StepFrames(3);
        auto& list = *game::GlobalVariables::listSaveItem;
        for (int n = made + 1; n <= saves; ++n) {
            const int original = 1 + (n - 1) % made;
            for (auto [from, to] :
                 {std::pair{game::SavedDesignFiles::DesignFile("guest", original),
                            game::SavedDesignFiles::DesignFile("guest", n)},
                  std::pair{game::SavedDesignFiles::ThumbnailFile("guest", original),
                            game::SavedDesignFiles::ThumbnailFile("guest", n)}}) {
                std::error_code ec;
                std::filesystem::create_hard_link(from, to, ec);
            }
            list.insert(list.begin() + (n - 1), std::make_shared<game::SaveItem>(
                                                    n, "guest", game::SavedDesignFiles::Now()));
        }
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

// What the process holds now, in MB.
double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1e6;
}

struct Opened {
    double ms = 0;       // the slowest opening
    double grownMb = 0;  // the most memory grown
};

Opened OpenLoad(benchmark::State& state, int designs) {
    GameWithSaves game(designs);
    Opened opened;
    if (!game.ok()) {
        state.SkipWithError("the game scene did not load");
        return opened;
    }
    int most = 0, mostInView = 0, over = 0;
    const double before = ResidentMegabytes();
    double& grown = opened.grownMb;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        game.Show("Load");
        game.model().RefreshLoad();
        engine::Runtime::StepFrames(1);
        opened.ms = std::max(opened.ms, std::chrono::duration<double, std::milli>(
                                            std::chrono::steady_clock::now() - t0)
                                            .count());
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
        grown = std::max(grown, ResidentMegabytes() - before);
        game.Show("MainMenu");
        engine::Runtime::StepFrames(1);
        state.ResumeTiming();
    }
    state.counters["memory_grown_mb"] = grown;
    state.counters["most_thumbnails_held"] = most;
    state.counters["most_buttons_in_view"] = mostInView;
    if (over > 0)
        state.SkipWithError(
            ("more thumbnails held than buttons in view, by " + std::to_string(over)).c_str());
    return opened;
}

// The 60-design figures, which the 10 000-design run is held to (it runs after).
Opened sixty;

void BM_OpenLoadWith60Designs(benchmark::State& state) { sixty = OpenLoad(state, 60); }
BENCHMARK(BM_OpenLoadWith60Designs)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenLoadWith10000Designs(benchmark::State& state) {
    const Opened many = OpenLoad(state, 10000);
    state.counters["slower_than_60_ms"] = many.ms - sixty.ms;
    state.counters["more_memory_than_60_mb"] = many.grownMb - sixty.grownMb;
    if (sixty.ms > 0 && (many.ms - sixty.ms > 1000 || many.grownMb - sixty.grownMb > 20))
        state.SkipWithError("past 1 s or 20 MB over the Load screen with 60 designs");
}
BENCHMARK(BM_OpenLoadWith10000Designs)->Unit(benchmark::kMillisecond)->Iterations(5);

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
