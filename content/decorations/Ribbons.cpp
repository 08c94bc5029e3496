#include "content/decorations/Ribbons.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace content::decor {

namespace {

using engine::kPi;
constexpr float kThickness = 0.035f;  // satin ribbon, cm

// A ribbon swept along a curve: s runs 0..1 along it.
struct Sweep {
    // The centre must keep moving and across must not run along the path, or AddStrip normalises a
    // zero vector.
    std::function<Vector3(float)> centre;
    std::function<Vector3(float)> across;  // the width's way; made square to the path
    std::function<float(float)> width;
    // Rows and cols must be at least 2, since AddStrip divides by one less than each. A notch also
    // needs an inner column: with 2 columns the ends stay straight.
    int rows = 24;
    int cols = 3;
    float notchStart = 0, notchEnd = 0;  // V cuts, in widths
};

// Works out a frame per row first (path direction t, width direction w, normal n), then places
// vertices from the frames. Faces and edges get their own vertices, so their normals differ and
// the crease between them stays sharp. The short ends are left open.
void AddStrip(Facets& out, const Sweep& sw) {
    const int rows = sw.rows, cols = sw.cols;
    struct Frame {
        Vector3 c, t, w, n;
        float width;
    };
    std::vector<Frame> frames(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        const float s = static_cast<float>(r) / static_cast<float>(rows - 1);
        const float h = 1e-3f;
        Frame& f = frames[static_cast<std::size_t>(r)];
        f.c = sw.centre(s);
        // A difference over 0.001 to both sides. The clamp makes it one-sided at s = 0 and 1, so
        // this step never samples beyond the curve.
        f.t = glm::normalize(sw.centre(std::min(1.0f, s + h)) - sw.centre(std::max(0.0f, s - h)));
        Vector3 w = sw.across(s);
        // Removes the part of across that runs along the path, so the width is measured square to
        // the ribbon even where the path slants.
        w -= f.t * glm::dot(w, f.t);
        f.w = glm::normalize(w);
        f.n = glm::normalize(glm::cross(f.t, f.w));
        f.width = sw.width(s);
    }
    auto place = [&](const Frame& f, float a, float side, int r) {
        // Since a runs from -1 to 1, half the width lies on either side of the centre; the two
        // faces sit 0.0175 cm off it.
        Vector3 p = f.c + f.w * (a * f.width * 0.5f) + f.n * (side * kThickness * 0.5f);
        const float notch = r == 0 ? sw.notchStart : r == rows - 1 ? sw.notchEnd : 0;
        const float back = r == 0 ? 1.0f : -1.0f;
        // Only the first and last rows have a notch. It shifts points inward along the path, fully
        // at the middle and not at all at the edges: a default tail ends 0.575 wide, so its middle
        // moves 0.55 * 0.575, about 0.32 cm.
        return p + f.t * (back * notch * f.width * (1 - std::abs(a)));
    };
    auto across = [&](int k) {
        return static_cast<float>(k) / static_cast<float>(cols - 1) * 2 - 1;
    };
    // Both faces.
    for (float side : {1.0f, -1.0f}) {
        std::vector<std::uint32_t> ids;
        for (int r = 0; r < rows; ++r)
            for (int k = 0; k < cols; ++k) {
                const Frame& f = frames[static_cast<std::size_t>(r)];
                const float s = static_cast<float>(r) / static_cast<float>(rows - 1);
                ids.push_back(out.AddSmooth(place(f, across(k), side, r), f.n * side,
                                            {s, across(k) * 0.5f + 0.5f}));
            }
        for (int r = 0; r + 1 < rows; ++r)
            for (int k = 0; k + 1 < cols; ++k) {
                const auto i = [&](int rr, int kk) {
                    // Matches the order of the pushes above: row by row, cols vertices to a row.
                    return ids[static_cast<std::size_t>(rr * cols + kk)];
                };
                // The same index order serves both faces, because AddSmoothTriangle winds by the
                // normals and those are opposite for the two sides.
                out.AddSmoothTriangle(i(r, k), i(r + 1, k), i(r + 1, k + 1));
                out.AddSmoothTriangle(i(r, k), i(r + 1, k + 1), i(r, k + 1));
            }
    }
    // The two edges.
    for (float a : {-1.0f, 1.0f}) {
        std::vector<std::uint32_t> ids;
        for (int r = 0; r < rows; ++r) {
            const Frame& f = frames[static_cast<std::size_t>(r)];
            const float s = static_cast<float>(r) / static_cast<float>(rows - 1);
            // Two vertices a row, side +1 then -1, hence the rr * 2 + kk lookup below.
            for (float side : {1.0f, -1.0f})
                ids.push_back(out.AddSmooth(place(f, a, side, r), f.w * a, {s, 0}));
        }
        for (int r = 0; r + 1 < rows; ++r) {
            const auto i = [&](int rr, int kk) {
                return ids[static_cast<std::size_t>(rr * 2 + kk)];
            };
            out.AddSmoothTriangle(i(r, 0), i(r + 1, 0), i(r + 1, 1));
            out.AddSmoothTriangle(i(r, 0), i(r + 1, 1), i(r, 1));
        }
    }
}

// Rotates about z, counterclockwise in xy for positive degrees. z is untouched, so tilting a loop
// does not change how far it puffs out.
Vector3 Turn(const Vector3& p, float degrees) {
    const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    return {c * p.x - s * p.y, s * p.x + c * p.y, p.z};
}

struct Loop {
    float side = 1;       // +1 right, -1 left
    float length = 1.1f;  // knot to the loop's far end
    float depth = 0.45f;  // how far it puffs out of the surface
    float tilt = 8;       // degrees, up from the horizontal
    float knotWidth = 0.35f, wideWidth = 0.95f;
    float lift = 0;      // z of the loop's back above the surface
    // A fraction of the width: 0.06 changes it by at most 6 percent either way.
    float scallops = 0;  // lace: ripples along the edges
    int rows = 28, cols = 3;
};

// Out from the knot along the front, round the far end and back underneath.
void AddLoop(Facets& out, const Loop& l) {
    Sweep sw;
    sw.rows = l.rows;
    sw.cols = l.cols;
    // For a left loop with tilt 8 the turn is 172 degrees, which points its long axis left and
    // still 8 degrees up.
    const float tilt = l.side > 0 ? l.tilt : 180 - l.tilt;
    sw.centre = [l, tilt](float s) {
        const float a = s * 2 * kPi;
        const float x = l.length * (1 - std::cos(a)) * 0.5f;
        // With depth 0.45 and no lift, z starts at -0.225, comes out to -0.45 at s = 0.25 and is 0
        // at s = 0.75 on the way back. Both ends meet at half depth, where AddBow centres the
        // knot.
        const float z = -l.lift - l.depth * 0.5f * (1 + std::sin(a));
        // The far end droops a little, as cloth does.
        const float y = -0.12f * l.length * std::pow((1 - std::cos(a)) * 0.5f, 2.0f);
        return Turn({x, y, z}, tilt);
    };
    sw.across = [tilt](float) { return Turn({0, 1, 0}, tilt); };
    sw.width = [l](float s) {
        // Runs from 0 at the knot to 1 at the far end. The power 0.6 opens the loop early: at s =
        // 0.25 it gives about 0.66 instead of 0.5, so a default loop is already about 0.75 wide.
        const float open = std::pow((1 - std::cos(s * 2 * kPi)) * 0.5f, 0.6f);
        const float w = l.knotWidth + (l.wideWidth - l.knotWidth) * open;
        return w * (1 + l.scallops * std::sin(s * 2 * kPi * 14));
    };
    AddStrip(out, sw);
}

struct Tail {
    float side = 1;
    float length = 1.1f;
    float spread = 0.4f;  // sideways reach at the end, in lengths
    float width = 0.5f;
    float start = -0.2f;  // z where it leaves the knot
    int rows = 14;
};

void AddTail(Facets& out, const Tail& t) {
    Sweep sw;
    sw.rows = t.rows;
    sw.centre = [t](float s) {
        // Spread counts in lengths: a default right tail ends at x = 0.44, y = -1.1. The sine term
        // bows it outward on the way and is zero at both ends.
        const float x = t.side * t.length * (t.spread * s + 0.06f * std::sin(kPi * s));
        const float y = -t.length * s;
        // Brings the tail from the knot back to the surface, by default from -0.22 to -0.02, just
        // clear of z = 0.
        const float z = t.start * (1 - s) - 0.08f * std::sin(kPi * s) - 0.02f;
        return Vector3(x, y, z);
    };
    // Square to the straight line from knot to tail end, whose xy direction is (side * spread,
    // -1), so AddStrip only has to correct for the bow.
    sw.across = [t](float) { return Vector3(1, t.side * t.spread, 0); };
    sw.width = [t](float s) { return t.width * (1 + 0.15f * s); };
    sw.notchEnd = 0.55f;
    AddStrip(out, sw);
}

// A soft lump of gathered ribbon round the pinch of the loops.
void AddKnot(Facets& out, const Vector3& centre, const Vector3& radii, int segments = 10,
             int rings = 6) {
    std::vector<std::uint32_t> ids;
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float phi = v * kPi;
        // One more column than segments: the last repeats the first position with u = 1, so the
        // texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float th = u * 2 * kPi;
            const Vector3 d(std::sin(phi) * std::cos(th), std::cos(phi),
                            std::sin(phi) * std::sin(th));
            // Dividing by the radii gives the direction square to an ellipsoid, where multiplying
            // would lean it toward the long axis. No radius may be zero.
            ids.push_back(out.AddSmooth(centre + d * radii, d / radii, {u, v}));
        }
    }
    const int w = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const auto i = [&](int rr, int ss) {
                return ids[static_cast<std::size_t>(rr * w + ss)];
            };
            // The first and last rings shrink to a point, so one triangle of a quad there has
            // almost no area. Keeping those rings full lets one row stride w serve all.
            out.AddSmoothTriangle(i(r, s), i(r + 1, s), i(r + 1, s + 1));
            out.AddSmoothTriangle(i(r, s), i(r + 1, s + 1), i(r, s + 1));
        }
}

struct Knot {
    Vector3 centre, radii;
};

// Petals turned round the centre: the k-th at `first` + k * `step` degrees.
struct Ring {
    int petals;
    float step, first;
    Loop petal;
};

// What one ribbon is made of. On each side, left then right: the tail and the loops, the
// tail first or last; then the rings of petals; then the knot (none: the bow's own, a band
// round the pinch of its first loop).
struct RibbonLook {
    std::vector<Loop> loops = {};
    std::optional<Tail> tail = std::nullopt;
    bool tailFirst = true;
    std::vector<Ring> rings = {};
    std::optional<Knot> knot = std::nullopt;
};

const RibbonLook& LookOf(RibbonStyle style) {
    static const std::map<RibbonStyle, RibbonLook> kLooks = {
        {RibbonStyle::Bow, {.loops = {Loop{}}, .tail = Tail{}}},
        {RibbonStyle::SatinBow,
         {.loops = {Loop{
              .length = 1.25f, .depth = 0.6f, .tilt = 14, .knotWidth = 0.45f, .wideWidth = 1.15f}},
          .tail = Tail{.length = 0.7f, .spread = 0.6f, .width = 0.6f, .start = -0.3f}}},
        // Small and tight: short stubby loops, ends hanging out to the sides.
        {RibbonStyle::Knot,
         {.loops = {Loop{.length = 0.55f,
                         .depth = 0.32f,
                         .tilt = 18,
                         .knotWidth = 0.32f,
                         .wideWidth = 0.55f,
                         .rows = 20}},
          .tail = Tail{.length = 0.7f, .spread = 0.85f, .width = 0.4f, .start = -0.15f}}},
        {RibbonStyle::LaceBow,
         {.loops = {Loop{.length = 1.3f,
                         .depth = 0.35f,
                         .tilt = 22,
                         .knotWidth = 0.3f,
                         .wideWidth = 0.8f,
                         .scallops = 0.06f,
                         .rows = 22},
                    Loop{.length = 0.9f,
                         .depth = 0.45f,
                         .tilt = -6,
                         .knotWidth = 0.3f,
                         .wideWidth = 0.65f,
                         .lift = 0.1f,
                         .scallops = 0.06f,
                         .rows = 22}},
          .tail = Tail{.length = 1.4f, .spread = 0.25f, .width = 0.38f},
          .tailFirst = false,
          .knot = Knot{{0, 0, -0.33f}, {0.24f, 0.28f, 0.24f}}}},
        {RibbonStyle::Butterfly,
         {.loops =
              {Loop{.length = 1.25f, .depth = 0.4f, .tilt = 28, .wideWidth = 0.95f, .rows = 24},
               Loop{.length = 0.85f, .depth = 0.3f, .tilt = -38, .wideWidth = 0.7f, .rows = 24}},
          .knot = Knot{{0, 0, -0.25f}, {0.2f, 0.45f, 0.22f}}}},
        {RibbonStyle::Rosette,
         {.rings = {Ring{8, 45, 0,
                         Loop{.length = 1.0f,
                              .depth = 0.22f,
                              .knotWidth = 0.2f,
                              .wideWidth = 0.62f,
                              .rows = 12,
                              .cols = 2}},
                    Ring{5, 72, 20,
                         Loop{.length = 0.62f,
                              .depth = 0.2f,
                              .knotWidth = 0.18f,
                              .wideWidth = 0.5f,
                              .lift = 0.1f,
                              .rows = 12,
                              .cols = 2}}},
          .knot = Knot{{0, 0, -0.3f}, {0.28f, 0.28f, 0.14f}}}},
    };
    return kLooks.at(style);
}

void AddLook(Facets& out, const RibbonLook& look) {
    for (float side : {-1.0f, 1.0f}) {
        std::optional<Tail> tail = look.tail;
        if (tail) tail->side = side;
        if (tail && look.tailFirst) AddTail(out, *tail);
        for (Loop loop : look.loops) {
            loop.side = side;
            AddLoop(out, loop);
        }
        if (tail && !look.tailFirst) AddTail(out, *tail);
    }
    for (const Ring& ring : look.rings)
        for (int k = 0; k < ring.petals; ++k) {
            Loop petal = ring.petal;
            petal.tilt = static_cast<float>(k) * ring.step + ring.first;
            AddLoop(out, petal);
        }
    if (look.knot) {
        AddKnot(out, look.knot->centre, look.knot->radii);
    } else {
        // Narrow and tall: the band wrapped round the pinch.
        const Loop& loop = look.loops.front();
        AddKnot(out, {0, 0, -loop.lift - loop.depth * 0.5f},
                {loop.knotWidth * 0.55f, loop.knotWidth * 1.05f, loop.depth * 0.4f});
    }
}

// A plain band with a gentle wave, no loops.
void AddBand(Facets& out) {
    Sweep sw;
    sw.rows = 30;
    sw.centre = [](float s) {
        return Vector3(3.0f * (s - 0.5f), 0, -0.03f - 0.06f * std::sin(s * 3 * kPi));
    };
    sw.across = [](float) { return Vector3(0, 1, 0); };
    sw.width = [](float) { return 0.6f; };
    sw.notchStart = sw.notchEnd = 0.5f;
    AddStrip(out, sw);
}

}  // namespace

void BuildRibbon(Facets& out, RibbonStyle style) {
    if (style == RibbonStyle::Strip) AddBand(out);
    else AddLook(out, LookOf(style));
}

RibbonStyle RibbonStyleFromName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return std::tolower(ch); });
    struct Word {
        const char* word;
        RibbonStyle style;
    };
    // Order decides when a name holds several words: "SatinRosette" gives Rosette. "bow" needs no
    // entry, being the fallback.
    static constexpr Word kWords[] = {
        {"rosette", RibbonStyle::Rosette}, {"butterfly", RibbonStyle::Butterfly},
        {"knot", RibbonStyle::Knot},       {"lace", RibbonStyle::LaceBow},
        {"satin", RibbonStyle::SatinBow},  {"strip", RibbonStyle::Strip},
        {"band", RibbonStyle::Strip},
    };
    for (const Word& w : kWords)
        if (lower.find(w.word) != std::string::npos) return w.style;
    return RibbonStyle::Bow;
}

}  // namespace content::decor
