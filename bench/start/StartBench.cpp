// start_bench: how long the game takes to start and how much memory it holds, each run
// side by side with a bare EGL or SDL2 program (bench/bare) that opens, draws the same
// triangles in the same number of draws, and exits. Runs alternate game / bare, and each
// figure is the median over the pairs of the game's run divided by its bare partner's.
//
//   start_bench [--game PATH] [--pairs N]
//
// Prints one line a figure, "name: value, floor, ratio (goal ...)", for scripts/bench.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Run {
    double seconds = 0;
    double peakMiB = 0;
    int status = -1;
    std::string output;
};

// Runs a program to its end; its stdout is kept, its stderr dropped.
Run Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) {
    const fs::path out =
        fs::temp_directory_path() / ("start_bench_" + std::to_string(getpid()) + ".out");
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStrings(extraEnv);
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) {
        posix_spawn_file_actions_destroy(&files);
        return run;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&files);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    fs::remove(out);
    return run;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty()      ? 0
           : v.size() % 2 ? v[v.size() / 2]
                          : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

using Pairs = std::vector<std::pair<Run, Run>>;  // game, bare

// `pairs` alternating runs after one unmeasured run of each (disk caches, first shader
// cache fill); the order flips each pair so neither side always runs on a warmer machine.
std::optional<Pairs> Paired(int pairs, const std::vector<std::string>& game,
                            const std::vector<std::string>& bare,
                            const std::vector<std::string>& env = {}) {
    if (Spawn(game, env).status != 0 || Spawn(bare, env).status != 0) return std::nullopt;
    Pairs p;
    for (int i = 0; i < pairs; ++i) {
        Run g, b;
        if (i % 2) {
            b = Spawn(bare, env);
            g = Spawn(game, env);
        } else {
            g = Spawn(game, env);
            b = Spawn(bare, env);
        }
        if (g.status != 0 || b.status != 0) return std::nullopt;
        p.emplace_back(std::move(g), std::move(b));
    }
    return p;
}

struct Figure {
    double game = 0, bare = 0, ratio = 0;  // medians
};

template <class Measure>
Figure Medians(const Pairs& pairs, Measure measure) {
    std::vector<double> game, bare, ratio;
    for (const auto& [g, b] : pairs) {
        game.push_back(measure(g));
        bare.push_back(measure(b));
        ratio.push_back(game.back() / bare.back());
    }
    return {Median(game), Median(bare), Median(ratio)};
}

void Print(const std::string& name, const std::string& unit, double value, double floor,
           double ratio, const std::string& goalText, bool met) {
    std::printf("%s: %.3g %s, floor %.3g %s, ratio %.2f (goal %s, %s)\n", name.c_str(), value,
                unit.c_str(), floor, unit.c_str(), ratio, goalText.c_str(),
                met ? "met" : "not met");
    std::fflush(stdout);
}

void PrintMissing(const std::string& name, const std::string& why) {
    std::printf("%s: n/a, n/a, n/a (%s)\n", name.c_str(), why.c_str());
    std::fflush(stdout);
}

// "frame: 12 draws, 22146 triangles" from a headless run's output.
bool FrameCounts(const std::string& output, int& draws, long long& triangles) {
    static const std::regex line(R"(frame: (\d+) draws, (\d+) triangles)");
    std::smatch m;
    if (!std::regex_search(output, m, line)) return false;
    draws = std::stoi(m[1]);
    triangles = std::stoll(m[2]);
    return true;
}

double Seconds(const Run& r) { return r.seconds; }
double Peak(const Run& r) { return r.peakMiB; }

}  // namespace

int main(int argc, char** argv) {
    std::string game = HEELCRAFT_EXE;
    int pairs = 7;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--game" && i + 1 < argc) game = argv[++i];
        else if (a == "--pairs" && i + 1 < argc) pairs = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: %s [--game PATH] [--pairs N]\n", argv[0]);
            return 2;
        }
    }
    const fs::path work = fs::temp_directory_path() / ("start_bench_" + std::to_string(getpid()));
    fs::create_directories(work / "data");
    const std::string assets = HEELCRAFT_ASSETS_DIR;
    const std::vector<std::string> common = {game, "--assets-dir", assets, "--data-dir",
                                             (work / "data").string()};
    auto gameArgs = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = common;
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    auto bareArgs = [&](const std::string& program, int draws, long long triangles,
                        std::vector<std::string> extra) {
        std::vector<std::string> args = {program, "--draws", std::to_string(std::max(draws, 1)),
                                         "--triangles",
                                         std::to_string(std::max<long long>(triangles, 2))};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    int failures = 0;

    // What each game run draws, so its bare partner draws as much.
    const std::vector<std::string> shoe = {"--headless", "--shoe", "regular/HighHeels"};
    auto countsOf = [&](const std::vector<std::string>& args, int& draws, long long& triangles) {
        // Counted by this build's game, which prints them (an older --game may not).
        std::vector<std::string> counting = gameArgs(args);
        counting[0] = HEELCRAFT_EXE;
        return FrameCounts(Spawn(counting).output, draws, triangles);
    };

    int draws = 0;
    long long triangles = 0;
    if (countsOf({"--headless", "--frames", "1"}, draws, triangles)) {
        const auto p = Paired(pairs, gameArgs({"--headless", "--frames", "1"}),
                              bareArgs(BARE_EGL, draws, triangles, {}));
        if (p) {
            const Figure f = Medians(*p, Seconds);
            Print("start_headless_frame", "s", f.game, f.bare, f.ratio, "<= 1.5", f.ratio <= 1.5);
        } else {
            PrintMissing("start_headless_frame", "a run failed"), ++failures;
        }
    } else {
        PrintMissing("start_headless_frame", "no frame counts from the game"), ++failures;
    }

    if (countsOf(shoe, draws, triangles)) {
        const std::string gamePng = (work / "game.png").string();
        const std::string barePng = (work / "bare.png").string();
        auto gameShoe = shoe;
        gameShoe.insert(gameShoe.end(), {"--screenshot", gamePng});
        // The same runs give the time and the memory figures.
        const auto p = Paired(pairs, gameArgs(gameShoe),
                              bareArgs(BARE_EGL, draws, triangles, {"--png", barePng}));
        if (p) {
            const Figure f = Medians(*p, Seconds);
            Print("start_shoe_screenshot", "s", f.game, f.bare, f.ratio, "<= 2", f.ratio <= 2.0);
            const Figure m = Medians(*p, Peak);
            Print("memory_shoe_peak", "MiB", m.game, m.bare, m.ratio, "<= 150 MB",
                  m.game * 1048576.0 <= 150e6);
        } else {
            PrintMissing("start_shoe_screenshot", "a run failed"), ++failures;
        }
    } else {
        PrintMissing("start_shoe_screenshot", "no frame counts from the game"), ++failures;
    }

    // Memory of a long headless run of the stand against a two-frame one: frames must not
    // pile up.
    {
        auto frames = [&](const char* n) {
            auto args = shoe;
            args.insert(args.end(), {"--frames", n});
            return gameArgs(args);
        };
        const auto p = Paired(3, frames("121"), frames("2"));
        if (p) {
            const Figure m = Medians(*p, Peak);
            Print("memory_121_frames", "MiB", m.game, m.bare, m.ratio, "<= 1.05 of 2 frames",
                  m.ratio <= 1.05);
        } else {
            PrintMissing("memory_121_frames", "a run failed"), ++failures;
        }
    }

    // The game to its main menu in a window (SDL's offscreen driver: no display needed),
    // from its cold start through the loading scene, against the bare window program.
    if (fs::exists(fs::path(assets) / "scenes" / "Game.xml")) {
        const fs::path script = work / "menu.txt";
        // The loading scene builds the game scene over its frames; the run ends on the first
        // frame the main menu is open.
        std::ofstream(script) << "wait-for /UiCanvasMainMenu/MainMenu 30\n";
        const std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
        const auto p = Paired(pairs, gameArgs({"--script", script.string()}),
                              bareArgs(BARE_SDL, 1, 2, {}), env);
        if (p) {
            const Figure f = Medians(*p, Seconds);
            Print("start_main_menu", "s", f.game, f.bare, f.ratio, "<= 2", f.ratio <= 2.0);
        } else {
            PrintMissing("start_main_menu", "a run failed"), ++failures;
        }
    } else {
        PrintMissing("start_main_menu", "no game scene yet");
    }

    std::error_code ec;
    fs::remove_all(work, ec);
    return failures ? 1 : 0;
}
