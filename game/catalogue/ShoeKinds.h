// ShoeKinds: the kinds of shoe and the heel heights, as the catalogue, the design files, the
// model's object names and the picture tools spell them. Every list of kinds or heights in
// the game and the content tools is this one.
//
// Header only and free of the engine, so the content tools include it without linking
// the game.
#pragma once

#include <array>
#include <string_view>

namespace game {

// In the catalogue's order (Shoes.xml lists its kinds so).
inline constexpr std::array<std::string_view, 3> kShoeKinds = {"boots", "regular", "sandals"};
inline constexpr std::array<std::string_view, 3> kHeelHeights = {"HighHeels", "MediumHeels",
                                                                 "KittenHeels"};
// The kind of the design the stand shows before the player starts one.
inline constexpr std::string_view kStartKind = "regular";
// The tallest height: the only one with the catalogue's own front soles and platforms.
inline constexpr std::string_view kHighHeels = "HighHeels";

// The soles every catalogue has besides its own: the flat sole offered with the front soles
// at "HighHeels", and below it the built-in platform and the built-in sole without one.
inline constexpr int kFlatSoleId = -1;
inline constexpr int kBuiltInPlatformId = -2;
inline constexpr int kBuiltInBareSoleId = -3;

inline bool IsShoeKind(std::string_view kind) {
    for (std::string_view k : kShoeKinds)
        if (k == kind) return true;
    return false;
}

inline bool IsHeelHeight(std::string_view height) {
    for (std::string_view h : kHeelHeights)
        if (h == height) return true;
    return false;
}

}  // namespace game
