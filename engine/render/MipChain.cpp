/*
 * Builds the levels below a picture by halving repeatedly, each result being the input of the next
 * step. HalveMipLevel checks the sizes, then takes the integer path when the sides divide evenly
 * and the general box resize otherwise. MipLevelsBelow fixes the number of steps, so a 1 x 1
 * picture gives an empty chain.
 */
#include "engine/render/MipChain.h"

#include <algorithm>
#include <stdexcept>

#include "engine/render/PixelResize.h"

namespace engine {
namespace {

// The common case, each side even (or 1): every pixel the rounded mean of the two or four
// it covers, in integers. The general resizer gives the same means and costs ten times as
// much, which a start with a dozen pictures to mipmap feels.
void HalveExactly(const std::uint8_t* in, int width, int height, int channels, std::uint8_t* out,
                  int outWidth, int outHeight) {
    const std::size_t stride = static_cast<std::size_t>(width) * channels;
    // A side of length 1 has no neighbour to average, so its step is 0 and it adds nothing to the
    // shift.
    const int dx = width > 1 ? channels : 0;
    const std::size_t dy = height > 1 ? stride : 0;
    const int shift = (dx ? 1 : 0) + (dy ? 1 : 0);
    // Half the divisor, added before shifting to round to nearest: 10, 11, 12 and 14 sum to 47,
    // and (47 + 2) >> 2 is 12.
    const int half = (1 << shift) >> 1;
    for (int y = 0; y < outHeight; ++y) {
        const std::uint8_t* row = in + static_cast<std::size_t>(y) * (dy ? 2 : 1) * stride;
        for (int x = 0; x < outWidth; ++x) {
            const std::uint8_t* p = row + static_cast<std::size_t>(x) * (dx ? 2 : 1) * channels;
            for (int c = 0; c < channels; ++c, ++p) {
                // When only one side halves, the other step is 0, so dx + dy reaches the single
                // neighbour.
                const int sum = dx && dy   ? p[0] + p[dx] + p[dy] + p[dy + dx]
                                : dx || dy ? p[0] + p[dx + dy]
                                           : p[0];
                *out++ = static_cast<std::uint8_t>((sum + half) >> shift);
            }
        }
    }
}

}  // namespace

MipLevel HalveMipLevel(std::span<const std::uint8_t> pixels, int width, int height, int channels) {
    if (width < 1 || height < 1 || channels < 1 ||
        pixels.size() != static_cast<std::size_t>(width) * height * channels)
        throw std::invalid_argument("HalveMipLevel: pixels do not match the size");
    MipLevel level;
    level.width = std::max(1, width / 2);
    level.height = std::max(1, height / 2);
    level.pixels.resize(static_cast<std::size_t>(level.width) * level.height * channels);
    // An odd side above 1 does not split into pairs: 5 becomes 2, each new pixel covering 2.5 old
    // ones.
    const bool exact = (width == 1 || width % 2 == 0) && (height == 1 || height % 2 == 0);
    if (exact)
        HalveExactly(pixels.data(), width, height, channels, level.pixels.data(), level.width,
                     level.height);
    else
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
        // The span now views the level just stored, which stays in place because the chain was
        // reserved at full length.
        pixels = chain.back().pixels;
        width = chain.back().width;
        height = chain.back().height;
    }
    return chain;
}

int MipLevelsBelow(int width, int height) {
    int n = 0;
    // The longer side decides: 5 x 3 goes to 2 x 1, then 1 x 1, so the count is 2.
    for (int s = std::max(width, height); s > 1; s /= 2) ++n;
    return n;
}

}  // namespace engine
