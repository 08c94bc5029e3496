// DesignExport: the design on the stand as one 3D file (.glb) that outside viewers show as
// the showcase does: the pair side by side, the right shoe as modelled and the left its
// mirror, each with the chosen parts at the chosen height and the decorations where they
// were placed. Nothing else of the model goes in (ModelExport.h, ExportLooks.h).
//
// The file is "SaveForExport.glb" in the data folder; its asset names the generator and
// holds the design (kind, height, the four parts, the decorations) in its extras:
//   {"kind": "regular", "height": "HighHeels", "frontUpper": "PumpPointed",
//    "backUpper": "CounterClosed", "frontSole": "PlatformClassic", "heel": "HeelStiletto",
//    "decorations": "2"}
#pragma once

#include <string>

#include "engine/scene/ModelExport.h"

namespace game {

class Shoe;

class DesignExport {
public:
    DesignExport() = delete;

    static constexpr const char* kFileName = "SaveForExport.glb";
    static constexpr const char* kRightShoe = "RightShoe";
    static constexpr const char* kLeftShoe = "LeftShoe";

    // The data folder's export file.
    static std::string FilePath();
    // Main thread: the objects that show `shoe` now, copied for encoding anywhere.
    static engine::ModelExport Capture(const Shoe& shoe);
};

}  // namespace game
