/*
 * Keeps track of the current display, the one constructed last, and lets only that one update
 * Screen.
 */
#include "engine/platform/Display.h"

#include "engine/platform/GL.h"
#include "engine/platform/Screen.h"

namespace engine {

namespace {
Display*& Current() {
    static Display* display = nullptr;
    return display;
}
}  // namespace

Display::Display() {
    static std::uint64_t next = 1;
    // Ids start at 1 and are not reused, so a new context cannot be mistaken for a destroyed one.
    contextId_ = next++;
    Current() = this;
}

Display::~Display() {
    // Destroying an older display leaves the newer one current.
    if (Current() == this) Current() = nullptr;
}

Display* Display::current() { return Current(); }

std::string Display::rendererName() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

void Display::Resized(int width, int height, float dpi) {
    if (Current() != this) return;
    Screen::SetSize(width, height);
    Screen::SetDpi(dpi);
}

}  // namespace engine
