#include "content/textures/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <zlib.h>

namespace {

// The game inflates these files as it starts, and inflating costs by the symbol: a
// 512 x 512 material texture that deflate shrinks by a third took 8 ms to inflate. Data
// deflate does not halve (the material textures' grain) is stored as it is, which
// inflates at the speed of a copy; the flat art (icons, panels, shadows) deflates as
// hard as zlib goes.
unsigned char* Deflate(const unsigned char* data, int length, int* outLength, int /*quality*/) {
    const auto size = static_cast<uLong>(length);
    auto deflated = [&](int level) -> unsigned char* {
        uLongf room = compressBound(size);
        auto* out = static_cast<unsigned char*>(std::malloc(room));
        if (out && compress2(out, &room, data, size, level) == Z_OK) {
            *outLength = static_cast<int>(room);
            return out;
        }
        std::free(out);
        return nullptr;
    };
    unsigned char* packed = deflated(Z_BEST_COMPRESSION);
    if (packed && static_cast<double>(*outLength) > 0.5 * static_cast<double>(size)) {
        std::free(packed);
        packed = deflated(Z_NO_COMPRESSION);
    }
    return packed;
}

}  // namespace

// Private copy of the writer: the engine links its own.
#define STBIW_ZLIB_COMPRESS Deflate
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace content::textures {

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

std::vector<std::uint8_t> EncodePng(const Image& image) {
    // No row filter: the game decodes these files as it starts, and undoing the filters
    // (Paeth above all) was most of a decode's time. With Deflate's choice the textures
    // take what they took before (15.4 -> 15.8 MB).
    stbi_write_force_png_filter = 0;
    std::vector<std::uint8_t> out;
    const int stride = image.width * image.channels;
    // Last row first: the file starts at the top of the picture.
    const auto* top = image.pixels.data() +
                      static_cast<std::size_t>(image.height - 1) * static_cast<std::size_t>(stride);
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
            const auto* p = static_cast<const std::uint8_t*>(data);
            bytes->insert(bytes->end(), p, p + size);
        },
        &out, image.width, image.height, image.channels, top, -stride);
    if (out.empty()) throw std::runtime_error("cannot encode a PNG picture");
    return out;
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    auto temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error(file.string() + ": cannot write");
    }
    std::filesystem::rename(temp, file);
}

Image WithoutOpaqueAlpha(const Image& image) {
    if (image.channels != 4) return image;
    const std::size_t count = image.pixels.size() / 4;
    for (std::size_t i = 0; i < count; ++i)
        if (image.pixels[4 * i + 3] != 255) return image;
    Image rgb(image.width, image.height, 3);
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t c = 0; c < 3; ++c) rgb.pixels[3 * i + c] = image.pixels[4 * i + c];
    return rgb;
}

void WritePng(const std::filesystem::path& file, const Image& image) {
    const auto bytes = EncodePng(image);
    WriteFile(file, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

}  // namespace content::textures
