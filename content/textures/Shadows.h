// Shadows: soft contact shadows of the shoe seen from above, for the "Shadow" plane.
//
// The picture covers 3.2 x 1.6 model units (32 x 16 cm) centred on the footprint, the
// toe at the left edge (model -x), the outer side (+z) at the top. RGB is black; alpha
// holds the shadow. A high heel touches the ground at the ball and at the heel tip
// only; a kitten heel stands lower, with a longer forefoot contact and a darker shade.
#pragma once

#include <string_view>

#include "content/textures/Image.h"

namespace content::textures {

struct ShadowShape {
    std::string_view name;  // picture name under "Shadows/"
    bool pointy;
    bool high;
};

inline constexpr ShadowShape kShadowShapes[] = {
    {"ShadowHighSolePointy", true, true},
    {"ShadowKittenSolePointy", true, false},
    {"ShadowHighSole", false, true},
    {"ShadowKittenSole", false, false},
};

inline constexpr float kShadowWidthUnits = 3.2f;
inline constexpr float kShadowHeightUnits = 1.6f;

Image MakeShadow(const ShadowShape& shape, int width, int height);

}  // namespace content::textures
