// PixelResize: the one resizer of the engine's own pixels (thumbnails, texture resizes,
// mip chains), stb's, compiled once here.
#pragma once

#include <cstdint>

namespace engine {

enum class ResizeFilter {
    Box,       // each output pixel averages the area it covers: shrinking without aliasing
    Bilinear,  // growing
};

// Resizes tightly packed 8-bit pixels; `alphaChannel` is the index of the alpha channel,
// or -1 when the pixels have none (alpha-weighted filtering keeps edges of cut-outs clean).
void ResizePixels(const std::uint8_t* source, int width, int height, std::uint8_t* target,
                  int targetWidth, int targetHeight, int channels, int alphaChannel,
                  ResizeFilter filter);

}  // namespace engine
