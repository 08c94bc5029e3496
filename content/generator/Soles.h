// Soles: the sole under the last and the heels under its seat.
//
// A sole is a slab whose top follows the last's bottom line (the insole, seen through
// the opening), whose underside is flat on the ground under a platform or follows the
// shank, and whose rounded edge band is the outline slot. Heels are lofted from the
// heel seat's outline down to a top-lift shaped by their kind.
#pragma once

#include "content/generator/Catalogue.h"
#include "content/generator/Last.h"
#include "content/generator/MeshBuilder.h"

namespace content {

struct SoleShape {
    float ground = 0;  // y of the underside under the ball
    bool platform = false;
    int variant = 0;  // edge profile
};

void AddSole(MeshBuilder& out, const Last& last, const SoleShape& shape);

enum class HeelKind { Stiletto, Block, Cone, Flared, Kitten, Wedge };
HeelKind HeelKindOf(const CataloguePart& backSole);

// Heel from the underside of the sole at the seat down to `ground`. Piece 0 is the
// heel itself; further pieces are what their names say (tips, metal rings, trims).
void AddHeelPiece(MeshBuilder& out, const Last& last, const CataloguePart& backSole, int index,
                  float ground);

// A band round the sole's edge between fractions v0 and v1 of its height, standing
// `proud` out of it (rims, cork wraps, treads); `wave` ripples it.
void AddSoleBand(MeshBuilder& out, const Last& last, const SoleShape& shape, float v0, float v1,
                 float proud, float wave, const char* material);

// The sole's underside at s for that shape.
float SoleUnderside(const Last& last, const SoleShape& shape, float s);

}  // namespace content
