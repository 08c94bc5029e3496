// heelcraft: the game's executable (window, headless, scripted play).
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace {

const char* const kUsage =
    "usage: heelcraft [--headless] [--data-dir D] [--assets-dir A] [--size WxH]\n"
    "                 [--scene NAME] [--script FILE] [--frames N] [--screenshot FILE] [--help]\n";

}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!std::strcmp(argv[i], "--headless")) headless = true;
    }
    engine::Log::Info(headless ? "Heelcraft (headless)" : "Heelcraft");
    return 0;
}
