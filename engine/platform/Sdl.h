// Sdl: the SDL2 functions the window display and the audio module call, bound when first
// needed (SharedLibrary.h). A headless run draws through EGL alone and never loads SDL2,
// nor the X11, Wayland and PulseAudio libraries it pulls in.
//
//   const Sdl* sdl = Sdl::Load();
//   if (!sdl) throw std::runtime_error(Sdl::loadError());
//   sdl->InitSubSystem(SDL_INIT_VIDEO);
//
// Types and constants come from SDL's own headers; only calls go through here.
#pragma once

#include <SDL.h>

#include <string>

namespace engine {

// Each X(name) is SDL_name. SDL_LoadWAV is a macro over LoadWAV_RW and RWFromFile.
#define HEELCRAFT_SDL_FUNCTIONS(X) \
    X(GetError)                    \
    X(InitSubSystem)               \
    X(QuitSubSystem)               \
    X(GL_SetAttribute)             \
    X(GL_CreateContext)            \
    X(GL_DeleteContext)            \
    X(GL_MakeCurrent)              \
    X(GL_SetSwapInterval)          \
    X(GL_SwapWindow)               \
    X(GL_GetDrawableSize)          \
    X(CreateWindow)                \
    X(DestroyWindow)               \
    X(GetWindowSize)               \
    X(GetWindowDisplayIndex)       \
    X(GetDisplayDPI)               \
    X(PollEvent)                   \
    X(GetCurrentAudioDriver)       \
    X(OpenAudioDevice)             \
    X(PauseAudioDevice)            \
    X(CloseAudioDevice)            \
    X(BuildAudioCVT)               \
    X(ConvertAudio)                \
    X(RWFromFile)                  \
    X(LoadWAV_RW)                  \
    X(FreeWAV)                     \
    X(ShowSimpleMessageBox)

struct Sdl {
#define HEELCRAFT_SDL_POINTER(name) decltype(&SDL_##name) name = nullptr;
    HEELCRAFT_SDL_FUNCTIONS(HEELCRAFT_SDL_POINTER)
#undef HEELCRAFT_SDL_POINTER

    // The library, loaded by the first call from any thread; null when it cannot be
    // loaded or lacks a function.
    static const Sdl* Load();
    // Why Load gave null.
    static const std::string& loadError();
};

}  // namespace engine
