#include "engine/render/PixelResize.h"

// A private copy of stb's resizer (it is fed only our own pixels): other modules may
// compile their own.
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

void ResizePixels(const std::uint8_t* source, int width, int height, std::uint8_t* target,
                  int targetWidth, int targetHeight, int channels, int alphaChannel,
                  ResizeFilter filter) {
    stbir_resize_uint8_generic(
        source, width, height, 0, target, targetWidth, targetHeight, 0, channels,
        alphaChannel < 0 ? STBIR_ALPHA_CHANNEL_NONE : alphaChannel, 0, STBIR_EDGE_CLAMP,
        filter == ResizeFilter::Box ? STBIR_FILTER_BOX : STBIR_FILTER_TRIANGLE,
        STBIR_COLORSPACE_LINEAR, nullptr);
}

}  // namespace engine
