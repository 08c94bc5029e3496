// ShoeShowcase: the executable's studio for looking at the generated shoe model: the
// default design of a kind at a heel height (DefaultDesign.h), lit by a studio light
// set before a plain backdrop, framed close up from one of a few turns.
#pragma once

#include <optional>
#include <string>

namespace app {

enum class ShoeView { Side, ThreeQuarter, Front, Top };

// "side", "three-quarter", "front", "top".
std::optional<ShoeView> ParseShoeView(const std::string& text);

// The studio's lights and ambient, in the current scene.
void AddStudioLights();

// Builds the studio in the current scene from <assets>/models/shoe.glb. `kindAndHeight`
// is "regular/HighHeels" and the like. Throws std::exception with what is wrong.
void BuildShoeShowcase(const std::string& kindAndHeight, ShoeView view);

}  // namespace app
