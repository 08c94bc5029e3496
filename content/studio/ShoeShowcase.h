// ShoeShowcase: the studio for looking at the generated shoe model (the executable's
// --shoe view, the picture tool): a design of a kind at a heel height
// (game/model/DesignObjects.h), lit by a studio light set before a plain backdrop,
// framed close up from one of a few turns.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "game/model/DesignObjects.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace studio {

// Where the camera looks at the shoe from: `yaw` degrees round from the outer side (+z)
// towards the toe (-x), `pitch` degrees above the floor.
struct ShoeView {
    int yaw = 0, pitch = 8;
    static const ShoeView Side, ThreeQuarter, Front, Top;
};
inline constexpr ShoeView ShoeView::Side{0, 8};
inline constexpr ShoeView ShoeView::ThreeQuarter{40, 22};
inline constexpr ShoeView ShoeView::Front{90, 12};
inline constexpr ShoeView ShoeView::Top{25, 62};

// The view `degrees` round from the toe (90 the outer side, 180 the back), `pitch` up.
ShoeView TurnedFromToe(int degrees, int pitch = ShoeView::Side.pitch);

// "side", "three-quarter", "front", "top", or whole degrees round from the toe at the
// side's height: "90" the outer side, "180" the back, "270" the inner side.
std::optional<ShoeView> ParseShoeView(const std::string& text);

// The studio's key, fill, rim and top lights and its ambient light, in the current scene.
void AddStudioLights();

// A unit vector from the shoe towards the camera, turned `yawDegrees` from the outer
// side (+z) towards the toe (-x) and raised `pitchDegrees`.
engine::Vector3 ViewFrom(float yawDegrees, float pitchDegrees);

// Places the camera on the side `towardsCamera` of the bounds and looks at their centre,
// just far enough back that every corner fits in `fill` of the picture each way.
void FrameBounds(engine::Camera& camera, const engine::Bounds& bounds,
                 const engine::Vector3& towardsCamera, float fill = 0.9f);

// Hides every part renderer under "ShoeStandScene"'s "Shoes", shows the design's objects
// and places "Shoes". Returns the number of design objects that were missing.
int ShowDesign(engine::GameObject& shoeStandScene, const game::DesignObjects& design);

// The stand's scene file, which the studio is built from.
std::string ShowcaseScenePath();

// Turns the stand's "RotationHolder" so that the camera, from the front of the studio as
// the game's scene camera stands, sees the shoe from `view`, and frames what shows. The
// studio stays with the camera, so its wall is behind the shoe from every side.
void TurnToView(engine::GameObject& shoeStandScene, engine::Camera& camera, ShoeView view);

// Builds the studio in the current scene from <assets>/models/shoe.glb. `kindAndHeight`
// is "regular/HighHeels" and the like. Throws std::exception with what is wrong.
void BuildShoeShowcase(const std::string& kindAndHeight, ShoeView view);

}  // namespace studio
