#include "engine/platform/MainLoop.h"

#include <cstdio>
#include <cstdlib>

namespace engine::MainLoop {

void Run(std::function<bool()> frame) {
    while (frame()) {
    }
}

bool blocks() { return true; }

void Exit(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace engine::MainLoop
