#include "app/CommandLine.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "content/studio/ShoeShowcase.h"

namespace app {

namespace {

// from_chars reports an empty text, a non-number or an overflow through ec; the end check turns
// down leftovers, so "12" passes and "12x" does not. It skips no leading spaces and takes no plus
// sign, and an unsigned N takes no minus either.
template <class N>
bool ParseWhole(std::string_view text, N& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// `out` may already hold a zero or negative number when this returns false, so use it only after a
// true.
template <class N>
bool ParsePositive(std::string_view text, N& out) {
    return ParseWhole(text, out) && out > 0;
}

}  // namespace

const char* CommandLine::Usage() {
    return "usage: heelcraft [options]\n"
           "  --headless          render offscreen, no window; exits when done\n"
           "  --data-dir D        the player's data folder (preferences, saved designs);\n"
           "                      default $HEELCRAFT_DATA_DIR, else ~/.local/share/heelcraft\n"
           "  --assets-dir A      the game's assets folder; default the build's assets\n"
           "  --culture NAME      the culture of stored dates (de_DE, en_US, C for the\n"
           "                      invariant one); default from LC_ALL, LC_TIME, LANG\n"
           "  --size WxH          window or offscreen size in pixels (default 1280x720)\n"
           "  --scene NAME        the scene to start in\n"
           "  --script FILE       play a script of touches, keys and checks, then exit (the\n"
           "                      commands are listed in engine/automation/Script.h)\n"
           "  --frames N          run N frames, then exit (headless: 1 by default)\n"
           "  --screenshot FILE   write a PNG of the last frame (needs --frames in a window)\n"
           "  --shoe KIND/HEIGHT  show the default shoe of a kind at a heel height in a studio\n"
           "                      (boots|regular|sandals / HighHeels|MediumHeels|KittenHeels)\n"
           "  --view V            how --shoe is turned: side, three-quarter (default), front, "
           "top,\n"
           "                      or degrees round from the toe (90: the outer side, 180: the "
           "back)\n"
           "  --material-sheet    show a ball of every catalogue material in the slot shader\n"
           "  --soak SECONDS      a seeded random player plays the game that long from a cold\n"
           "                      start on the data folder, then every stored file is checked;\n"
           "                      exits 1 on a fault, naming the seed and the last actions\n"
           "  --seed N            the random player's seed (default 1)\n"
           "  --soak-actions N    the random player stops after N actions (an exact replay)\n"
           "  --verbose           print every log line (by default the console shows a start\n"
           "                      line, warnings and errors)\n"
           "  --help              this text\n";
}

std::optional<CommandLine> CommandLine::Parse(int argc, const char* const* argv,
                                              std::string& error) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            cl.help = true;
        } else if (arg == "--material-sheet") {
            cl.materialSheet = true;
        } else if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--verbose") {
            cl.verbose = true;
        } else if (arg == "--data-dir") {
            if (!value(cl.dataDir)) return std::nullopt;
        } else if (arg == "--culture") {
            if (!value(cl.culture)) return std::nullopt;
        } else if (arg == "--assets-dir") {
            if (!value(cl.assetsDir)) return std::nullopt;
        } else if (arg == "--scene") {
            if (!value(cl.scene)) return std::nullopt;
        } else if (arg == "--script") {
            if (!value(cl.script)) return std::nullopt;
        } else if (arg == "--screenshot") {
            if (!value(cl.screenshot)) return std::nullopt;
        } else if (arg == "--shoe") {
            if (!value(cl.shoe)) return std::nullopt;
        } else if (arg == "--view") {
            if (!value(cl.view)) return std::nullopt;
            if (!studio::ParseShoeView(cl.view)) {
                error = "--view takes side, three-quarter, front, top or a turn in degrees, not '" +
                        cl.view + "'";
                return std::nullopt;
            }
        } else if (arg == "--frames") {
            int n = 0;
            if (!value(text)) return std::nullopt;
            if (!ParsePositive(text, n)) {
                error = "--frames needs a positive number, not '" + text + "'";
                return std::nullopt;
            }
            cl.frames = n;
        } else if (arg == "--soak" || arg == "--soak-actions") {
            if (!value(text)) return std::nullopt;
            const bool ok = arg == "--soak" ? ParsePositive(text, cl.soakSeconds)
                                            : ParsePositive(text, cl.soakActions);
            if (!ok) {
                error = std::string(arg) + " needs a positive number, not '" + text + "'";
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            if (!value(text)) return std::nullopt;
            if (!ParseWhole(text, cl.seed)) {
                error = "--seed needs a whole number, not '" + text + "'";
                return std::nullopt;
            }
        } else if (arg == "--size") {
            if (!value(text)) return std::nullopt;
            const std::size_t x = text.find('x');
            if (x == std::string::npos ||
                !ParsePositive(std::string_view(text).substr(0, x), cl.width) ||
                !ParsePositive(std::string_view(text).substr(x + 1), cl.height)) {
                error = "--size needs WxH, not '" + text + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + std::string(arg) + "'";
            return std::nullopt;
        }
    }
    return cl;
}

}  // namespace app
