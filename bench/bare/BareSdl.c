/* bare_sdl: the floor of a windowed run — an SDL2 window with a GLES 3 context, the bare
 * scene drawn and swapped for N frames, optionally the last written as a PNG. With
 * --times it prints the median steady frame. */
#include <SDL.h>

#include "BareScene.h"

int main(int argc, char** argv) {
    BareOptions o;
    if (!BareParse(argc, argv, &o)) return 2;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          o.width, o.height, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : NULL;
    if (!context) {
        fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    BareScene scene;
    BareSceneMake(&scene, o.triangles, o.draws);
    double* seconds = malloc(sizeof(double) * (size_t)o.frames);
    int status = 0;
    for (int f = 0; f < o.frames; ++f) {
        const double start = BareNow();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        BareSceneDraw(&scene, o.width, o.height);
        if (f == o.frames - 1 && o.png && !BareWritePng(o.png, o.width, o.height)) status = 1;
        SDL_GL_SwapWindow(window);
        seconds[f] = BareNow() - start;
    }
    if (o.times) BarePrintMedian(seconds, o.frames);
    free(seconds);
    /* Ends as the game ends: output flushed, nothing torn down. */
    (void)context;
    fflush(NULL);
    _Exit(status);
}
