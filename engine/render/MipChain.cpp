#include "engine/render/MipChain.h"

#include <algorithm>
#include <stdexcept>

#include "engine/render/PixelResize.h"

namespace engine {

MipLevel HalveMipLevel(std::span<const std::uint8_t> pixels, int width, int height, int channels) {
    if (width < 1 || height < 1 || channels < 1 ||
        pixels.size() != static_cast<std::size_t>(width) * height * channels)
        throw std::invalid_argument("HalveMipLevel: pixels do not match the size");
    MipLevel level;
    level.width = std::max(1, width / 2);
    level.height = std::max(1, height / 2);
    level.pixels.resize(static_cast<std::size_t>(level.width) * level.height * channels);
    ResizePixels(pixels.data(), width, height, level.pixels.data(), level.width, level.height,
                 channels, -1, ResizeFilter::Box);
    return level;
}

std::vector<MipLevel> MakeMipChain(std::span<const std::uint8_t> pixels, int width, int height,
                                   int channels) {
    std::vector<MipLevel> chain;
    chain.reserve(static_cast<std::size_t>(MipLevelsBelow(width, height)));
    for (int i = MipLevelsBelow(width, height); i > 0; --i) {
        chain.push_back(HalveMipLevel(pixels, width, height, channels));
        pixels = chain.back().pixels;
        width = chain.back().width;
        height = chain.back().height;
    }
    return chain;
}

int MipLevelsBelow(int width, int height) {
    int n = 0;
    for (int s = std::max(width, height); s > 1; s /= 2) ++n;
    return n;
}

}  // namespace engine
