// Ribbons: bows, knots, rosettes and strips of ribbon, as thin strips swept along
// curves (two faces and two edges each), drawn up in centimetres.
//
// Like the gems they lie in the local xy plane and face -z: loops puff out of the
// surface towards -z, the back of the ribbon rests on the surface at z = 0.
#pragma once

#include <string_view>

#include "content/decorations/Facets.h"

namespace content::decor {

enum class RibbonStyle {
    Bow,        // two loops and two tails with notched ends
    SatinBow,   // wide soft loops, short tails
    LaceBow,    // two stacked pairs of narrow loops and long tails
    Butterfly,  // four wings, no tails
    Knot,       // a tied knot with two short ends
    Rosette,    // a ring of pleated loops round a button
    Strip,      // a flat band with notched ends
};

// Builds one ribbon decoration into `out`, in centimetres.
void BuildRibbon(Facets& out, RibbonStyle style);

// The style a ribbon's name asks for ("RibbonRosette" -> Rosette); a bow otherwise.
RibbonStyle RibbonStyleFromName(std::string_view name);

}  // namespace content::decor
