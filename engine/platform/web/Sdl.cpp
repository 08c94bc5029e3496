// The browser build links SDL2 (its emscripten backend) into the program: the calls bind
// to it directly.
#include "engine/platform/Sdl.h"

namespace engine {

namespace {

Sdl Bound() {
    Sdl functions;
#define HEELCRAFT_SDL_BIND(name) functions.name = &SDL_##name;
    HEELCRAFT_SDL_FUNCTIONS(HEELCRAFT_SDL_BIND)
#undef HEELCRAFT_SDL_BIND
    return functions;
}

}  // namespace

const Sdl* Sdl::Load() {
    static const Sdl functions = Bound();
    return &functions;
}

const std::string& Sdl::loadError() {
    static const std::string none;
    return none;
}

}  // namespace engine
