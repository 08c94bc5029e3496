/*
 * Decodes PNG bytes with stb_image, whose implementation is compiled in here with static linkage,
 * so its symbols cannot clash with another copy in the program.
 */
#include "TestFiles.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace textures_test {

Png DecodePng(const std::string& bytes) {
    Png png;
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &w, &h, &n, 0);
    // A failed decode keeps width at 0, which ok() reports.
    if (!data) return png;
    png.width = w;
    png.height = h;
    png.channels = n;
    png.pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) *
                                       static_cast<std::size_t>(n));
    stbi_image_free(data);
    return png;
}

}  // namespace textures_test
