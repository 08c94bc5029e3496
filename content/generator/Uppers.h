// Uppers: the pieces of leather over the last — vamps, side pieces, backs, sandal
// straps and boot shafts — each a shell with the outer leather outside and the
// lining inside, plus the trims, bows and buckles a part's name asks for.
//
// Seams between pieces of different catalogue parts sit at fixed places on the last
// (kBackSeamS, kBackSeamTop), so any front upper meets any back upper.
#pragma once

#include "content/generator/Catalogue.h"
#include "content/generator/Last.h"
#include "content/generator/MeshBuilder.h"

namespace content {

inline constexpr float kBackSeamS = 0.72f;
inline constexpr float kBackSeamTop = 0.36f;
inline constexpr float kUpperThickness = 0.022f;
inline constexpr float kLiningOffset = 0.004f;
// The ankle strap's edges above the insole at the heel seat: round the ankle bone's
// height whatever the heel, since it is the foot's and not the shoe's.
inline constexpr float kAnkleLow = 0.74f;
inline constexpr float kAnkleHigh = 0.86f;

MeshBuilder BuildFrontUpper(const Last& last, const CataloguePart& front, int index);
// One side piece between vamp and back: the leather (inside false) or its lining.
MeshBuilder BuildMiddle(const Last& last, const CataloguePart& front, bool outerSide, bool inside);
MeshBuilder BuildMiddlePiece(const Last& last, const CataloguePart& front, int index);
MeshBuilder BuildBootUpper(const Last& last, const CataloguePart& boot, int index);
MeshBuilder BuildBackUpper(const Last& last, const CataloguePart& back, int index);

}  // namespace content
