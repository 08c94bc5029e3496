#include "engine/platform/MainLoop.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <cstdio>
#include <utility>

#include "engine/platform/Persistence.h"

namespace engine::MainLoop {

namespace {

std::function<bool()>& Frame() {
    static std::function<bool()> frame;
    return frame;
}

void CallFrame() {
    if (!Frame()()) emscripten_cancel_main_loop();
}

}  // namespace

void Run(std::function<bool()> frame) {
    Frame() = std::move(frame);
    // At the browser's refresh rate, from the next animation frame; this returns now.
    emscripten_set_main_loop(CallFrame, 0, 0);
}

bool blocks() { return false; }

void Exit(int status) {
    std::fflush(nullptr);
    Persistence::Flush();
    // clang-format off
    EM_ASM({ if (Module.heelcraftExit) Module.heelcraftExit($0); }, status);
    // clang-format on
    emscripten_cancel_main_loop();
    // Leaves this stack as the loop's start does; the runtime (and the page) stay.
    emscripten_unwind_to_js_event_loop();
}

}  // namespace engine::MainLoop
