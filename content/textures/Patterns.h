// Patterns: the procedural surfaces behind the material textures.
//
// A pattern is sampled at texture coordinates (u, v in 0..1, v up) and gives a texel of
// a surface: relief, the mix between the player's two colours, shading, gloss and
// opacity. Every pattern repeats exactly over 0..1, and its features keep a real-world
// size: the context says how many millimetres of shoe one repeat covers.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "content/textures/Noise.h"
#include "content/textures/TextureKind.h"

namespace content::textures {

struct Texel {
    float height = 0;      // relief, in the pattern's own units (see BumpOf)
    glm::vec2 tilt{0, 0};  // extra slope that no height gives (glitter flakes)
    float mix = 0;         // 0 = first colour, 1 = second
    float shade = 1;       // multiplies the colour; 1 shows it as picked
    float gloss = 0.5f;    // multiplies the highlight
    float alpha = 1;       // 0 = hole
};

struct PatternContext {
    float spanX = 50, spanY = 50;  // millimetres of shoe covered by one repeat
    std::uint32_t seed = 1;
    bool oneColor = false;

    // Whole cells of about `featureMm` over one repeat (at least one, a multiple of
    // `multiple` so that weaves close up).
    Period Cells(float featureMm, int multiple = 1) const;
};

Texel SamplePattern(TextureKind kind, glm::vec2 uv, const PatternContext& ctx);
// Slope per unit of height per 1/512 of the texture.
float BumpOf(TextureKind kind);

}  // namespace content::textures
