// RenderTexture: a GPU-only picture a camera can draw into instead of the screen (with
// its own multisampling), then read back with Texture2D::ReadPixels while it is active.
#pragma once

#include <memory>

namespace engine {

class RenderTexture {
public:
    RenderTexture(int width, int height, int antiAliasing = 1);

    int width() const { return width_; }
    int height() const { return height_; }
    int antiAliasing() const { return antiAliasing_; }

    // The target ReadPixels reads from; null: the screen.
    static RenderTexture* active();
    static void SetActive(RenderTexture* texture);

    // Renderer-owned GPU objects.
    std::shared_ptr<void> gpuData;

private:
    int width_, height_, antiAliasing_;
};

}  // namespace engine
