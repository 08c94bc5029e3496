// Image: 8-bit pictures as the tool writes them, and the PNG writer.
//
// Rows are stored from the bottom, as the engine's textures hold them (texture
// coordinate v grows upwards); WritePng flips them so the file reads top-down.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace content::textures {

struct Image {
    int width = 0, height = 0, channels = 4;
    std::vector<std::uint8_t> pixels;

    Image() = default;
    Image(int w, int h, int c)
        : width(w),
          height(h),
          channels(c),
          pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) *
                     static_cast<std::size_t>(c),
                 0) {}
    std::uint8_t* at(int x, int y) {
        return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(x)) *
                                   static_cast<std::size_t>(channels);
    }
    const std::uint8_t* at(int x, int y) const { return const_cast<Image*>(this)->at(x, y); }
};

// The picture as RGB when it has an alpha channel that is 255 everywhere, else a copy:
// a diffuse file without alpha tells the renderer it has no holes to cut.
Image WithoutOpaqueAlpha(const Image& image);

// 0..1 to a byte, rounded.
std::uint8_t ToByte(float v);

// Writes through a temporary file renamed over the target, creating folders as needed.
// Throws std::runtime_error naming the file when it cannot be written.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);
// The same for a picture.
void WritePng(const std::filesystem::path& file, const Image& image);
// The PNG bytes WritePng would write.
std::vector<std::uint8_t> EncodePng(const Image& image);

}  // namespace content::textures
