/*
 * Draws a shoe's shadow as three masks over the same pixel grid: the whole footprint, the part of
 * the sole touching the ground, and the heel tip. Each mask is filled from the shoe outline,
 * blurred by its own radius, and the three are then combined into one alpha value per pixel. The
 * blur comes before the combining, so the tight contact shadows keep their sharper edges inside
 * the wide faint one.
 */
#include "content/textures/Shadows.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace content::textures {

namespace {

// Eased step from 0 at a to 1 at b, flat at both ends; a and b must differ.
float Smooth(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Footprint in model units: s runs from the toe tip (0) to the back of the heel (1).
struct Footprint {
    float length;
    bool pointy;

    // Half the sole's width at s, in pieces that meet at equal values, so a changed limit or width
    // must be matched in its neighbour: both toes reach 0.44 at s = 0.3, the waist 0.31 at 0.62,
    // the heel 0.33 before its rounding starts at 0.88. Halfway to the ball (t = 0.5) a round toe
    // is 0.38 wide and a pointy one 0.27.
    float HalfWidth(float s) const {
        constexpr float ball = 0.44f, waist = 0.31f, heel = 0.33f;
        s = std::clamp(s, 0.0f, 1.0f);
        float w;
        if (s < 0.3f) {
            const float t = s / 0.3f;  // 0 at the tip, 1 at the ball
            w = pointy ? ball * std::pow(t, 0.8f) * (1.15f - 0.15f * t)
                       : ball * std::sqrt(std::max(0.0f, 1.0f - (1.0f - t) * (1.0f - t)));
        } else if (s < 0.62f) {
            w = ball + (waist - ball) * Smooth(0.3f, 0.62f, s);
        } else if (s < 0.88f) {
            w = waist + (heel - waist) * Smooth(0.62f, 0.85f, s);
        } else {
            const float t = (s - 0.88f) / 0.12f;  // rounded heel end
            w = heel * std::sqrt(std::max(0.0f, 1.0f - t * t));
        }
        return w;
    }
};

// Three box passes each way: close to a Gaussian of about the given radius.
void Blur(std::vector<float>& v, int w, int h, int radius) {
    std::vector<float> tmp(v.size());
    auto pass = [&](int count, int lines, int step, int lineStep) {
        for (int line = 0; line < lines; ++line) {
            const int base = line * lineStep;
            float sum = 0;
            auto at = [&](int i) {
                return i < 0 || i >= count ? 0.0f : v[static_cast<std::size_t>(base + i * step)];
            };
            for (int i = -radius; i <= radius; ++i) sum += at(i);
            for (int i = 0; i < count; ++i) {
                tmp[static_cast<std::size_t>(base + i * step)] =
                    sum / static_cast<float>(2 * radius + 1);
                // Both samples come from v, which stays unchanged until the swap; writing in place
                // would feed averaged values back into the sum.
                sum += at(i + radius + 1) - at(i - radius);
            }
        }
        v.swap(tmp);
    };
    for (int k = 0; k < 3; ++k) {
        pass(w, h, 1, w);
        pass(h, w, w, 1);
    }
}

}  // namespace

Image MakeShadow(const ShadowShape& shape, int width, int height) {
    const float rise = shape.high ? 1.0f : 0.35f;
    const Footprint foot{2.5f - 0.12f * rise + (shape.pointy ? 0.3f : 0.0f), shape.pointy};
    // Ground contact along the sole, and the heel tip.
    const float contactFrom = shape.high ? 0.1f : 0.06f, contactTo = shape.high ? 0.4f : 0.56f;
    const float tipS = shape.high ? 0.93f : 0.9f, tipRadius = shape.high ? 0.07f : 0.1f;
    const float ambientAlpha = shape.high ? 0.34f : 0.42f;
    const float ambientBlur = shape.high ? 0.22f : 0.16f;

    const float unitsPerPixel = kShadowWidthUnits / static_cast<float>(width);
    // Turns a blur size in model units into a box radius of at least one pixel. At a width of 512
    // a pixel is 0.00625 units, so 0.22 gives 35.2 / 1.7, rounded to 21. The scale comes from the
    // width alone, so the picture needs the 2:1 shape of the area it covers.
    auto pixels = [&](float units) {
        return std::max(1, static_cast<int>(std::lround(units / unitsPerPixel / 1.7f)));
    };
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<float> ambient(n), contact(n), tip(n);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float mx = ((static_cast<float>(x) + 0.5f) / static_cast<float>(width) - 0.5f) *
                             kShadowWidthUnits;
            const float mz = ((static_cast<float>(y) + 0.5f) / static_cast<float>(height) - 0.5f) *
                             kShadowHeightUnits;
            const float s = (mx + 0.5f * foot.length) / foot.length;
            const float inside = s >= 0 && s <= 1 && std::abs(mz) < foot.HalfWidth(s) ? 1.0f : 0.0f;
            const std::size_t i = static_cast<std::size_t>(y * width + x);
            ambient[i] = inside;
            contact[i] = inside * Smooth(contactFrom - 0.04f, contactFrom + 0.04f, s) *
                         (1.0f - Smooth(contactTo - 0.06f, contactTo + 0.04f, s));
            // The tip is a plain disc at its place along the foot: for a high round shoe 0.43 *
            // 2.38 = 1.02 units right of the centre.
            const float tipX = (tipS - 0.5f) * foot.length;
            tip[i] = std::hypot(mx - tipX, mz) < tipRadius ? 1.0f : 0.0f;
        }
    }
    // Wide and faint under the whole shoe, darker where the sole is near the ground.
    Blur(ambient, width, height, pixels(ambientBlur));
    Blur(contact, width, height, pixels(0.07f));
    Blur(tip, width, height, pixels(0.035f));
    Image image(width, height, 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * width + x);
            // Multiplies what each layer lets through, so overlaps darken without passing 1. Under
            // the ball of a high heel this is at most 1 - 0.66 * 0.5 = 0.67, under its tip 1 -
            // 0.66 * 0.2 = 0.87.
            const float a = 1.0f - (1.0f - ambientAlpha * ambient[i]) * (1.0f - 0.5f * contact[i]) *
                                       (1.0f - 0.8f * tip[i]);
            std::uint8_t* p = image.at(x, y);
            p[0] = p[1] = p[2] = 0;
            p[3] = ToByte(a);
        }
    }
    return image;
}

}  // namespace content::textures
