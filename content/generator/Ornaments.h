// Ornaments: the small things sewn or fixed onto an upper — bows (the accessory
// slot), buckles and zips (the metal slot), cuffs — placed by their spot on the last.
#pragma once

#include <vector>

#include "content/generator/Last.h"
#include "content/generator/MeshBuilder.h"

namespace content {

class BootLeg;

// Bow on top of the foot at s, `size` across.
void AddBow(MeshBuilder& out, const Last& last, float s, float size);
// Bow at the back seam, `height` above the heel seat.
void AddBackBow(MeshBuilder& out, const Last& last, float height);
// Buckle frame with its pin lying on the last at (s, t); at `height` above the bottom
// instead of t when height > 0. It lies on leather `face` out of the last (an upper's
// outer face when negative). Its frame is 2 `size` across and 2.5 `size` long with its
// wire: on a strap it must stay inside the strap's width, or it stands off the edge.
void AddBuckle(MeshBuilder& out, const Last& last, float s, float t, float size, float height = -1,
               float face = -1);
// Zip along a line on a surface (points on it and its outward normals there), its pull
// at the last point.
void AddZip(MeshBuilder& out, const std::vector<Vector3>& line,
            const std::vector<Vector3>& normals);
// Laces criss-crossing up the front of a boot shaft, with metal eyelets.
void AddLacing(MeshBuilder& out, const BootLeg& leg);
// Turned-down cuff round the top of a boot shaft.
void AddBootCuff(MeshBuilder& out, const BootLeg& leg);

}  // namespace content
