#include "content/generator/Uppers.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/generator/Names.h"
#include "content/generator/Ornaments.h"
#include "content/generator/Surface.h"
#include "engine/core/Math.h"

namespace content {

using engine::kPi;

namespace {

constexpr float kTuck = 0.035f;  // how far an upper reaches down into the sole
constexpr float kPeepS = 0.1f;   // where an open toe is cut
// The buckle on a bar across the instep, short enough to stay on the bar.
constexpr float kBarBuckle = 0.032f;
// The ankle strap lies a little out of the last, over the stays that run up into it.
constexpr float kAnkleStrapOffset = kLiningOffset + 0.004f;

// A height above the bottom line as a function of s.
using TopLine = std::function<float(float s)>;

float HashUnit(const std::string& name, std::uint32_t salt) {
    return static_cast<float>((StableHash(name) ^ (salt * 2654435761u)) % 1000u) / 999.0f;
}

// Point on the last with the feather edge pulled down into the sole (`tuck` of the way).
void LastPoint(const Last& last, float s, float t, Vector3& p, Vector3& n, float tuck = 1.0f) {
    p = last.Point(s, t);
    n = last.Normal(s, t);
    const float edge = std::min(t, 1.0f - t);
    const float dip = std::max(0.0f, 1.0f - edge * 9.0f);
    p.y -= kTuck * tuck * dip * dip;
}

// One side (inner or outer) of the last between s0 and s1, from the feather edge up to
// the top line; s is spaced by `spacing` (b -> s).
SurfaceGrid SidePatch(const Last& last, float s0, float s1, const TopLine& top, bool outer,
                      int rows, int cols, float fromHeight = -1.0f) {
    SurfaceGrid g = SampleGrid(cols, rows, [&](float a, float b, Vector3& p, Vector3& n) {
        const float s = Lerp(s0, s1, b);
        const float tTop = last.TAtHeight(s, top(s), false);
        const float tLow = fromHeight < 0 ? 0.0f : last.TAtHeight(s, fromHeight, false);
        float t = Lerp(tLow, tTop, a);
        if (outer) t = 1.0f - t;
        if (fromHeight < 0) LastPoint(last, s, t, p, n);
        else {
            p = last.Point(s, t);
            n = last.Normal(s, t);
        }
    });
    g.meetsAtB1 = s1 >= 1.0f;  // the halves meet down the back
    g.continuesPastB1 = outer && g.meetsAtB1;
    return g;
}

int RowsFor(const Last& last, float s0, float s1, float spacing = 0.045f) {
    const float len = std::abs(last.X(s1) - last.X(s0));
    return std::max(4, static_cast<int>(std::ceil(len / spacing)) + 1);
}

struct FrontStyle {
    float throatS;   // front of the opening on the instep
    float vampSeam;  // where the vamp meets the side piece
    float sideTop;   // top line height at the vamp seam
};

FrontStyle StyleOfFront(const CataloguePart& f) {
    FrontStyle st;
    const float h = HashUnit(f.objectName, 1);
    st.throatS = HasWord(f.objectName, {"Loafer", "Closed", "Oxford"}) ? 0.50f
                 : HasWord(f.objectName, {"Deep", "Low", "Plunge"})    ? 0.36f
                                                                       : Lerp(0.37f, 0.42f, h);
    st.vampSeam = std::max(st.throatS + 0.1f, 0.55f);
    st.sideTop = HasWord(f.objectName, {"Low"}) ? 0.2f : 0.23f;
    return st;
}

// Height of the vamp's opening edge: from the top of the instep at the throat down to
// the side top line at the vamp seam, round in front like a U.
TopLine VampTop(const Last& last, const FrontStyle& st) {
    return [&last, st](float s) {
        if (s <= st.throatS) return 10.0f;
        const float u = Clamp01((s - st.throatS) / (st.vampSeam - st.throatS));
        // Falling at a steady slope from the throat, which rounds the U seen from above
        // without a spike seen from the side; level where it meets the side piece.
        return Lerp(last.Depth(st.throatS), st.sideTop, std::sin(u * 1.5707963f));
    };
}

TopLine MiddleTop(const FrontStyle& st) {
    return [st](float s) {
        const float u = Clamp01((s - st.vampSeam) / (kBackSeamS - st.vampSeam));
        return Lerp(st.sideTop, kBackSeamTop, SmoothStep(0.0f, 1.0f, u));
    };
}

// The closed front of a shoe: toe box and vamp up to the throat, both sides.
void AddVamp(MeshBuilder& out, const Last& last, const FrontStyle& st, const ShellMaterials& m,
             float offset, float thickness, float openToe) {
    const TopLine top = VampTop(last, st);
    for (bool outer : {false, true}) {
        // Toe and instep: whole half-sections, denser toward the rounded tip.
        SurfaceGrid toe = SampleGrid(
            15, RowsFor(last, 0, st.throatS, 0.04f), [&](float a, float b, Vector3& p, Vector3& n) {
                const float s = openToe > 0 ? Lerp(openToe, st.throatS, b)
                                            : st.throatS * (1.0f - std::cos(b * 1.5707963f));
                const float t = outer ? 1.0f - 0.5f * a : 0.5f * a;
                LastPoint(last, s, t, p, n);
            });
        AddShell(out, toe, offset, thickness, m, false, openToe > 0 ? unsigned{kEdgeB0} : 0u);
        SurfaceGrid throat = SidePatch(last, st.throatS, st.vampSeam, top, outer,
                                       RowsFor(last, st.throatS, st.vampSeam, 0.03f), 15);
        AddShell(out, throat, offset, thickness, m, false, kEdgeA1 | kEdgeB1);
    }
}

// Band across the foot over the last between s0 and s1, from the inner to the outer
// edge, or between two heights when a strap crosses the opening.
void AddCrossBand(MeshBuilder& out, const Last& last, float s0, float s1, float h0,
                  const ShellMaterials& m, float offset, float thickness) {
    SurfaceGrid band = SampleGrid(29, RowsFor(last, s0, s1, 0.035f),
                                  [&](float a, float b, Vector3& p, Vector3& n) {
                                      const float s = Lerp(s0, s1, b);
                                      const float t0 = h0 < 0 ? 0.0f : last.TAtHeight(s, h0, false);
                                      const float t = Lerp(t0, 1.0f - t0, a);
                                      if (h0 < 0) LastPoint(last, s, t, p, n);
                                      else {
                                          p = last.Point(s, t);
                                          n = last.Normal(s, t);
                                      }
                                  });
    AddShell(out, band, offset, thickness, m, false,
             kEdgeB0 | kEdgeB1 | (h0 < 0 ? 0u : kEdgeA0 | kEdgeA1));
}

// Band over the foot from (sInner, inner edge) to (sOuter, outer edge), `width` in s.
void AddDiagonalBand(MeshBuilder& out, const Last& last, float sInner, float sOuter, float width,
                     const ShellMaterials& m, float offset, float thickness) {
    SurfaceGrid band = SampleGrid(29, 5, [&](float a, float b, Vector3& p, Vector3& n) {
        // Rising straight out of the sole at either end: slanting into it, its edge meets
        // the sole's in a sharp wedge of light.
        const float s = Lerp(sInner, sOuter, SmoothStep(0.0f, 1.0f, a)) + (b - 0.5f) * width;
        LastPoint(last, s, a, p, n);
    });
    AddShell(out, band, offset, thickness, m, false, kEdgeB0 | kEdgeB1);
}

// Band round the back of the last between two heights, from s0 on either side.
void AddBackBand(MeshBuilder& out, const Last& last, float s0, float h0, float h1,
                 const ShellMaterials& m, float offset, float thickness) {
    for (bool outer : {false, true}) {
        SurfaceGrid band = SidePatch(
            last, s0, 1.0f, [h1](float) { return h1; }, outer, RowsFor(last, s0, 1.0f, 0.035f), 6,
            h0);
        AddShell(out, band, offset, thickness, m, false, kEdgeA0 | kEdgeA1 | kEdgeB0);
    }
}

// The opening's edge on one side as a polyline, for piping.
std::vector<Vector3> EdgeLine(const Last& last, float s0, float s1, const TopLine& top, bool outer,
                              float offset) {
    std::vector<Vector3> line;
    const int n = RowsFor(last, s0, s1, 0.03f);
    for (int i = 0; i < n; ++i) {
        const float s = Lerp(s0, s1, static_cast<float>(i) / static_cast<float>(n - 1));
        float t = last.TAtHeight(s, top(s), false);
        if (outer) t = 1.0f - t;
        line.push_back(last.Point(s, t) + last.Normal(s, t) * offset);
    }
    return line;
}

const ShellMaterials kLeather{};

// First s (from the ball back) where the top of the last reaches absolute height y:
// the front of the leg at that height.
float FrontAtHeight(const Last& last, float y) {
    float lo = Last::kBallS, hi = 1.0f;
    for (int i = 0; i < 30; ++i) {
        const float m = (lo + hi) * 0.5f;
        (last.Bottom(m) + last.Depth(m) < y ? lo : hi) = m;
    }
    return hi;
}

float AnkleY(const Last& last, float along) {
    return last.Bottom(1.0f) + Lerp(kAnkleLow, kAnkleHigh, along);
}

// Where on the outer side the ankle strap is buckled, and its centre's height there
// above the bottom line.
float AnkleBuckleS(const Last& last) {
    return Lerp(FrontAtHeight(last, AnkleY(last, 0.5f)), 1.0f, 0.4f);
}
float AnkleHeightAt(const Last& last, float s) { return AnkleY(last, 0.5f) - last.Bottom(s); }

// Band round the leg between the ankle heights: along the surface of each side from the
// top of the instep, where the two sides meet, to the back.
void AddAnkleStrap(MeshBuilder& out, const Last& last, const ShellMaterials& m, float offset,
                   float thickness) {
    for (bool outer : {false, true}) {
        SurfaceGrid band = SampleGrid(4, 26, [&](float a, float b, Vector3& p, Vector3& n) {
            const float y = AnkleY(last, a);
            // Denser toward the front, where the band turns over the instep.
            const float s = Lerp(FrontAtHeight(last, y), 1.0f, b * (0.4f + 0.6f * b));
            // The front row is where the sides meet on top; the search for it stops just
            // short of the top, and the slope there is steep, so pin it or a crack shows.
            float t = b == 0.0f ? 0.5f : last.TAtHeight(s, y - last.Bottom(s), false);
            if (outer) t = 1.0f - t;
            p = last.Point(s, t);
            n = last.Normal(s, t);
        });
        AddShell(out, band, offset, thickness, m, false, kEdgeA0 | kEdgeA1);
    }
}

// s of a strap's row at b from s0 to s1: denser toward s1, where the heel rounds off.
float StrapS(float s0, float s1, float b) { return Lerp(s0, s1, b * (1.5f - 0.5f * b)); }
float StrapRowS(float s0, float s1, int row, int rows) {
    return StrapS(s0, s1, static_cast<float>(row) / static_cast<float>(rows - 1));
}

// A strap on one side between two heights above the bottom that follow s; where the
// lower one is 0 it runs down into the sole. Rows along s.
SurfaceGrid StrapAlong(const Last& last, float s0, float s1, const TopLine& low,
                       const TopLine& high, bool outer, int rows, int cols = 5) {
    SurfaceGrid g = SampleGrid(cols, rows, [&](float a, float b, Vector3& p, Vector3& n) {
        const float s = StrapS(s0, s1, b);
        const float h = Lerp(low(s), high(s), a);
        float t = last.TAtHeight(s, h, false);
        if (outer) t = 1.0f - t;
        // Only where it runs into the sole: a strap above the sole pulled down toward it
        // would leave it in a long shallow wedge of light.
        LastPoint(last, s, t, p, n, 1.0f - SmoothStep(0.0f, 0.02f, low(s)));
    });
    g.meetsAtB1 = s1 >= 1.0f;  // the halves meet down the back
    g.continuesPastB1 = outer && g.meetsAtB1;
    return g;
}

// A strap rising from the sole at s0 to the level yTop at s1, `width` in s; its top
// end is cut level, so it tucks under a strap running round at that height. Rows from
// the sole up.
SurfaceGrid RisingStrap(const Last& last, float s0, float s1, float yTop, float width, bool outer) {
    return SampleGrid(4, 16, [&](float a, float b, Vector3& p, Vector3& n) {
        const float s = Lerp(s0, s1, b) + (a - 0.5f) * width;
        float t = last.TAtHeight(s, (yTop - last.Bottom(s)) * b, false);
        if (outer) t = 1.0f - t;
        LastPoint(last, s, t, p, n);
    });
}

// Height of a slingback's centre line: from low on the side of the forefoot up round
// the back of the heel, above the heel bone.
float SlingMid(float s, float s0) { return Lerp(0.06f, 0.38f, SmoothStep(s0, 1.0f, s)); }
constexpr float kSlingWidth = 0.1f;
constexpr float kSlingBelow = 0.04f;  // how much wider the strap is below its centre line

// A slingback strap from s0 round the back. Starting on a vamp, it lies on the vamp's
// outer face and steps in to the last behind the vamp's end: out there it would stand
// past the sole's edge where it goes into the sole, with a sliver of light between.
void AddSling(MeshBuilder& out, const Last& last, float s0, bool onVamp, const ShellMaterials& m,
              float thickness) {
    // Its lower edge stays in the sole until it leaves it clearly, and then rises out of
    // it steeply before it follows the strap: skimming the sole's edge, or leaving it at
    // a shallow slant, it leaves a sliver of light under the strap.
    const TopLine low = [s0](float s) {
        constexpr float kSteepUnder = 0.03f, kSteepness = 8.0f;
        const float along = SlingMid(s, s0) - kSlingWidth * 0.5f - kSlingBelow;
        if (along >= kSteepUnder) return along;
        return std::max(0.0f, kSteepUnder + (along - kSteepUnder) * kSteepness);
    };
    const TopLine high = [s0](float s) { return SlingMid(s, s0) + kSlingWidth * 0.5f; };
    for (bool outer : {false, true}) {
        SurfaceGrid g =
            StrapAlong(last, s0, 1.0f, low, high, outer, RowsFor(last, s0, 1.0f, 0.03f));
        if (onVamp)
            for (int r = 0; r < g.rows; ++r) {
                const float s = StrapRowS(s0, 1.0f, r, g.rows);
                const float lift = kUpperThickness * (1.0f - SmoothStep(0.56f, 0.62f, s));
                for (int c = 0; c < g.cols; ++c) {
                    const auto i = static_cast<std::size_t>(r * g.cols + c);
                    g.points[i] += g.normals[i] * lift;
                }
            }
        AddShell(out, g, kLiningOffset, thickness, m, false, kEdgeA1 | kEdgeB0 | kEdgeA0);
    }
}

// A strap up the back of the heel from `fromHeight` (0: out of the sole) into the
// ankle strap.
void AddBackStay(MeshBuilder& out, const Last& last, float fromHeight, const ShellMaterials& m,
                 float offset, float thickness) {
    const TopLine low = [fromHeight](float) { return fromHeight; };
    const TopLine high = [&last](float s) { return AnkleHeightAt(last, s) + 0.03f; };
    for (bool outer : {false, true})
        AddShell(out, StrapAlong(last, 0.975f, 1.0f, low, high, outer, 5, 16), offset, thickness, m,
                 false, kEdgeB0 | (fromHeight > 0 ? unsigned{kEdgeA0} : 0u));
}

}  // namespace

MeshBuilder BuildFrontUpper(const Last& last, const CataloguePart& f, int index) {
    MeshBuilder out;
    const std::string& piece = f.parts[static_cast<std::size_t>(index)];
    const FrontStyle st = StyleOfFront(f);
    const bool sandal = f.kind == "sandals";
    const bool first = index == 0;
    const float h = HashUnit(f.objectName, 7);

    if (sandal) {
        if (HasWord(piece, {"Weave"})) {
            for (int k = 0; k < 5; ++k) {
                const float c = Lerp(0.16f, 0.44f, static_cast<float>(k) / 4.0f);
                AddCrossBand(out, last, c - 0.022f, c + 0.022f, -1, kLeather, kLiningOffset,
                             kUpperThickness);
            }
        } else if (HasWord(piece, {"Band", "Slide"})) {
            AddCrossBand(out, last, 0.2f, 0.38f, -1, kLeather, kLiningOffset, kUpperThickness);
        } else if (HasWord(piece, {"Toe"})) {
            AddCrossBand(out, last, 0.09f, 0.16f, -1, kLeather, kLiningOffset, kUpperThickness);
        } else if (HasWord(piece, {"Left", "Right"})) {
            // One arm of a cross over the instep, from the inner edge forward to the
            // outer edge behind (or the other way).
            const bool left = HasWord(piece, {"Left"});
            AddDiagonalBand(out, last, left ? 0.22f : 0.42f, left ? 0.42f : 0.22f, 0.05f, kLeather,
                            kLiningOffset + (left ? 0.0f : 0.006f), kUpperThickness);
        } else if (HasWord(piece, {"Bow", "Flower", "Knot"})) {
            AddBow(out, last, 0.3f, 0.09f);
        } else if (HasWord(piece, {"Buckle", "Ring", "Chain"})) {
            AddBuckle(out, last, 0.3f, 0.5f, 0.08f);
        } else {
            AddCrossBand(out, last, 0.23f, 0.3f, -1, kLeather, kLiningOffset, kUpperThickness);
            AddCrossBand(out, last, 0.38f, 0.46f, -1, kLeather, kLiningOffset, kUpperThickness);
        }
        return out;
    }

    const bool peep = HasWord(f.objectName, {"Peep", "Open"});
    if (first) {
        AddVamp(out, last, st, kLeather, kLiningOffset, kUpperThickness, peep ? kPeepS : 0.0f);
        if (HasWord(f.objectName, {"Piped", "Trim", "Edge"}) || h > 0.7f) {
            out.UseMaterial("ShoeAccessoryMaterial");
            const TopLine top = VampTop(last, st);
            for (bool outer : {false, true})
                AddTube(out,
                        SweepCircle(EdgeLine(last, st.throatS, st.vampSeam, top, outer, 0.02f),
                                    0.016f, 0.016f, 8, {0, 1, 0}, false),
                        {{}, "ShoeAccessoryMaterial", "ShoeAccessoryMaterial"});
        }
    } else if (peep && HasWord(piece, {"Opening", "Toe"})) {
        // Piping round the open toe.
        out.UseMaterial("ShoeAccessoryMaterial");
        std::vector<Vector3> ring;
        for (int i = 0; i <= 24; ++i) {
            const float t = static_cast<float>(i) / 24.0f;
            Vector3 p, n;
            LastPoint(last, kPeepS, t, p, n);
            ring.push_back(p + n * (kLiningOffset + kUpperThickness * 0.5f) +
                           Vector3(-0.01f, 0, 0));
        }
        AddTube(out, SweepCircle(ring, 0.018f, 0.018f, 8, {1, 0, 0}, false),
                {{}, "ShoeAccessoryMaterial", "ShoeAccessoryMaterial"});
    } else if (HasWord(piece, {"Bow", "Flower", "Knot", "Ribbon"})) {
        AddBow(out, last, st.throatS - 0.05f, 0.1f);
    } else if (HasWord(piece, {"Buckle", "Ring", "Chain", "Stud", "Metal", "Clasp"})) {
        AddBuckle(out, last, st.throatS - 0.06f, 0.5f, 0.1f);
    } else if (HasWord(piece, {"Strap", "Mary", "Bar"})) {
        AddCrossBand(out, last, st.throatS + 0.06f, st.throatS + 0.11f, st.sideTop - 0.02f,
                     kLeather, kLiningOffset, kUpperThickness);
        AddBuckle(out, last, st.throatS + 0.085f, 0.8f, kBarBuckle);
    } else {
        // A toe cap laid over the vamp.
        ShellMaterials cap;
        cap.outer = cap.edge = "ShoeAccessoryMaterial";
        for (bool outer : {false, true}) {
            SurfaceGrid g = SampleGrid(15, RowsFor(last, 0, 0.2f, 0.03f),
                                       [&](float a, float b, Vector3& p, Vector3& n) {
                                           const float s = 0.2f * (1.0f - std::cos(b * 1.5707963f));
                                           const float t = outer ? 1.0f - 0.5f * a : 0.5f * a;
                                           LastPoint(last, s, t, p, n);
                                       });
            AddShell(out, g, kLiningOffset + kUpperThickness, 0.01f, cap, false, kEdgeB1);
        }
    }
    return out;
}

MeshBuilder BuildMiddle(const Last& last, const CataloguePart& f, bool outerSide, bool inside) {
    MeshBuilder out;
    const FrontStyle st = StyleOfFront(f);
    SurfaceGrid g;
    if (f.kind == "sandals") {
        // A side strap from the sole at the waist up and back into the ankle strap.
        const float sTop = Lerp(FrontAtHeight(last, AnkleY(last, 0.5f)), 1.0f, 0.14f);
        g = RisingStrap(last, 0.6f, sTop, AnkleY(last, 0.75f), 0.06f, outerSide);
    } else {
        g = SidePatch(last, st.vampSeam, kBackSeamS, MiddleTop(st), outerSide,
                      RowsFor(last, st.vampSeam, kBackSeamS), 15);
    }
    if (inside) {
        out.UseMaterial("ShoeInsideMaterial");
        AddSurface(out, g, kLiningOffset, false);
    } else {
        out.UseMaterial("ShoeOutsideMaterial");
        AddShell(out, g, kLiningOffset + 0.003f, kUpperThickness - 0.003f,
                 {"ShoeOutsideMaterial", "ShoeOutsideMaterial", "ShoeOutsideMaterial"}, false,
                 f.kind == "sandals" ? kEdgeAll & ~kEdgeB0 : kEdgeA1);
    }
    return out;
}

MeshBuilder BuildMiddlePiece(const Last& last, const CataloguePart& f, int index) {
    MeshBuilder out;
    const FrontStyle st = StyleOfFront(f);
    const std::string& piece = f.partsMiddle[static_cast<std::size_t>(index)];
    if (HasWord(piece, {"Buckle", "Ring", "Stud", "Metal"})) {
        if (f.kind == "sandals") AddBuckle(out, last, 0.3f, 0.5f, 0.07f);
        else AddBuckle(out, last, st.throatS + 0.085f, 0.8f, kBarBuckle);
        return out;
    }
    if (HasWord(piece, {"Strap", "Bar"})) {
        AddCrossBand(out, last, st.throatS + 0.06f, st.throatS + 0.11f, st.sideTop - 0.02f,
                     kLeather, kLiningOffset, kUpperThickness);
        return out;
    }
    if (HasWord(piece, {"Knot", "Bow", "Flower"})) {
        AddBow(out, last, 0.32f, 0.07f);
        return out;
    }
    // Piping over the seams where the side pieces join the vamp.
    out.UseMaterial("ShoeAccessoryMaterial");
    for (bool outer : {false, true}) {
        std::vector<Vector3> line;
        const float s = st.vampSeam;
        const float tTop = last.TAtHeight(s, st.sideTop, false);
        for (int i = 0; i <= 10; ++i) {
            float t = tTop * static_cast<float>(i) / 10.0f;
            if (outer) t = 1.0f - t;
            Vector3 p, n;
            LastPoint(last, s, t, p, n);
            line.push_back(p + n * (kLiningOffset + kUpperThickness));
        }
        AddTube(out, SweepCircle(line, 0.012f, 0.012f, 8, {1, 0, 0}, false),
                {{}, "ShoeAccessoryMaterial", "ShoeAccessoryMaterial"});
    }
    return out;
}

MeshBuilder BuildBackUpper(const Last& last, const CataloguePart& b, int index) {
    MeshBuilder out;
    const std::string& piece = b.parts[static_cast<std::size_t>(index)];
    const bool sandal = b.kind == "sandals";
    const float h = HashUnit(b.objectName, 3);
    const bool first = index == 0;
    const bool sling = HasWord(b.objectName, {"Sling"});
    const float slingFrom = sandal ? 0.64f : 0.53f;
    // A pump's counter is 5 to 6 cm high at the back whatever the heel.
    const float backTop = HasWord(b.objectName, {"High", "Ankle"}) ? 0.58f : Lerp(0.5f, 0.55f, h);
    // Low along the sides, rising late: only the back itself holds the heel.
    const TopLine top = [backTop](float s) {
        return Lerp(kBackSeamTop, backTop, std::pow(SmoothStep(kBackSeamS, 1.0f, s), 1.3f));
    };
    if (HasWord(piece, {"Counter"}) ||
        (first && !sandal && !HasWord(piece, {"Strap", "Sling", "Cage"}))) {
        for (bool outer : {false, true}) {
            SurfaceGrid g = SidePatch(last, kBackSeamS, 1.0f, top, outer,
                                      RowsFor(last, kBackSeamS, 1.0f, 0.035f), 15);
            AddShell(out, g, kLiningOffset, kUpperThickness, kLeather, false, kEdgeA1 | kEdgeB0);
        }
        return out;
    }
    if (HasWord(piece, {"Cage"})) {
        // Upright straps from the sole into the ankle strap, tied by a band low round the heel.
        for (const float c : {0.8f, 0.89f})
            for (bool outer : {false, true}) {
                SurfaceGrid g = RisingStrap(last, c, c, AnkleY(last, 0.75f), 0.036f, outer);
                AddShell(out, g, kLiningOffset, kUpperThickness, kLeather, false,
                         kEdgeA0 | kEdgeA1 | kEdgeB1);
            }
        AddBackBand(out, last, 0.78f, 0.18f, 0.28f, kLeather, kLiningOffset + 0.002f,
                    kUpperThickness);
        return out;
    }
    if (HasWord(piece, {"Strap", "Sling"})) {
        if (sling) {
            // Regular slingbacks start on the vamp's back edge, sandals on the sole.
            AddSling(out, last, slingFrom, !sandal, kLeather, kUpperThickness);
            return out;
        }
        AddAnkleStrap(out, last, kLeather, kAnkleStrapOffset, kUpperThickness);
        if (sandal && first) {
            // A heel cup from the sole, rising at the back into a stay up to the ankle strap.
            const TopLine low = [](float) { return 0.0f; };
            const TopLine high = [&last](float s) {
                // A long concave sweep up into the stay, not a step.
                const float u = SmoothStep(0.84f, 0.995f, s);
                return Lerp(0.2f, AnkleHeightAt(last, s) + 0.03f, std::pow(u, 5.0f));
            };
            for (bool outer : {false, true})
                AddShell(out, StrapAlong(last, 0.8f, 1.0f, low, high, outer, 18, 14), kLiningOffset,
                         kUpperThickness, kLeather, false, kEdgeA1 | kEdgeB0);
        } else {
            // Down the back into the sole, over the counter when there is one.
            AddBackStay(out, last, 0.0f, kLeather,
                        sandal ? kLiningOffset + 0.002f : kLiningOffset + kUpperThickness,
                        kUpperThickness);
        }
        return out;
    }
    if (HasWord(piece, {"Lining", "Padding"})) {
        // Padded collar inside the back.
        ShellMaterials pad{"ShoeInsideMaterial", "ShoeInsideMaterial", "ShoeInsideMaterial"};
        for (bool outer : {false, true}) {
            // Kept under the counter's top line, so it never shows above it from outside,
            // and tapering to nothing in front so its end leaves no line.
            constexpr float kPadLow = 0.24f;
            SurfaceGrid g = SidePatch(
                last, 0.84f, 1.0f,
                [&](float s) {
                    return Lerp(kPadLow, std::min(0.46f, top(s) - 0.03f),
                                SmoothStep(0.84f, 0.93f, s));
                },
                outer, 10, 6, kPadLow);
            for (auto& n : g.normals) n = -n;
            AddShell(out, g, -kLiningOffset, 0.012f, pad, false, kEdgeAll);
        }
        return out;
    }
    if (HasWord(piece, {"Bow", "Flower", "Knot", "Ribbon"})) {
        AddBackBow(out, last, 0.55f);
    } else if (HasWord(piece, {"Buckle", "Ring", "Stud", "Metal", "Clasp"}) || sandal) {
        // On the strap's face, across the middle of its width: the strap rises steeply
        // there, and the frame does not turn with it.
        if (sling)
            AddBuckle(out, last, 0.86f, 0.95f, 0.036f,
                      SlingMid(0.86f, slingFrom) - kSlingBelow * 0.5f);
        else
            AddBuckle(out, last, AnkleBuckleS(last), 0.95f, 0.05f,
                      AnkleHeightAt(last, AnkleBuckleS(last)), kAnkleStrapOffset + kUpperThickness);
    } else {
        // A heel tab up the back seam.
        ShellMaterials tab;
        tab.outer = tab.edge = "ShoeAccessoryMaterial";
        for (bool outer : {false, true}) {
            SurfaceGrid g = SidePatch(
                last, 0.93f, 1.0f, [](float) { return 0.6f; }, outer, 6, 10, 0.05f);
            AddShell(out, g, kLiningOffset + kUpperThickness, 0.01f, tab, false,
                     kEdgeA0 | kEdgeA1 | kEdgeB0);
        }
    }
    return out;
}

BootLeg::BootLeg(const Last& last, bool large)
    : top_(large ? 2.6f : 1.45f),
      seatY_(last.Bottom(1.0f)),
      backX_(last.X(1.0f) - last.HeelCurve(1.0f, 1.0f) + 0.01f),
      centerZ_(last.CenterZ(1.0f)) {
    if (large) {
        rx_ = Profile{{1.0f, 0.42f}, {1.35f, 0.46f}, {1.8f, 0.52f}, {2.3f, 0.47f}, {2.6f, 0.49f}};
        rz_ = Profile{{1.0f, 0.27f}, {1.35f, 0.31f}, {1.8f, 0.37f}, {2.3f, 0.34f}, {2.6f, 0.36f}};
    } else {
        rx_ = Profile{{1.0f, 0.42f}, {1.2f, 0.425f}, {1.45f, 0.45f}};
        rz_ = Profile{{1.0f, 0.27f}, {1.2f, 0.275f}, {1.45f, 0.305f}};
    }
}

Vector3 BootLeg::Center(float h) const {
    const float ankle = rx_(1.0f), swell = rx_(h) - ankle;
    return {backX_ - ankle + 0.4f * swell, seatY_ + h, centerZ_};
}

Vector3 BootLeg::At(float h, float angle, float grow) const {
    const Vector3 c = Center(h);
    return {c.x + std::cos(angle) * (rx_(h) + grow), c.y, c.z + std::sin(angle) * (rz_(h) + grow)};
}

MeshBuilder BuildBootUpper(const Last& last, const CataloguePart& f, int index) {
    MeshBuilder out;
    const std::string& piece = f.parts[static_cast<std::size_t>(index)];
    const BootLeg leg(last, f.large);
    const float collar = leg.collar();
    if (index != 0) {
        if (HasWord(piece, {"Toe"})) {
            ShellMaterials cap;
            cap.outer = cap.edge = "ShoeAccessoryMaterial";
            for (bool outer : {false, true}) {
                SurfaceGrid g = SampleGrid(15, RowsFor(last, 0, 0.2f, 0.03f),
                                           [&](float a, float b, Vector3& p, Vector3& n) {
                                               const float s =
                                                   0.2f * (1.0f - std::cos(b * 1.5707963f));
                                               const float t = outer ? 1.0f - 0.5f * a : 0.5f * a;
                                               LastPoint(last, s, t, p, n);
                                           });
                AddShell(out, g, kLiningOffset + kUpperThickness, 0.01f, cap, false, kEdgeB1);
            }
        } else if (HasWord(piece, {"Heelcap", "Heel", "Counter"})) {
            ShellMaterials cap;
            cap.outer = cap.edge = "ShoeAccessoryMaterial";
            for (bool outer : {false, true}) {
                // As dense round the heel as the foot under it: coarser, the foot's
                // leather pokes through it in stripes where the heel rounds off.
                SurfaceGrid g = SidePatch(
                    last, 0.82f, 1.0f,
                    [](float s) { return Lerp(0.3f, 0.5f, (s - 0.82f) / 0.18f); }, outer,
                    RowsFor(last, 0.82f, 1.0f, 0.02f), 10);
                AddShell(out, g, kLiningOffset + kUpperThickness, 0.01f, cap, false,
                         kEdgeA1 | kEdgeB0);
            }
        } else if (HasWord(piece, {"Lacing", "Lace"})) {
            AddLacing(out, leg);
        } else if (HasWord(piece, {"Buckle", "Strap", "Belt"})) {
            AddCrossBand(out, last, 0.62f, 0.67f, collar - 0.3f, kLeather,
                         kLiningOffset + kUpperThickness, 0.015f);
            AddBuckle(out, last, 0.645f, 0.82f, 0.07f);
        } else {
            AddBootCuff(out, leg);
        }
        return out;
    }
    // Foot: toe box and vamp, then the sides up to a level line round the foot at the
    // collar's height, where the shaft takes over.
    const float yCollar = leg.seatY() + collar;
    const float sCollar = FrontAtHeight(last, yCollar);
    const TopLine top = [&last, yCollar](float s) { return yCollar - last.Bottom(s); };
    const int sideRows = RowsFor(last, sCollar, 1.0f, 0.035f);
    std::vector<SurfaceGrid> sides;
    for (bool outer : {false, true}) {
        SurfaceGrid toe = SampleGrid(
            15, RowsFor(last, 0, sCollar, 0.04f), [&](float a, float b, Vector3& p, Vector3& n) {
                const float s = sCollar * (1.0f - std::cos(b * 1.5707963f));
                const float t = outer ? 1.0f - 0.5f * a : 0.5f * a;
                LastPoint(last, s, t, p, n);
            });
        AddShell(out, toe, kLiningOffset, kUpperThickness, kLeather, false, 0);
        // Rows close at both ends, where the level line turns round the instep and the heel.
        sides.push_back(SampleGrid(15, sideRows, [&](float a, float b, Vector3& p, Vector3& n) {
            const float s = Lerp(sCollar, 1.0f, 0.5f - 0.5f * std::cos(b * kPi));
            float t = last.TAtHeight(s, top(s), false) * a;
            if (outer) t = 1.0f - t;
            LastPoint(last, s, t, p, n);
        }));
        sides.back().meetsAtB1 = true;  // the halves meet down the back
        sides.back().continuesPastB1 = outer;
        AddShell(out, sides.back(), kLiningOffset, kUpperThickness, kLeather, false, 0);
    }
    // Shaft: the foot's own level sections over the instep and the heel, turning into
    // the leg's ellipse by the ankle. Ring points keep their s, so rows line up.
    std::vector<float> ringS;
    std::vector<bool> ringOuter;
    for (int r = 0; r < sideRows; ++r)
        ringS.push_back(Lerp(0.0f, 1.0f,
                             0.5f - 0.5f * std::cos(kPi * static_cast<float>(r) /
                                                    static_cast<float>(sideRows - 1)))),
            ringOuter.push_back(false);
    for (int r = sideRows - 2; r > 0; --r)
        ringS.push_back(ringS[static_cast<std::size_t>(r)]), ringOuter.push_back(true);
    const float blendTop = 1.05f;
    const int rows = f.large ? 40 : 22;
    SurfaceGrid shaft;
    shaft.cols = static_cast<int>(ringS.size());
    shaft.rows = rows;
    for (int r = 0; r < rows; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rows - 1);
        // Denser low down, where the foot turns into the leg.
        const float h = Lerp(collar, leg.top(), v * (0.5f + 0.5f * v));
        const float y = leg.seatY() + h;
        const float k = SmoothStep(collar, blendTop, h);
        const float sFront = FrontAtHeight(last, std::min(y, leg.seatY() + blendTop));
        const Vector3 c = leg.Center(h);
        for (std::size_t i = 0; i < ringS.size(); ++i) {
            Vector3 p0;
            if (r == 0) {
                const SurfaceGrid& side = sides[ringOuter[i] ? 1 : 0];
                const int row = ringOuter[i] ? static_cast<int>(ringS.size()) - static_cast<int>(i)
                                             : static_cast<int>(i);
                p0 = side.point(row, side.cols - 1);
            } else {
                const float s = Lerp(sFront, 1.0f, ringS[i]);
                const float hy = std::min(y, leg.seatY() + blendTop) - last.Bottom(s);
                float t = last.TAtHeight(s, hy, false);
                if (ringOuter[i]) t = 1.0f - t;
                p0 = last.Point(s, t);
                p0.y = y;
            }
            const float ang = std::atan2((p0.z - c.z) / leg.Rz(h), (p0.x - c.x) / leg.Rx(h));
            Vector3 p = glm::mix(p0, leg.At(h, ang), k);
            p.y = r == 0 ? p0.y : y;
            shaft.points.push_back(p);
        }
    }
    shaft.normals.resize(shaft.points.size());
    ComputeGridNormals(shaft, true, leg.Center(1.0f));
    // The first ring is the foot's top edge: the same normals there, or the two shells
    // part in a crack along the collar.
    for (std::size_t i = 0; i < ringS.size(); ++i) {
        const SurfaceGrid& side = sides[ringOuter[i] ? 1 : 0];
        const int row = ringOuter[i] ? static_cast<int>(ringS.size()) - static_cast<int>(i)
                                     : static_cast<int>(i);
        shaft.normals[i] = side.normal(row, side.cols - 1);
    }
    AddShell(out, shaft, kLiningOffset, kUpperThickness, kLeather, true, kEdgeB1);

    // A welt up the back seam, over the heel and up the shaft.
    out.UseMaterial("ShoeOutsideMaterial");
    const auto backColumn = static_cast<int>(sideRows - 1);
    std::vector<Vector3> seam;
    for (int r = 0; r < rows - 1; ++r)
        seam.push_back(shaft.point(r, backColumn) +
                       shaft.normal(r, backColumn) * (kLiningOffset + kUpperThickness));
    AddTube(out, SweepCircle(seam, 0.01f, 0.006f, 6, {1, 0, 0}, false), {});

    // A boot without laces closes with a zip up the inner side, behind the ankle bone:
    // straight up at one x, through the foot's rows and then the shaft's rings.
    if (!std::any_of(f.parts.begin(), f.parts.end(), [](const std::string& p) {
            return HasWord(p, {"Lacing", "Lace"});
        })) {
        const float xZip = leg.At(blendTop, -1.22f).x;
        std::vector<Vector3> line, normals;
        auto atX = [&](auto point, auto normal, int count) {
            for (int i = 0; i + 1 < count; ++i) {
                const Vector3 p0 = point(i), p1 = point(i + 1);
                if ((p0.x - xZip) * (p1.x - xZip) > 0 || p0.x == p1.x) continue;
                const float u = (xZip - p0.x) / (p1.x - p0.x);
                const Vector3 n = glm::normalize(glm::mix(normal(i), normal(i + 1), u));
                line.push_back(glm::mix(p0, p1, u) + n * (kLiningOffset + kUpperThickness));
                normals.push_back(n);
                return;
            }
        };
        const SurfaceGrid& inner = sides[0];
        for (int c = inner.cols / 3; c < inner.cols - 1; ++c)
            atX([&](int r) { return inner.point(r, c); }, [&](int r) { return inner.normal(r, c); },
                inner.rows);
        for (int r = 0; r < rows - 2; ++r)
            atX([&](int i) { return shaft.point(r, i); }, [&](int i) { return shaft.normal(r, i); },
                sideRows);
        if (line.size() > 2) AddZip(out, line, normals);
    }
    return out;
}

}  // namespace content
