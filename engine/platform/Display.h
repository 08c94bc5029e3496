// Display: where frames go — a window on the desktop, or an offscreen framebuffer of a
// chosen size when headless. Each backend owns a GLES 3.0 context and feeds InputState
// from its events; a phone or browser port adds a backend here and nothing else changes.
//
// One display is current at a time (the one created last). Creating it sets Screen's
// size and DPI; the renderer draws into framebuffer() and Present shows the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct DisplayOptions {
    int width = 1280;
    int height = 720;
    std::string title = "Heelcraft";
    bool vsync = true;
    bool resizable = true;
    // Hidden windows are for tests that need a real window but no one to look at it.
    bool hidden = false;
};

class Display {
public:
    virtual ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // A window with a GLES 3.0 context; throws std::runtime_error when none can be made.
    static std::unique_ptr<Display> CreateWindow(const DisplayOptions& options);
    // An EGL surfaceless context drawing into a framebuffer of width x height; throws
    // std::runtime_error when no EGL device is available.
    static std::unique_ptr<Display> CreateHeadless(int width, int height);
    // The display created last and still alive; null when none.
    static Display* current();

    virtual bool headless() const = 0;
    // Size of the drawable in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual float dpi() const = 0;
    // A minimised window shows nothing; the main loop idles instead of drawing.
    virtual bool minimized() const { return false; }
    // The GL framebuffer a frame is drawn into (0 for a window's own).
    virtual unsigned framebuffer() const = 0;
    // Shows the frame just drawn (swaps a window's buffers; offscreen, sends it to be drawn
    // and waits for the frame before it, so at most one is in flight).
    virtual void Present() = 0;
    // Makes this display's context current on the calling thread.
    virtual void MakeCurrent() = 0;
    // The GL renderer string, for logs and SystemInfo.
    std::string rendererName() const;
    // Unique per display; GPU objects made under another context are stale.
    std::uint64_t contextId() const { return contextId_; }

protected:
    Display();
    // Backends call this when the drawable's size or DPI changes.
    void Resized(int width, int height, float dpi);

private:
    std::uint64_t contextId_;
};

}  // namespace engine
