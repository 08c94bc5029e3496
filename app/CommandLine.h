// CommandLine: the options of the heelcraft executable, parsed once in main.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct CommandLine {
    bool headless = false;
    bool help = false;
    bool verbose = false;   // --verbose: every log line on the console, not only problems
    std::string dataDir;    // empty: $HEELCRAFT_DATA_DIR or ~/.local/share/heelcraft
    std::string assetsDir;  // empty: the build's assets folder
    std::string culture;    // --culture NAME; empty: the environment's
    int width = 1280;       // --size WxH
    int height = 720;
    std::string scene;                   // --scene NAME
    std::string script;                  // --script FILE
    std::optional<int> frames;           // --frames N
    std::string screenshot;              // --screenshot FILE
    std::string shoe;                    // --shoe KIND/HEIGHT: look at that default shoe
    std::string view = "three-quarter";  // --view side|three-quarter|front|top|DEGREES
    bool materialSheet = false;          // --material-sheet: a ball of every catalogue material
    int soakSeconds = 0;                 // --soak SECONDS: a random player plays that long
    std::uint64_t seed = 1;              // --seed N: the random player's seed
    long long soakActions = 0;           // --soak-actions N: it stops after N actions

    // Parses argv; on a bad option returns none and sets `error`.
    static std::optional<CommandLine> Parse(int argc, const char* const* argv, std::string& error);
    static const char* Usage();
};

}  // namespace app
