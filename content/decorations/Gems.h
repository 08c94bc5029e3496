// Gems: faceted rhinestones of several cuts, built flat-shaded so every facet catches
// the light on its own.
//
// A gem lies in its local xy plane, its longest side `width` along x (or y for
// upright shapes such as the heart and the drop), and faces -z: a placed decoration
// looks along +z into the surface it sits on, so the crown and table rise out of the
// surface towards -z and the shallow pavilion sinks into it along +z.
#pragma once

#include <string_view>

#include "content/decorations/Facets.h"

namespace content::decor {

enum class GemCut {
    RoundBrilliant,
    Princess,  // square, brilliant-faceted
    Oval,
    Pear,  // a drop: round below, pointed above
    Heart,
    Marquise,  // a pointed ellipse
    Emerald,   // a rectangle with cut corners, stepped facets
    Star,
    Flower,
};

// Builds one gem into `out`, `width` across its longest side, in model units.
void BuildGem(Facets& out, GemCut cut, float width);

// The cut a rhinestone's name asks for ("RhinestoneHeart" -> Heart); round when the
// name names no cut.
GemCut GemCutFromName(std::string_view name);

// Width of a rhinestone of this cut, in centimetres.
float GemWidthCm(GemCut cut);

}  // namespace content::decor
