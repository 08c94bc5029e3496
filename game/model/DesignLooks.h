// DesignLooks: the eight slots of a design drawn on the stand straight from its slot
// records (material textures, tiling, gloss and the combination's two colours, swapped
// when reversed). A loaded design is drawn this way while no material component is on
// the stand to do it.
#pragma once

namespace game {

class Shoe;

void DrawDesignSlots(const Shoe& shoe);

}  // namespace game
