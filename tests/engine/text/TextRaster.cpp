/*
 * Compiles the stb PNG writer privately into this source and wraps it in one function that saves
 * an RGB image.
 */
#include "TextRaster.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace testing_text {

bool WritePng(const Image& image, const std::string& path) {
    // Rows are tightly packed, so the stride is width * 3 bytes.
    return stbi_write_png(path.c_str(), image.width, image.height, 3, image.rgb.data(),
                          image.width * 3) != 0;
}

}  // namespace testing_text
