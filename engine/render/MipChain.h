// MipChain: the smaller levels of a texture made on the CPU, each from the one above it,
// so the renderer uploads a whole chain level by level. Software GL drivers compile a
// blit program the first time they generate mipmaps for each texture format, which
// costs a start-up more than making the levels here.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

struct MipLevel {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // tightly packed rows, `channels` bytes a pixel
};

// The next level down: each side halved (never below 1), every pixel the average of
// the area it covers, every channel alike (as GL's own mipmaps are made).
MipLevel HalveMipLevel(std::span<const std::uint8_t> pixels, int width, int height, int channels);

// Every level below a `width` x `height` picture, largest first, each halved from the
// one above.
std::vector<MipLevel> MakeMipChain(std::span<const std::uint8_t> pixels, int width, int height,
                                   int channels);

// Number of levels below a `width` x `height` one down to 1 x 1.
int MipLevelsBelow(int width, int height);

}  // namespace engine
