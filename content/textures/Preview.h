// Preview: contact sheets for judging the textures by eye (not game assets).
//
// The lit sheet shows each material as the slot shader would colour it, with two sample
// colours, the normal map lit from the upper left and lace holes over a checker board;
// each cell shows one repeat shifted by half, so a seam would cross its middle.
#pragma once

#include <array>
#include <vector>

#include "content/textures/Image.h"

namespace content::textures {

struct PreviewMaterial {
    const Image* diffuse = nullptr;
    const Image* normal = nullptr;
};

Image LitSheet(const std::vector<PreviewMaterial>& materials, std::array<float, 3> first,
               std::array<float, 3> second, int cell = 256);
Image NormalSheet(const std::vector<PreviewMaterial>& materials, int cell = 256);
// Icons side by side over grey, each multiplied by its tint as the list shows it.
Image IconSheet(const std::vector<const Image*>& icons,
                const std::vector<std::array<float, 3>>& tints);
// Pictures with an alpha shadow, stacked, over a light floor.
Image ShadowSheet(const std::vector<const Image*>& shadows);

}  // namespace content::textures
