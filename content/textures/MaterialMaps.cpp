/*
 * Samples a material pattern once per texel into a square grid, then packs that grid into a
 * colour-control picture and a normal map. SampleSurface has to run first, since both image
 * functions read its result. Sharing one grid keeps relief and colour lined up.
 */
#include "content/textures/MaterialMaps.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace content::textures {

SurfaceGrid SampleSurface(TextureKind kind, const PatternContext& ctx, int size) {
    SurfaceGrid grid;
    grid.size = size;
    grid.texels.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    // Points sit at texel centres: for size 4 they run from 0.125 to 0.875, so the shared edge at
    // 0 and 1 is not sampled twice.
    const float inv = 1.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            grid.texels[static_cast<std::size_t>(y * size + x)] = SamplePattern(
                kind, {(static_cast<float>(x) + 0.5f) * inv, (static_cast<float>(y) + 0.5f) * inv},
                ctx);
    return grid;
}

Image DiffuseImage(const SurfaceGrid& grid) {
    Image image(grid.size, grid.size, 4);
    for (int y = 0; y < grid.size; ++y) {
        for (int x = 0; x < grid.size; ++x) {
            const Texel& t = grid.at(x, y);
            std::uint8_t* p = image.at(x, y);
            p[0] = ToByte(t.mix);
            p[1] = ToByte(t.shade);
            p[2] = ToByte(t.gloss);
            p[3] = ToByte(t.alpha);
        }
    }
    return image;
}

Image NormalImage(const SurfaceGrid& grid, float bump) {
    Image image(grid.size, grid.size, 3);
    // Slopes are taken per 1/512 of the texture, so a smaller picture keeps the relief.
    const float k = bump * static_cast<float>(grid.size) / 1024.0f;
    for (int y = 0; y < grid.size; ++y) {
        for (int x = 0; x < grid.size; ++x) {
            const Texel& t = grid.at(x, y);
            // at() wraps its indices, so an edge texel takes its slope across to the opposite edge
            // and the normals tile too. The tilt is added unscaled by bump.
            const float sx = k * (grid.at(x + 1, y).height - grid.at(x - 1, y).height);
            const float sy = k * (grid.at(x, y + 1).height - grid.at(x, y - 1).height);
            const glm::vec3 n = glm::normalize(glm::vec3(-sx + t.tilt.x, -sy + t.tilt.y, 1.0f));
            std::uint8_t* p = image.at(x, y);
            for (int c = 0; c < 3; ++c) p[c] = ToByte(0.5f * n[c] + 0.5f);
        }
    }
    return image;
}

}  // namespace content::textures
