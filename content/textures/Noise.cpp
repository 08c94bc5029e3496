/*
 * Builds repeating noise from an integer hash of lattice cells. Cell coordinates are wrapped into
 * the period before hashing, while distances are measured from the unwrapped cell, which keeps
 * results continuous across the seam. Fbm stacks GradientNoise layers, and Cellular takes its
 * point positions straight from the hash. No state is kept between calls.
 */
#include "content/textures/Noise.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace content::textures {

namespace {

// First and second derivatives are 0 at t = 0 and t = 1, so slopes join smoothly between cells.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

glm::vec2 Gradient(int x, int y, std::uint32_t seed) {
    const float angle = Random01(x, y, seed) * 6.28318531f;
    return {std::cos(angle), std::sin(angle)};
}

}  // namespace

std::uint32_t Hash(int x, int y, std::uint32_t seed) {
    // Two rounds of a murmur-style finaliser over the packed inputs.
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
    // y enters after a mixing round on x, so (1, 2) and (2, 1) take different paths.
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h = (h ^ (h >> 13)) * 0x297A2D39u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    return h;
}

float Random01(int x, int y, std::uint32_t seed) {
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and
    // rounding cannot reach 1.
    return static_cast<float>(Hash(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

float ValueNoise(glm::vec2 p, Period period, std::uint32_t seed) {
    const float fx = std::floor(p.x), fy = std::floor(p.y);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const float tx = Fade(p.x - fx), ty = Fade(p.y - fy);
    auto at = [&](int dx, int dy) {
        // With period.x = 4, a sample at x = 3.5 blends columns 3 and 0.
        return Random01(Wrap(x0 + dx, period.x), Wrap(y0 + dy, period.y), seed);
    };
    return Lerp(Lerp(at(0, 0), at(1, 0), tx), Lerp(at(0, 1), at(1, 1), tx), ty);
}

float GradientNoise(glm::vec2 p, Period period, std::uint32_t seed) {
    const float fx = std::floor(p.x), fy = std::floor(p.y);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const glm::vec2 f = p - glm::vec2(fx, fy);
    auto dot = [&](int dx, int dy) {
        const glm::vec2 g = Gradient(Wrap(x0 + dx, period.x), Wrap(y0 + dy, period.y), seed);
        return glm::dot(g, f - glm::vec2(dx, dy));
    };
    const float tx = Fade(f.x), ty = Fade(f.y);
    // Unit gradients give at most about 0.7; scale to about [-1, 1].
    return 1.4f * Lerp(Lerp(dot(0, 0), dot(1, 0), tx), Lerp(dot(0, 1), dot(1, 1), tx), ty);
}

float Fbm(glm::vec2 p, Period period, std::uint32_t seed, int octaves, float gain) {
    float sum = 0, amplitude = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * GradientNoise(p, period, seed + static_cast<std::uint32_t>(i) * 7919u);
        norm += amplitude;
        amplitude *= gain;
        p *= 2.0f;
        // Doubling the period with p gives the finer octave fresh cells over the whole tile;
        // otherwise it would repeat twice within it.
        period = {period.x * 2, period.y * 2};
    }
    // octaves must be at least 1, or this is 0 / 0. Three octaves at gain 0.5 divide by 1.75.
    return sum / norm;
}

Cell Cellular(glm::vec2 p, Period period, std::uint32_t seed, float jitter) {
    const int cx = static_cast<int>(std::floor(p.x)), cy = static_cast<int>(std::floor(p.y));
    Cell best;
    best.f1 = best.f2 = 1e9f;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            // With a period of 1 all nine neighbours share one hash but stand at different places,
            // so f2 is still a real distance.
            const int gx = Wrap(cx + dx, period.x), gy = Wrap(cy + dy, period.y);
            const std::uint32_t h = Hash(gx, gy, seed);
            const float jx = (static_cast<float>(h & 0xFFFFu) / 65535.0f - 0.5f) * jitter;
            const float jy = (static_cast<float>(h >> 16) / 65535.0f - 0.5f) * jitter;
            const glm::vec2 point(static_cast<float>(cx + dx) + 0.5f + jx,
                                  static_cast<float>(cy + dy) + 0.5f + jy);
            const glm::vec2 offset = p - point;
            const float d = glm::length(offset);
            if (d < best.f1) {
                best.f2 = best.f1;
                best.f1 = d;
                best.offset = offset;
                best.id = h;
            } else if (d < best.f2) {
                best.f2 = d;
            }
        }
    }
    return best;
}

}  // namespace content::textures
