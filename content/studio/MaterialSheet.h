// MaterialSheet: a contact sheet of every catalogue material, one ball each in the slot
// shader under the studio lights, for judging the materials by eye (--material-sheet).
#pragma once

namespace studio {

// Builds the sheet in the current scene from the loaded catalogue: rows of balls in
// catalogue order, the groups one after another. Throws std::runtime_error without
// materials.
void BuildMaterialSheet();

}  // namespace studio
