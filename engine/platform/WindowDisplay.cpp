// Desktop backend: an SDL2 window with a GLES 3.0 context. The mouse is the one pointer
// (left button = button 0, the finger; a touch screen's first finger moves it too), Escape is the
// back key, minimising or losing the focus pauses the app, closing the window quits.
#include <stdexcept>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/platform/Display.h"
#include "engine/platform/GL.h"
#include "engine/platform/InputState.h"
#include "engine/platform/Sdl.h"

namespace engine {

namespace {

KeyCode KeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE: return KeyCode::Escape;
        // Android's back button arrives as its own key code and shares Escape's meaning.
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_y: return KeyCode::Y;
        case SDLK_z: return KeyCode::Z;
        default: return KeyCode::None;
    }
}

// Maps SDL's button numbers to the game's; -1 marks a button without a number here, and Pump
// passes it on as it is.
int MouseButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// Turns a failed load into an exception, so that WindowDisplay can hold a reference and call
// through it without null checks.
const Sdl& LoadSdl() {
    const Sdl* sdl = Sdl::Load();
    if (!sdl) throw std::runtime_error("window: " + Sdl::loadError());
    return *sdl;
}

class WindowDisplay final : public Display {
public:
    explicit WindowDisplay(const DisplayOptions& o) : sdl_(LoadSdl()) {
        if (sdl_.InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(std::string("window: SDL video: ") + sdl_.GetError());
        // SDL reads these attributes when it creates the window and the context, so they must be
        // set before both.
        sdl_.GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        sdl_.GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        sdl_.GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        sdl_.GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        sdl_.GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        sdl_.GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        // With high DPI allowed, the drawable can have more pixels than the window has points,
        // which is why scale_ exists.
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
        window_ = sdl_.CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    o.width, o.height, flags);
        if (!window_) Fail("SDL_CreateWindow");
        context_ = sdl_.GL_CreateContext(window_);
        if (!context_) Fail("sdl_.GL_CreateContext(GLES 3.0)");
        // The swap interval applies to the current context, so this has to come before the calls
        // below.
        MakeCurrent();
        // Adaptive vsync where the driver has it, plain vsync otherwise.
        if (o.vsync && sdl_.GL_SetSwapInterval(-1) != 0) sdl_.GL_SetSwapInterval(1);
        if (!o.vsync) sdl_.GL_SetSwapInterval(0);
        UpdateSize();
        // Registered last: a constructor that throws earlier leaves no callback behind that points
        // at a dead object.
        pump_ = InputState::AddEventSource([this] { Pump(); });
    }

    ~WindowDisplay() override {
        // The callback captures this, so it goes first; then the context, the window it was made
        // for, and the subsystem under both.
        InputState::RemoveEventSource(pump_);
        if (context_) sdl_.GL_DeleteContext(context_);
        if (window_) sdl_.DestroyWindow(window_);
        sdl_.QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool headless() const override { return false; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    float dpi() const override { return dpi_; }
    bool minimized() const override { return minimized_; }
    // 0 is the window's default framebuffer in GL.
    unsigned framebuffer() const override { return 0; }
    void Present() override { sdl_.GL_SwapWindow(window_); }
    void MakeCurrent() override { sdl_.GL_MakeCurrent(window_, context_); }

private:
    // Cleans up for a constructor that cannot finish, because C++ runs no destructor for an object
    // whose constructor throws. The null checks let it serve both a failed window and a failed
    // context.
    [[noreturn]] void Fail(const char* what) {
        // Built before the cleanup, since those SDL calls could replace the error text.
        const std::string message = std::string("window: ") + what + ": " + sdl_.GetError();
        if (context_) sdl_.GL_DeleteContext(context_);
        if (window_) sdl_.DestroyWindow(window_);
        sdl_.QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(message);
    }

    // Reads the size in pixels and in points and derives the scale from the two widths: 2560
    // pixels over 1280 points gives 2. It runs once from the constructor and again on each size
    // change.
    void UpdateSize() {
        sdl_.GL_GetDrawableSize(window_, &width_, &height_);
        int points = 0;
        sdl_.GetWindowSize(window_, &points, nullptr);
        // A width of zero points falls back to 1 instead of dividing by zero.
        scale_ = points > 0 ? static_cast<float>(width_) / static_cast<float>(points) : 1.0f;
        float ddpi = 0;
        const int index = sdl_.GetWindowDisplayIndex(window_);
        // Uses the display's diagonal DPI when SDL knows it; otherwise 96 times the scale, so a
        // scale of 2 gives 192.
        dpi_ = (index >= 0 && sdl_.GetDisplayDPI(index, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
                   ? ddpi
                   : 96.0f * scale_;
        Resized(width_, height_, dpi_);
    }

    // SDL reports points with y down; the game wants pixels with y up.
    Vector2 ToPixels(int x, int y) const {
        // With scale 2 and a height of 1440 pixels, the point (100, 50) becomes (200, 1440 - 100)
        // = (200, 1340).
        return {static_cast<float>(x) * scale_,
                static_cast<float>(height_) - static_cast<float>(y) * scale_};
    }

    void Pump() {
        SDL_Event e;
        while (sdl_.PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: Runtime::RequestQuit(); break;
                case SDL_MOUSEMOTION:
                    InputState::SetMousePosition(ToPixels(e.motion.x, e.motion.y));
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    InputState::SetMousePosition(ToPixels(e.button.x, e.button.y));
                    InputState::SetMouseButton(MouseButtonOf(e.button.button),
                                               e.type == SDL_MOUSEBUTTONDOWN);
                    break;
                case SDL_MOUSEWHEEL:
                    InputState::AddScroll(
                        {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    if (!e.key.repeat)
                        InputState::SetKey(KeyOf(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                    break;
                case SDL_TEXTINPUT: InputState::AddText(e.text.text); break;
                // SDL moves the mouse with the first finger as well: the fingers are
                // only for gestures.
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP:
                    InputState::SetFinger(static_cast<int>(e.tfinger.fingerId),
                                          {e.tfinger.x * static_cast<float>(width_),
                                           (1.0f - e.tfinger.y) * static_cast<float>(height_)},
                                          e.type != SDL_FINGERUP);
                    break;
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateSize(); break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                        case SDL_WINDOWEVENT_FOCUS_LOST: Runtime::SetPaused(true); break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_FOCUS_GAINED: Runtime::SetPaused(false); break;
                        default: break;
                    }
                    break;
                default: break;
            }
        }
    }

    const Sdl& sdl_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    int pump_ = 0;
    int width_ = 0, height_ = 0;
    float scale_ = 1.0f, dpi_ = 96.0f;
    bool minimized_ = false;
};

}  // namespace

std::unique_ptr<Display> Display::CreateWindow(const DisplayOptions& options) {
    return std::make_unique<WindowDisplay>(options);
}

}  // namespace engine
