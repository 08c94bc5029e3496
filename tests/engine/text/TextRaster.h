// Draws a layout's quads into an RGB image on the CPU, as the renderer would with the
// atlas pages as alpha textures: for pixel checks in tests and PNGs to look at.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/TextLayout.h"

namespace testing_text {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // white background

    Image(int w, int h) : width(w), height(h), rgb(static_cast<std::size_t>(w) * h * 3, 255) {}
    // Darkness 0..255 of the pixel (255 - the lightest channel).
    int ink(int x, int y) const {
        const auto* px = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return 255 - std::min({px[0], px[1], px[2]});
    }
    // Leftmost and rightmost column with ink in [x0, x1) x [y0, y1); -1 when blank.
    std::pair<int, int> InkColumns(int x0, int y0, int x1, int y1) const {
        int lo = -1, hi = -1;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
                if (ink(x, y) > 64) {
                    if (lo < 0 || x < lo) lo = x;
                    hi = std::max(hi, x);
                }
        return {lo, hi};
    }
};

// Quads are drawn 1:1 (pixelScale 1 layouts): each quad pixel samples its atlas texel.
inline Image Rasterise(const engine::TextLayoutResult& layout, const engine::GlyphAtlas& atlas,
                       int width, int height, float originX = 0, float originY = 0) {
    Image image(width, height);
    for (const auto& q : layout.quads) {
        const auto& page = atlas.page(q.page);
        const int x0 = static_cast<int>(std::lround(q.rect.x + originX));
        const int y0 = static_cast<int>(std::lround(q.rect.y + originY));
        const int u0 = static_cast<int>(std::lround(q.uv.x * page.width));
        const int v0 = static_cast<int>(std::lround(q.uv.y * page.height));
        const int w = static_cast<int>(std::lround(q.rect.width)),
                  h = static_cast<int>(std::lround(q.rect.height));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int px = x0 + x, py = y0 + y;
                if (px < 0 || py < 0 || px >= width || py >= height) continue;
                const float a = page.at(u0 + x, v0 + y) / 255.0f * q.color.a;
                auto* dst = &image.rgb[(static_cast<std::size_t>(py) * width + px) * 3];
                for (int c = 0; c < 3; ++c)
                    dst[c] = static_cast<std::uint8_t>(
                        std::lround(dst[c] * (1 - a) + q.color[c] * 255 * a));
            }
    }
    return image;
}

bool WritePng(const Image& image, const std::string& path);

}  // namespace testing_text
