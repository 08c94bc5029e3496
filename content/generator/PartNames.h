// PartNames: every part object the game can show, named the way the model assembly
// forms names from a catalogue part, a heel height and a few position words.
//
// Each entry also says what to build, so names and geometry come from one walk over
// the catalogue. The names come from the game's own rules (game/model/PartObjectNames.h);
// content/README.md writes them up.
#pragma once

#include <string>
#include <vector>

#include "content/generator/Catalogue.h"
#include "game/model/PartObjectNames.h"

namespace content {

enum class PieceKind {
    FrontUpper,       // objectName + H + "Front" + p
    MiddleInside,     // objectName + H + "SideLeft|SideRight" + middleName + "-Inside"
    MiddleOut,        // ... + "-Out"
    MiddlePiece,      // objectName + H + "Front" + p of listPartMiddle
    BootUpper,        // objectName + H + p
    BackUpper,        // objectName + H + "Back" + p
    PlatformSole,     // catalogue front sole: the whole sole with its platform
    HeelOnly,         // back sole under a platform sole at "HighHeels": the heel alone
    SoleAndHeel,      // back sole at the lower heights: platform sole and heel in one
    BareSoleAndHeel,  // built-in sole without platform, carrying the back sole's heel
};

struct PartObject {
    std::string height;    // "HighHeels", ...
    std::string group;     // group name; the node is group + height + "Group"
    std::string position;  // "Front", "Back", "Middle"
    std::string name;
    PieceKind kind;
    const CataloguePart* part = nullptr;  // whose shape (the back sole for bare soles)
    int index = 0;                        // entry of listPart / listPartMiddle
    bool pointy = false;
    bool outerSide = false;  // middle pieces: "SideRight"

    std::string groupNode() const { return game::part_names::GroupNode(group, height); }
};

// In catalogue order; a name formed twice under one position node appears once.
std::vector<PartObject> FormPartObjects(const Catalogue& catalogue);

}  // namespace content
