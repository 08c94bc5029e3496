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
inline constexpr float kBackSeamTop = 0.24f;
inline constexpr float kUpperThickness = 0.022f;
inline constexpr float kLiningOffset = 0.004f;
// The ankle strap's edges above the insole at the heel seat: round the ankle bone's
// height whatever the heel, since it is the foot's and not the shoe's.
inline constexpr float kAnkleLow = 0.74f;
inline constexpr float kAnkleHigh = 0.86f;

// The leg a boot shaft is shaped round: an ellipse at each height above the heel seat,
// narrowest at the ankle, swelling at the calf on tall shafts and flaring a little at
// the top. Its back stays over the heel; a calf grows mostly backward.
class BootLeg {
public:
    BootLeg(const Last& last, bool large);
    float collar() const { return 0.7f; }  // where the shaft leaves the foot, above the seat
    float top() const { return top_; }
    float seatY() const { return seatY_; }
    Vector3 Center(float h) const;
    float Rx(float h) const { return rx_(h); }
    float Rz(float h) const { return rz_(h); }
    // On the ellipse at angle a (0: the back, pi/2: the outer side), `grow` outside it.
    Vector3 At(float h, float angle, float grow = 0) const;

private:
    float top_, seatY_, backX_, centerZ_;
    Profile rx_, rz_;
};

MeshBuilder BuildFrontUpper(const Last& last, const CataloguePart& front, int index);
// One side piece between vamp and back: the leather (inside false) or its lining.
MeshBuilder BuildMiddle(const Last& last, const CataloguePart& front, bool outerSide, bool inside);
MeshBuilder BuildMiddlePiece(const Last& last, const CataloguePart& front, int index);
MeshBuilder BuildBootUpper(const Last& last, const CataloguePart& boot, int index);
MeshBuilder BuildBackUpper(const Last& last, const CataloguePart& back, int index);

}  // namespace content
