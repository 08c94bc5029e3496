// PartObjectNames: how the shoe model's part objects are named, and where the model root
// stands for each heel height. The model assembly looks objects up by these names, the
// content generator builds objects under them, the decoration clean-up compares them and
// the tests check them: one set of rules, so the names cannot drift apart.
//
// Header only and free of the engine, so the content tools include it without linking
// the game. content/README.md has the table of what shows under which name.
//
//   tree    Shoes / H / <group>H"Group" / "Front" | "Back" | "Middle" / <object>
//   names   plain concatenation: objectName + H + position word + piece
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/catalogue/ShoeKinds.h"

namespace game {

// Position nodes of a group.
inline constexpr std::string_view kFrontNode = "Front";
inline constexpr std::string_view kBackNode = "Back";
inline constexpr std::string_view kMiddleNode = "Middle";

// The height table (translateByYForHeights): the local position of "Shoes" for a height,
// or for a height + "NotPlatform" when the front sole has no platform. One unit is 10 cm;
// the sole's underside is y = 0 of the turntable at these lifts.
struct ModelHeight {
    std::string_view key;
    float y;
};
inline constexpr float kModelRootX = 0.019f;
inline constexpr float kModelRootZ = -0.593f;
inline constexpr std::string_view kNotPlatform = "NotPlatform";
inline constexpr std::array<ModelHeight, 6> kModelHeights{{
    {"HighHeels", 0.829f},
    {"MediumHeels", 0.651f},
    {"KittenHeels", 0.401f},
    {"HighHeelsNotPlatform", 0.612f},
    {"MediumHeelsNotPlatform", 0.54f},
    {"KittenHeelsNotPlatform", 0.324f},
}};

// The key of the height table for a height with or without a platform front sole.
inline std::string ModelHeightKey(std::string_view height, bool platform) {
    return std::string(height) + (platform ? "" : std::string(kNotPlatform));
}

// The lift of "Shoes" for a key of the table; none for any other text.
inline std::optional<float> ModelLift(std::string_view key) {
    for (const ModelHeight& h : kModelHeights)
        if (h.key == key) return h.y;
    return std::nullopt;
}

namespace part_names {

inline std::string Join(std::string_view a, std::string_view b, std::string_view c,
                        std::string_view d = {}) {
    std::string s;
    s.reserve(a.size() + b.size() + c.size() + d.size());
    return s.append(a).append(b).append(c).append(d);
}

// Group node under a height: "Regular" at "HighHeels" is "RegularHighHeelsGroup".
inline std::string GroupNode(std::string_view group, std::string_view H) {
    return Join(group, H, "Group");
}

// objectName + H + "Front" + p: a front upper's pieces and its middle pieces, and a front
// sole (at "HighHeels", or without platform) with a round toe.
inline std::string Front(std::string_view object, std::string_view H, std::string_view piece) {
    return Join(object, H, "Front", piece);
}

// objectName + H + "Back" + p: a back upper's pieces, and a heel under a platform sole at
// "HighHeels".
inline std::string Back(std::string_view object, std::string_view H, std::string_view piece) {
    return Join(object, H, "Back", piece);
}

// objectName + H + p: a boot's front upper.
inline std::string Boot(std::string_view object, std::string_view H, std::string_view piece) {
    return Join(object, H, piece);
}

// A sole in the "Front" node: the round form, or "FrontPointy" under a pointed upper.
inline std::string FrontSole(std::string_view object, std::string_view H, std::string_view piece,
                             bool pointy) {
    return Join(object, H, pointy ? "FrontPointy" : "Front", piece);
}

// A sole in the "Back" node below "HighHeels" (a platform sole, or the heel that carries
// the platform): objectName + H + p, or + "Pointy" + p under a pointed upper.
inline std::string LowSole(std::string_view object, std::string_view H, std::string_view piece,
                           bool pointy) {
    return Join(object, H, pointy ? "Pointy" : "", piece);
}

// A front upper's side piece in "Middle": objectName + H + "SideLeft|SideRight" +
// middleName + "-Inside|-Out".
inline std::string Side(std::string_view object, std::string_view H, bool right,
                        std::string_view middleName, bool inside) {
    return Join(object, H, right ? "SideRight" : "SideLeft", middleName) +
           (inside ? "-Inside" : "-Out");
}

}  // namespace part_names

}  // namespace game
