// Ornaments: the small things sewn or fixed onto an upper — bows (the accessory
// slot), buckles and zips (the metal slot), cuffs — placed by their spot on the last.
#pragma once

#include "content/generator/Last.h"
#include "content/generator/MeshBuilder.h"

namespace content {

// Bow on top of the foot at s, `size` across.
void AddBow(MeshBuilder& out, const Last& last, float s, float size);
// Bow at the back seam, `height` above the heel seat.
void AddBackBow(MeshBuilder& out, const Last& last, float height);
// Buckle frame with its pin lying on the last at (s, t); at `height` above the bottom
// instead of t when height > 0.
void AddBuckle(MeshBuilder& out, const Last& last, float s, float t, float size, float height = -1);
// Zip up the inner side of a boot shaft.
void AddZip(MeshBuilder& out, const Last& last, float fromHeight, float toHeight);
// Laces criss-crossing up the front of a boot shaft, with metal eyelets.
void AddLacing(MeshBuilder& out, const Last& last, float collar, float shaftTop);
// Turned-down cuff round the top of a boot shaft.
void AddBootCuff(MeshBuilder& out, const Last& last, float collar, float shaftTop, bool large);

}  // namespace content
