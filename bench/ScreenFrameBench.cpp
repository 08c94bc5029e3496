// Every screen's steady 1920 x 1080 frame held to the stand frame (bench/support/
// StandScene.h). The screens are reached as a player reaches them: the whole-game play
// (tests/e2e/plays/wholegame.play) runs from a cold start on a fresh data folder, and each
// screen is measured where that play takes its picture, with a little more set up for some
// (ten decorations on the shoe, sixty saved designs scrolled through). Its checks and
// pictures are left out: the play is the way there, not the test.
//
// The stand frame runs in a second process of this program (--stand-partner) that waits
// while this one draws, and the other way round, in rounds, so both meet the machine as
// busy; each figure is the median over the rounds.
// Counters: ratio, goal, frame_ms, stand_ms. HEELCRAFT_SCREEN_PICTURES=FOLDER also writes
// each screen's picture there, as measured (the last frame of its last round).
#include <benchmark/benchmark.h>

#include "bench/support/HeadlessDisplay.h"
#include "bench/support/StandScene.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/GameStart.h"
#include "engine/automation/Driver.h"
#include "engine/automation/Script.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Display.h"
#include "engine/platform/InputState.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Graphics.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/model/ModelMenager.h"
#include "tests/support/DesignMaker.h"

extern char** environ;

namespace {

using namespace engine;
using bench::Median;

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kRounds = 7;
constexpr int kFramesPerRound = 30;
// The whole-game play's taps beside objects and its drags are pixels at this width.
constexpr int kPlayWidth = 1280;
constexpr const char* kPlay = HEELCRAFT_SOURCE_DIR "/tests/e2e/plays/wholegame.play";
constexpr const char* kLoadGrid = "UiCanvasMainMenu/Load/GRID/VerticalGrid/LoadHolder/Image/Panel";
constexpr const char* kDecorations = "ShoeStandScene/RotationHolder/Decorations/Created";

// A screen measured where the whole-game play takes the picture `picture`.
struct ScreenStop {
    const char* name;
    const char* picture;
    const char* screen;  // open while measured
    double goal;         // the most the frame may cost, in stand frames
    // Before measuring, and after, so the rest of the play finds the screen as it left
    // it; each returns what failed, or empty.
    std::function<std::string()> setUp = nullptr;
    std::function<void(int frame)> eachFrame = nullptr;
    std::function<std::string()> putBack = nullptr;
};

// Plays `lines` on the session's game; what failed, or empty.
std::string Play(const std::string& lines);

// Eight more stones beside the play's stone and ribbon: ten decorations, spread over the
// shoe's side in the close-up, each placed as a tap there places it. Taken off again
// afterwards, last first, with the screen's button.
std::string EightStones() {
    // More places than stones: where the camera has glided to by now depends a little on
    // how soon the workers finished, and a place may miss the shoe.
    int placed = 0;
    for (const auto& [x, y] : {std::pair{0.36f, 0.66f},
                               {0.44f, 0.72f},
                               {0.52f, 0.66f},
                               {0.60f, 0.64f},
                               {0.38f, 0.48f},
                               {0.46f, 0.44f},
                               {0.56f, 0.46f},
                               {0.40f, 0.58f},
                               {0.50f, 0.56f},
                               {0.48f, 0.62f},
                               {0.42f, 0.52f},
                               {0.54f, 0.52f},
                               {0.50f, 0.40f},
                               {0.44f, 0.36f}}) {
        if (placed == 8) break;
        testing_support::DesignRecipe recipe;
        recipe.decorations.push_back({7, x, y});
        placed += testing_support::PlaceDecorations(recipe);
    }
    if (placed != 8) return "only " + std::to_string(placed) + " of 8 stones found the shoe";
    return Play("seconds 1\n");
}

ScrollRect* LoadGrid() {
    GameObject* grid = GameObject::Find(kLoadGrid);
    return grid ? grid->GetComponent<ScrollRect>() : nullptr;
}

// Sweeps the Load grid from top to bottom and back every two seconds.
void ScrollLoad(int frame) {
    const float phase = static_cast<float>(frame % 120) / 60.0f;
    if (ScrollRect* scroll = LoadGrid())
        scroll->SetVerticalNormalizedPosition(std::fabs(phase - 1.0f));
}

// Scrolls the Load grid down a step at a time until `path` shows inside its view.
void ScrollIntoView(const std::string& path) {
    ScrollRect* scroll = LoadGrid();
    if (!scroll) return;
    auto* view = scroll->viewport ? scroll->viewport.get()
                                  : dynamic_cast<RectTransform*>(scroll->transform());
    for (int step = 0; view && step <= 40; ++step) {
        if (const auto point = Driver::ScreenPointOf(path);
            point && view->worldRect().Contains(*point))
            return;
        scroll->SetVerticalNormalizedPosition(1.0f - static_cast<float>(step) / 40.0f);
        Runtime::StepFrames(2);
    }
}

std::string LoadAtTop() {
    if (ScrollRect* scroll = LoadGrid()) scroll->SetVerticalNormalizedPosition(1.0f);
    return Play("seconds 0.5\n");
}

int DecorationCount() {
    GameObject* created = GameObject::Find(kDecorations);
    return created ? static_cast<int>(created->transform()->children().size()) : 0;
}

std::string TakeOffDecorations() {
    std::string lines;
    for (int i = DecorationCount(); i > 2; --i)
        lines +=
            "tap-object /UiCanvasMainMenu/BuildMode3.5/Controls/Background/RemoveLastButton\n"
            "frames 2\n";
    return Play(lines);
}

// In the play's order.
const std::vector<ScreenStop>& Stops() {
    static const std::vector<ScreenStop> stops = {
        {"MainMenu", "01-main-menu.png", "/UiCanvasMainMenu/MainMenu", 1.2},
        {"BuildMode1_kind", "02-kind.png", "/UiCanvasMainMenu/BuildMode1", 1.2},
        {"BuildMode1.5_heel", "03-heel.png", "/UiCanvasMainMenu/BuildMode1.5", 1.2},
        {"BuildMode2_parts_list", "07-parts-offer.png", "/UiCanvasMainMenu/BuildMode2", 1.2},
        {"BuildMode3.5_10_decorations", "16-copy-removed.png", "/UiCanvasMainMenu/BuildMode3.5",
         1.3, EightStones, nullptr, TakeOffDecorations},
        {"BuildMode3_card_ring", "18-material-cards.png", "/UiCanvasMainMenu/BuildMode3", 1.2},
        {"BuildMode4_pair", "21-showcase.png", "/UiCanvasMainMenu/BuildMode4", 1.2},
        {"Load_60_designs_scrolling", "25-load.png", "/UiCanvasMainMenu/Load", 1.3, nullptr,
         ScrollLoad, LoadAtTop},
        {"Options", "30-options.png", "/UiCanvasMainMenu/Options", 1.2},
        {"CoinsPanel", "32-coins-panel.png", "/UiCanvasMainMenu/InAppAndroid", 1.2},
        {"DailyReward", "33-daily-reward.png", "/UiCanvasMainMenu/DailyReward", 1.2},
    };
    return stops;
}

// A play line with its pixel offsets scaled from the play's width to ours; frame counts
// stay.
std::string Scaled(const std::string& line, double factor) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    int skip = 0, scaled = 0;  // words kept as they are, then numbers scaled
    if (command == "tap-near" || command == "drag-object") skip = 1, scaled = 2;
    else if (command == "tap" || command == "move" || command == "press" || command == "release")
        scaled = 2;
    else if (command == "drag") scaled = 4;
    else return line;
    std::string out = command, word;
    for (int i = 0; in >> word; ++i) {
        if (i >= skip && i < skip + scaled)
            word = std::to_string(static_cast<int>(std::lround(std::stod(word) * factor)));
        out += " " + word;
    }
    return out;
}

// The whole-game play, advanced from picture to picture.
class Session {
public:
    Session()
        : folder_(std::filesystem::temp_directory_path() /
                  ("screen_frame_bench_" + std::to_string(getpid()))) {
        std::ifstream in(kPlay);
        for (std::string line; std::getline(in, line);) lines_.push_back(line);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        Application::SetPersistentDataPath(folder_.string());
        Log::SetConsoleEnabled(false);
        Runtime::ResetClock();
        InputState::Reset();
        display_ = Display::CreateHeadless(kWidth, kHeight);
        Graphics::Attach();
        driver_.SetRestartHandler([] { app::StartGame(); });
        started_ = !lines_.empty() && app::StartGame();
        // On the way to the Load screen: sixty saved designs (the play saves the last).
        atPicture_["21-showcase.png"] = [] {
            GameObject* camera = GameObject::Find("ShoeStandScene/HolderCamera/SceneCamera");
            auto* model = camera ? camera->GetComponent<game::ModelMenager>() : nullptr;
            if (!model) return;
            for (int i = 0; i < 59; ++i) {
                model->SaveCurrentDesign();
                Runtime::StepFrames(3);  // each save's thumbnail
            }
        };
    }
    ~Session() {
        SceneManager::UnloadAll();
        Graphics::Detach();
        PlayerPrefs::Close();
        Clock::Reset();
        InputState::Reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // Plays up to the screenshot of `picture`; empty when there, else what failed.
    std::string AdvanceTo(const std::string& picture) {
        if (!started_) return "the game did not start";
        std::string pending;
        for (; next_ < lines_.size(); ++next_) {
            const std::string& line = lines_[next_];
            if (line.rfind("screenshot ", 0) == 0) {
                const bool here = line.find("/" + picture) != std::string::npos;
                const auto hook = atPicture_.find(line.substr(line.rfind('/') + 1));
                if (here || hook != atPicture_.end()) {
                    if (std::string error = Play(pending); !error.empty()) return error;
                    pending.clear();
                }
                if (here) {
                    // The hook, if any, runs when the play leaves this picture.
                    return {};
                }
                if (hook != atPicture_.end()) hook->second();
                continue;
            }
            if (line.rfind("expect-", 0) == 0) continue;
            // Among sixty designs a card the play taps may be further down the grid.
            if (const std::string tap = "tap-object /";
                line.rfind(tap, 0) == 0 && line.find("/Load/GRID/") != std::string::npos) {
                if (std::string error = Play(pending); !error.empty()) return error;
                pending.clear();
                ScrollIntoView(line.substr(tap.size()));
            }
            pending += Scaled(line, static_cast<double>(kWidth) / kPlayWidth) + "\n";
        }
        return "the play has no picture " + picture;
    }
    // Runs the hook of the picture the play stands at, and moves past it.
    void Leave() {
        if (next_ >= lines_.size()) return;
        const std::string& line = lines_[next_];
        if (const auto hook = atPicture_.find(line.substr(line.rfind('/') + 1));
            hook != atPicture_.end())
            hook->second();
        ++next_;
    }
    std::string Play(const std::string& text) {
        if (text.empty()) return {};
        std::string error;
        const auto script = Script::Parse(text, error);
        if (!script) return error;
        const ScriptResult r = script->Run(driver_);
        return r.ok ? std::string() : "line " + std::to_string(r.line) + ": " + r.message;
    }

private:
    std::filesystem::path folder_;
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    std::map<std::string, std::function<void()>> atPicture_;
    std::unique_ptr<Display> display_;
    Driver driver_;
    bool started_ = false;
};

// Made by the first screen measured; ended before the program's statics are.
std::unique_ptr<Session> session;

Session& TheSession() {
    if (!session) session = std::make_unique<Session>();
    return *session;
}

// The stand frame in a second process of this program: each line it reads asks for that
// many frames, and it answers with their median.
class StandPartner {
public:
    StandPartner() {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0) return;
        if (pipe(fromChild) != 0) {
            close(toChild[0]), close(toChild[1]);
            return;
        }
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_adddup2(&files, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&files, fromChild[1], 1);
        posix_spawn_file_actions_addclose(&files, toChild[1]);
        posix_spawn_file_actions_addclose(&files, fromChild[0]);
        char self[] = "/proc/self/exe";
        char flag[] = "--stand-partner";
        char* argv[] = {self, flag, nullptr};
        if (posix_spawn(&pid_, self, &files, nullptr, argv, environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&files);
        close(toChild[0]);
        close(fromChild[1]);
        to_ = fdopen(toChild[1], "w");
        from_ = fdopen(fromChild[0], "r");
    }
    ~StandPartner() {
        if (to_) std::fclose(to_);  // its end of input ends it
        if (from_) std::fclose(from_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    StandPartner(const StandPartner&) = delete;
    StandPartner& operator=(const StandPartner&) = delete;

    // The median of `frames` stand frames in ms; 0 when the partner cannot draw.
    double FrameMs(int frames) {
        if (pid_ <= 0 || !to_ || !from_) return 0;
        std::fprintf(to_, "%d\n", frames);
        std::fflush(to_);
        char line[512];
        while (std::fgets(line, sizeof line, from_)) {
            double ms = 0;
            // The game's own log may share the line's stream.
            if (std::sscanf(line, "stand_ms: %lf", &ms) == 1) return ms;
        }
        return 0;
    }

private:
    pid_t pid_ = 0;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
};

int RunStandPartner() {
    Log::SetConsoleEnabled(false);
    std::unique_ptr<Display> display;
    try {
        display = Display::CreateHeadless(kWidth, kHeight);
    } catch (const std::exception&) {
        return 1;
    }
    Graphics::Attach();
    {
        const bench::StandScene stand;
        std::vector<double> ms;
        for (int frames = 0; std::scanf("%d", &frames) == 1;) {
            ms.clear();
            for (int i = 0; i < frames; ++i) ms.push_back(bench::TimedStep());
            std::printf("stand_ms: %.4f\n", Median(ms));
            std::fflush(stdout);
        }
    }
    Graphics::Detach();
    return 0;
}

void BM_ScreenFrame(benchmark::State& state, const ScreenStop& stop) {
    Session& session = TheSession();
    if (const std::string error = session.AdvanceTo(stop.picture); !error.empty())
        return state.SkipWithError(("the play did not reach the screen: " + error).c_str());
    if (const std::string error = stop.setUp ? stop.setUp() : ""; !error.empty()) {
        if (stop.putBack) stop.putBack();
        session.Leave();
        return state.SkipWithError(("setting the screen up: " + error).c_str());
    }
    Runtime::StepFrames(30);  // its opening motion settled
    GameObject* screen = GameObject::Find(stop.screen);
    if (!screen || !screen->activeInHierarchy())
        return state.SkipWithError((std::string(stop.screen) + " is not open").c_str());
    StandPartner stand;
    std::vector<double> ms, frame, standMs, ratio;
    int frames = 0;
    for (auto _ : state) {
        if (stop.eachFrame) stop.eachFrame(frames);
        ms.push_back(bench::TimedStep());
        ++frames;
        if (static_cast<int>(ms.size()) < kFramesPerRound) continue;
        state.PauseTiming();
        frame.push_back(Median(ms));
        ms.clear();
        standMs.push_back(stand.FrameMs(kFramesPerRound));
        ratio.push_back(standMs.back() > 0 ? frame.back() / standMs.back() : 0);
        state.ResumeTiming();
    }
    state.counters["frame_ms"] = Median(frame);
    state.counters["stand_ms"] = Median(standMs);
    state.counters["ratio"] = Median(ratio);
    state.counters["goal"] = stop.goal;
    state.counters["decorations"] = DecorationCount();
    state.counters["draws"] = Graphics::lastFrame().drawCalls;
    if (const char* folder = std::getenv("HEELCRAFT_SCREEN_PICTURES"))
        session.Play(std::string("screenshot ") + folder + "/" + stop.name + ".png\n");
    if (const std::string error = stop.putBack ? stop.putBack() : ""; !error.empty())
        state.SkipWithError(("putting the screen back: " + error).c_str());
    session.Leave();
    if (Median(standMs) <= 0) state.SkipWithError("the stand frame could not be drawn");
}

std::string Play(const std::string& lines) { return TheSession().Play(lines); }

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--stand-partner") == 0) return RunStandPartner();
    for (const ScreenStop& stop : Stops())
        benchmark::RegisterBenchmark((std::string("BM_ScreenFrame/") + stop.name).c_str(),
                                     BM_ScreenFrame, stop)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(kRounds * kFramesPerRound);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    session.reset();
    benchmark::Shutdown();
    return 0;
}
