// ShoeScale: the heel heights and where the ground is for each of them.
//
// One model unit is 10 cm. "Shoes" is lifted by the game from a fixed table (a platform
// sole or not), so the sole's underside must sit exactly that far below the model's
// origin; the difference between the two lifts is how much thicker a platform is.
#pragma once

#include <array>
#include <string_view>

#include "game/model/PartObjectNames.h"

namespace content {

struct HeelHeight {
    std::string_view name;
    float liftPlatform;     // local y of "Shoes" with a platform front sole
    float liftNotPlatform;  // ... with a sole without platform
    float rise;             // heel seat above the ball (the heel height)
    float toeSpring;        // toe tip above the ground
    float groundPlatform() const { return -liftPlatform; }
    float groundNotPlatform() const { return -liftNotPlatform; }
    float platformExtra() const { return liftPlatform - liftNotPlatform; }
};

inline constexpr std::array<HeelHeight, 3> kHeelHeights{{
    {"HighHeels", game::kModelHeights[0].y, game::kModelHeights[3].y, 1.0f, 0.05f},
    {"MediumHeels", game::kModelHeights[1].y, game::kModelHeights[4].y, 0.6f, 0.06f},
    {"KittenHeels", game::kModelHeights[2].y, game::kModelHeights[5].y, 0.35f, 0.07f},
}};
static_assert(game::kModelHeights[3].key == "HighHeelsNotPlatform" &&
                  game::kModelHeights[5].key == "KittenHeelsNotPlatform",
              "the lifts above read the height table by position");

// Sole under the ball of a shoe without platform, and at the heel seat.
inline constexpr float kSoleThickness = 0.085f;
inline constexpr float kSeatSoleThickness = 0.06f;
// The model's footprint is centred here in the model's frame, so the game's offset of
// "Shoes" puts it on the turntable's axis.
inline constexpr float kCenterX = -game::kModelRootX;
inline constexpr float kCenterZ = -game::kModelRootZ;

const HeelHeight* FindHeelHeight(std::string_view name);

}  // namespace content
