// ColorSpace: the game's colours are sRGB-encoded (as picked, as drawn); files read by
// outside tools want linear factors. One conversion, used by every writer that hands a
// colour to such a file.
#pragma once

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

// The sRGB transfer curve undone: 0.5 becomes about 0.214.
inline float SrgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
// Alpha is coverage, not light: it stays.
inline Color SrgbToLinear(const Color& c) {
    return {SrgbToLinear(c.r), SrgbToLinear(c.g), SrgbToLinear(c.b), c.a};
}

// And back: what a file's linear factor is in the game's colours.
inline float LinearToSrgb(float c) {
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}
inline Color LinearToSrgb(const Color& c) {
    return {LinearToSrgb(c.r), LinearToSrgb(c.g), LinearToSrgb(c.b), c.a};
}

}  // namespace engine
