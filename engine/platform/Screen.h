// Screen: size and pixel density of what the game is drawn on. The display backend keeps
// it up to date; without a display (logic tests) it reads 1920 x 1080 at 96 DPI unless a
// test sets another size.
#pragma once

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // Backends and tests only.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
};

}  // namespace engine
