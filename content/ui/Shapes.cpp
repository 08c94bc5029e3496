#include "content/ui/Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Math.h"

namespace content::ui {

namespace {

using textures::ToByte;

// Fills every pixel from `alpha(x, y)`, x right and y down from the top-left corner of
// the picture as the file shows it, at the pixel's centre.
template <class F>
Image Paint(int width, int height, std::uint8_t rgb, F alpha) {
    Image image(width, height, 4);
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image.at(x, height - 1 - row);  // the image stores rows upwards
            p[0] = p[1] = p[2] = rgb;
            p[3] = ToByte(alpha(static_cast<float>(x) + 0.5f, static_cast<float>(row) + 0.5f));
        }
    return image;
}

// Distance to a rectangle of half size (hw, hh) with corner radius r, centred on 0.
float RoundedRectDistance(float px, float py, float hw, float hh, float r) {
    const float qx = std::abs(px) - hw + r, qy = std::abs(py) - hh + r;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

}  // namespace

float EdgeCoverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

Image MakeRoundedRect(int width, int height, float radius) {
    const float hw = width * 0.5f, hh = height * 0.5f;
    return Paint(width, height, 255, [&](float x, float y) {
        return EdgeCoverage(RoundedRectDistance(x - hw, y - hh, hw, hh, radius));
    });
}

Image MakeRoundedRectRing(int width, int height, float radius, float stroke) {
    const float hw = width * 0.5f, hh = height * 0.5f, half = stroke * 0.5f;
    return Paint(width, height, 255, [&](float x, float y) {
        const float d = RoundedRectDistance(x - hw, y - hh, hw, hh, radius);
        return EdgeCoverage(std::abs(d + half) - half);
    });
}

Image MakeCircle(int size) {
    const float c = size * 0.5f;
    return Paint(size, size, 255,
                 [&](float x, float y) { return EdgeCoverage(std::hypot(x - c, y - c) - c); });
}

Image MakeCircleRing(int size, float stroke) {
    const float c = size * 0.5f, half = stroke * 0.5f;
    return Paint(size, size, 255, [&](float x, float y) {
        return EdgeCoverage(std::abs(std::hypot(x - c, y - c) - (c - half)) - half);
    });
}

Image MakeArc(int size, float stroke) {
    using engine::kPi;
    const float c = size * 0.5f, half = stroke * 0.5f;
    const float radius = c - half - 1.0f;  // a pixel clear of the edge for the round ends
    // The arc is centred on the bottom right (y down) and spans 135 degrees either side.
    const float middle = kPi * 0.25f, span = kPi * 0.75f;
    const float endX[2] = {radius * std::cos(middle - span), radius * std::cos(middle + span)};
    const float endY[2] = {radius * std::sin(middle - span), radius * std::sin(middle + span)};
    return Paint(size, size, 255, [&](float x, float y) {
        const float px = x - c, py = y - c;
        float off = std::atan2(py, px) - middle;
        off = std::remainder(off, 2.0f * kPi);
        float d;
        if (std::abs(off) <= span) d = std::abs(std::hypot(px, py) - radius) - half;
        else
            d = std::min(std::hypot(px - endX[0], py - endY[0]),
                         std::hypot(px - endX[1], py - endY[1])) -
                half;
        return EdgeCoverage(d);
    });
}

Image MakeShadow(int size, int margin, float radius, float sigma, float core) {
    const float c = size * 0.5f, h = c - static_cast<float>(margin);
    return Paint(size, size, 0, [&](float x, float y) {
        const float d = RoundedRectDistance(x - c, y - c, h, h, radius);
        // The blur of a straight edge, applied to the distance of the rounded one.
        return core * 0.5f * std::erfc(d / (sigma * std::numbers::sqrt2_v<float>));
    });
}

Image MakeVerticalFade(int width, int height) {
    const float last = static_cast<float>(std::max(height - 1, 1));
    return Paint(width, height, 255, [&](float, float y) { return (y - 0.5f) / last; });
}

Image MakeHorizontalFade(int width, int height) {
    const float last = static_cast<float>(std::max(width - 1, 1));
    return Paint(width, height, 255, [&](float x, float) { return 1.0f - (x - 0.5f) / last; });
}

}  // namespace content::ui
