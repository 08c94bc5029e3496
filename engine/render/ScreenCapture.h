// ScreenCapture: pictures of the frame as drawn, for screenshots and the game's captures.
#pragma once

#include <memory>
#include <string>

namespace engine {

class Texture2D;

class ScreenCapture {
public:
    // Writes a PNG of the next frame drawn (read back after the render phase, before it is
    // shown); the file is replaced atomically. Failures are logged.
    static void CaptureScreenshot(const std::string& path);
    // The frame just drawn, now (RGB24, the screen's size). Needs a display.
    static std::unique_ptr<Texture2D> CaptureScreenshotAsTexture();
    // True while a requested screenshot has not been written yet.
    static bool pending();
};

}  // namespace engine
