#include "engine/platform/Sdl.h"

#include "engine/platform/SharedLibrary.h"

namespace engine {

namespace {

struct Loaded {
    SharedLibrary library{"libSDL2-2.0.so.0"};
    Sdl functions;
    bool ok = true;

    Loaded() {
#define HEELCRAFT_SDL_BIND(name) ok = ok && library.Bind(functions.name, "SDL_" #name);
        HEELCRAFT_SDL_FUNCTIONS(HEELCRAFT_SDL_BIND)
#undef HEELCRAFT_SDL_BIND
    }
};

const Loaded& Library() {
    static const Loaded loaded;
    return loaded;
}

}  // namespace

const Sdl* Sdl::Load() { return Library().ok ? &Library().functions : nullptr; }

const std::string& Sdl::loadError() { return Library().library.error(); }

}  // namespace engine
