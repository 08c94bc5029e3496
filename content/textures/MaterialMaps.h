// MaterialMaps: a pattern turned into the two pictures a material loads.
//
// Diffuse (RGBA): R = mix from the first colour (0) to the second (1), G = shade that
// multiplies the mixed colour (255 = the colour as picked), B = gloss mask for the
// highlight, A = opacity (0 = hole, for lace; the file is RGB where there is none).
// Normal (RGB): a tangent-space normal, x along u, y along v, z out of the surface, each
// as (n + 1) / 2.
#pragma once

#include <vector>

#include "content/textures/Image.h"
#include "content/textures/Patterns.h"

namespace content::textures {

struct SurfaceGrid {
    int size = 0;
    std::vector<Texel> texels;  // rows from the bottom (v = 0)
    const Texel& at(int x, int y) const {
        return texels[static_cast<std::size_t>(Wrap(y, size) * size + Wrap(x, size))];
    }
};

SurfaceGrid SampleSurface(TextureKind kind, const PatternContext& ctx, int size);
Image DiffuseImage(const SurfaceGrid& grid);
Image NormalImage(const SurfaceGrid& grid, float bump);

}  // namespace content::textures
