#include "engine/render/MipChain.h"

#include <algorithm>
#include <stdexcept>

// A private copy of the stb resizer: other modules may compile their own.
#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image_resize.h>
#pragma GCC diagnostic pop

namespace engine {

MipLevel HalveMipLevel(std::span<const std::uint8_t> pixels, int width, int height, int channels) {
    if (width < 1 || height < 1 || channels < 1 ||
        pixels.size() != static_cast<std::size_t>(width) * height * channels)
        throw std::invalid_argument("HalveMipLevel: pixels do not match the size");
    MipLevel level;
    level.width = std::max(1, width / 2);
    level.height = std::max(1, height / 2);
    level.pixels.resize(static_cast<std::size_t>(level.width) * level.height * channels);
    stbir_resize_uint8_generic(pixels.data(), width, height, 0, level.pixels.data(), level.width,
                               level.height, 0, channels, STBIR_ALPHA_CHANNEL_NONE, 0,
                               STBIR_EDGE_CLAMP, STBIR_FILTER_BOX, STBIR_COLORSPACE_LINEAR,
                               nullptr);
    return level;
}

int MipLevelsBelow(int width, int height) {
    int n = 0;
    for (int s = std::max(width, height); s > 1; s /= 2) ++n;
    return n;
}

}  // namespace engine
