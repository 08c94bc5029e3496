// Noise: periodic value, gradient and cellular noise for tileable textures.
//
// Every function takes a point in lattice units and a period in lattice cells per axis;
// the result repeats exactly after the period, so a texture sampled over one period
// tiles without seams. Randomness comes from an integer hash of (cell, seed) only:
// the same seed gives the same texture on every machine and in every thread.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace content::textures {

// Period in lattice cells along x and y; both at least 1.
struct Period {
    int x = 1, y = 1;
};

// A well-mixed 32-bit hash of a lattice cell and a seed.
std::uint32_t Hash(int x, int y, std::uint32_t seed);
// The same hash as a float in [0, 1).
float Random01(int x, int y, std::uint32_t seed);

// Smoothly interpolated random values at the lattice points, in [0, 1].
float ValueNoise(glm::vec2 p, Period period, std::uint32_t seed);
// Gradient noise, about in [-1, 1], zero at the lattice points.
float GradientNoise(glm::vec2 p, Period period, std::uint32_t seed);
// Sum of `octaves` gradient-noise layers, each of twice the frequency and `gain` times
// the amplitude of the one before; normalised to about [-1, 1].
float Fbm(glm::vec2 p, Period period, std::uint32_t seed, int octaves, float gain = 0.5f);

// Worley noise on a jittered lattice: one feature point per cell.
struct Cell {
    float f1 = 0;          // distance to the nearest feature point (lattice units)
    float f2 = 0;          // distance to the second nearest
    glm::vec2 offset{};    // from the nearest feature point to the sample
    std::uint32_t id = 0;  // hash of the nearest point's cell (wrapped into the period)
};
// `jitter` 0 puts every point at its cell's centre, 1 anywhere in the cell.
Cell Cellular(glm::vec2 p, Period period, std::uint32_t seed, float jitter = 1.0f);

// Wraps an integer into [0, n).
inline int Wrap(int i, int n) {
    const int r = i % n;
    return r < 0 ? r + n : r;
}

}  // namespace content::textures
