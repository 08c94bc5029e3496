#include "content/generator/Soles.h"

#include <algorithm>
#include <cmath>

#include "content/generator/Names.h"
#include "content/generator/Surface.h"
#include "engine/core/Math.h"

namespace content {

using engine::kPi;

namespace {

// Distance in plan by which the sole's edge stands outside the last's feather line.
constexpr float kWelt = 0.035f;
constexpr float kPlatformEnd = 0.40f;  // the platform's back face, under the waist
constexpr int kSoleRows = 72;
// The odd counts put a sample exactly in the middle: column 8 of 0 to 16 is where the insole dips
// deepest, and edge ring 3 of 0 to 6 lies at half the sole's height, where the rounded profile
// bulges most.
constexpr int kSoleCols = 17;
constexpr int kEdgeRings = 7;

// s of row r: dense at both rounded ends.
float RowS(int r) {
    const float u = static_cast<float>(r) / static_cast<float>(kSoleRows - 1);
    return 0.5f - 0.5f * std::cos(u * kPi) * 0.98f - 0.01f * std::cos(u * kPi);
}

// Plan position of the sole's edge at s, inner or outer side, pushed out by the welt.
Vector2 EdgePlan(const Last& last, float s, bool outer, float welt) {
    auto at = [&](float q) {
        const Vector3 p = last.Feather(q, outer);
        return Vector2(p.x, p.z);
    };
    // The edge direction comes from a difference over s - e to s + e, clamped to the last's range,
    // so at the two ends it becomes one-sided. If both samples coincide, the fallback direction
    // makes the normal point to -x on either side.
    const float e = 2e-3f;
    const Vector2 p = at(s);
    Vector2 t = at(std::min(1.0f, s + e)) - at(std::max(0.0f, s - e));
    if (glm::length(t) < 1e-9f) t = Vector2(0, outer ? 1.0f : -1.0f);
    t = glm::normalize(t);
    Vector2 n(t.y, -t.x);  // right of the direction of travel
    if (outer) n = -n;
    // At the very ends the footprint narrows to a point: push straight out.
    if (s < 1e-3f) n = Vector2(-1, 0);
    // Both sides get the same push at the ends, so inner and outer edge stay together there
    // instead of being spread apart by opposite normals. The limit catches the two outermost rows
    // at each end, for example s = 0 and s = 0.0005.
    if (s > 1 - 1e-3f) n = Vector2(1, 0);
    return p + n * welt;
}

float Top(const Last& last, float s) { return last.Bottom(s) + 0.006f; }

}  // namespace

float SoleUnderside(const Last& last, const SoleShape& shape, float s) {
    // The thickness eases from 0.085 at the ball to 0.06 at the seat. Without a platform the
    // underside is simply the last's bottom line lowered by this amount, and shape.ground plays no
    // part.
    const float thin =
        Lerp(kSoleThickness, kSeatSoleThickness, SmoothStep(Last::kBallS, Last::kSeatS, s));
    const float follow = last.Bottom(s) - thin;
    if (!shape.platform) return follow;
    // Rocker at the toe so the platform does not look like a brick.
    const float toe = std::max(0.0f, 1.0f - s / 0.14f);
    // The rocker lifts the toe tip by 0.05 and fades out quadratically: at s = 0.07 toe is 0.5 and
    // the lift 0.0125, and from s = 0.14 on the platform is flat on the ground.
    const float flat = shape.ground + 0.05f * toe * toe;
    // Between s = 0.40 and 0.50 the platform's back face climbs from the flat underside to the
    // shank line. From 0.50 on, a platform sole and a thin one have the same underside.
    return Lerp(flat, follow, SmoothStep(kPlatformEnd, kPlatformEnd + 0.1f, s));
}

namespace {

// The three lists run in step: entry i of bottom lies below entry i of top, and normal i belongs
// to both. The loop is closed without repeating its first point.
struct SoleEdge {
    std::vector<Vector3> top, bottom;  // inner side heel to toe, then the outer side back
    std::vector<Vector2> normal;       // outward in plan
};

void SoleGrids(const Last& last, const SoleShape& shape, SurfaceGrid& top, SurfaceGrid& bottom) {
    top.cols = bottom.cols = kSoleCols;
    top.rows = bottom.rows = kSoleRows;
    for (int r = 0; r < kSoleRows; ++r) {
        const float s = RowS(r);
        const Vector2 a = EdgePlan(last, s, false, kWelt), b = EdgePlan(last, s, true, kWelt);
        const float yt = Top(last, s), yb = SoleUnderside(last, shape, s);
        for (int c = 0; c < kSoleCols; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(kSoleCols - 1);
            const Vector2 q = glm::mix(a, b, u);
            // Slight dish in the insole, flat underside; none where the rows close to a
            // point at the toe and the heel, or the dish parts from the edge there.
            const float dish =
                0.012f * std::sin(u * kPi) * std::min(1.0f, glm::length(b - a) / 0.15f);
            top.points.emplace_back(q.x, yt - dish, q.y);
            top.normals.emplace_back(0, 1, 0);
            bottom.points.emplace_back(q.x, yb, q.y);
            bottom.normals.emplace_back(0, -1, 0);
        }
    }
}

// Walks column 0 from the back row to the toe and the last column back again. The outer side skips
// the first and last row, because the two sides meet there and a repeated point would give a
// segment of no length. That makes 72 + 70 = 142 points.
SoleEdge EdgeOf(const SurfaceGrid& top, const SurfaceGrid& bottom) {
    SoleEdge e;
    auto loopOf = [&](const SurfaceGrid& g) {
        std::vector<Vector3> loop;
        for (int r = kSoleRows - 1; r >= 0; --r) loop.push_back(g.point(r, 0));
        for (int r = 1; r < kSoleRows - 1; ++r) loop.push_back(g.point(r, kSoleCols - 1));
        return loop;
    };
    e.top = loopOf(top);
    e.bottom = loopOf(bottom);
    const std::size_t n = e.top.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 d = e.top[(i + 1) % n] - e.top[(i + n - 1) % n];
        Vector2 t(d.x, d.z);
        t = glm::length(t) > 1e-9f ? glm::normalize(t) : Vector2(1, 0);
        e.normal.emplace_back(-t.y, t.x);
    }
    // The sign of each normal is settled by comparing it with the direction from the loop's mean
    // point, so the result does not depend on which way round the loop runs.
    Vector2 mid(0);
    for (auto& p : e.top) mid += Vector2(p.x, p.z);
    mid /= static_cast<float>(n);
    for (std::size_t i = 0; i < n; ++i)
        if (glm::dot(e.normal[i], Vector2(e.top[i].x, e.top[i].z) - mid) < 0)
            e.normal[i] = -e.normal[i];
    return e;
}

// How far the sole's edge stands out of its plan outline at v (0 the underside, 1 the
// top) for an edge h high.
float EdgeBulge(const SoleShape& shape, float v, float h) {
    float bulge;
    switch (shape.variant % 3) {
        case 0: bulge = 0.018f * std::sin(v * kPi); break;  // rounded
        case 1:
            bulge = shape.platform ? 0.05f * (v - 1.0f) * 0.5f : 0.01f * std::sin(v * kPi);
            break;                                                           // tapered
        default: bulge = 0.012f * std::pow(std::sin(v * kPi), 0.3f); break;  // squared
    }
    // Platforms taper in under the toe less than they bulge, keep edges within
    // a sensible fraction of their height.
    return std::clamp(bulge, -0.4f * h, 0.4f * h + 0.01f);
}

// How far a band's edges sink into the sole's edge, so no light shows under them.
constexpr float kBandSink = 0.003f;

}  // namespace

void AddSole(MeshBuilder& out, const Last& last, const SoleShape& shape) {
    // Top and underside share the edge loops, so the slab is closed.
    SurfaceGrid top, bottom;
    SoleGrids(last, shape, top, bottom);
    // Underside normals follow the shank.
    ComputeGridNormals(bottom, false, Vector3(0, 1e6f, 0));
    for (auto& n : bottom.normals)
        if (n.y > 0) n = -n;
    ComputeGridNormals(top, false, Vector3(0, -1e6f, 0));
    for (auto& n : top.normals)
        if (n.y < 0) n = -n;
    out.UseMaterial("ShoeInSoleMaterial");
    AddSurface(out, top, 0, true);
    out.UseMaterial("ShoeSoleMaterial");
    AddSurface(out, bottom, 0, true);

    const SoleEdge edge = EdgeOf(top, bottom);
    const auto& topLoop = edge.top;
    const auto& bottomLoop = edge.bottom;
    const auto& planNormal = edge.normal;
    const std::size_t n = topLoop.size();
    std::vector<std::vector<Vector3>> rings;
    for (int k = 0; k < kEdgeRings; ++k) {
        const float v = static_cast<float>(k) / static_cast<float>(kEdgeRings - 1);
        std::vector<Vector3> ring;
        for (std::size_t i = 0; i < n; ++i) {
            // The first and last rings are the underside's and the top's own edge points,
            // to the bit: a rounding apart, and specks of light show along the seam.
            if (k == 0 || k == kEdgeRings - 1) {
                ring.push_back(k == 0 ? bottomLoop[i] : topLoop[i]);
                continue;
            }
            const float bulge = EdgeBulge(shape, v, topLoop[i].y - bottomLoop[i].y);
            const Vector3 p = glm::mix(bottomLoop[i], topLoop[i], v);
            ring.push_back(p + Vector3(planNormal[i].x, 0, planNormal[i].y) * bulge);
        }
        rings.push_back(std::move(ring));
    }
    out.UseMaterial("ShoeOutlineMaterial");
    AddTube(out, rings, {});
}

void AddSoleBand(MeshBuilder& out, const Last& last, const SoleShape& shape, float v0, float v1,
                 float proud, float wave, const char* material) {
    SurfaceGrid top, bottom;
    SoleGrids(last, shape, top, bottom);
    const SoleEdge e = EdgeOf(top, bottom);
    const std::size_t n = e.top.size();
    float along = 0;
    std::vector<float> dist(n, 0.0f);
    for (std::size_t i = 1; i < n; ++i) dist[i] = along += glm::length(e.top[i] - e.top[i - 1]);
    std::vector<std::vector<Vector3>> rings;
    for (int k = 0; k <= 4; ++k) {
        const float v = Lerp(v0, v1, k / 4.0f);
        const float round = std::sin(k / 4.0f * kPi);
        std::vector<Vector3> ring;
        for (std::size_t i = 0; i < n; ++i) {
            const float h = e.top[i].y - e.bottom[i].y;
            const float ripple = wave * std::sin(dist[i] * 28.0f);
            // Never quite at the sole's top or underside: there the band's edge would lie
            // in their plane, where specks of light get between the two.
            const float margin = std::min(0.2f, 2.0f * kBandSink / std::max(h, 1e-3f));
            const float at = std::clamp(v + ripple / std::max(h, 0.05f), margin, 1.0f - margin);
            Vector3 p = glm::mix(e.bottom[i], e.top[i], at);
            // Its edges lie on the sole's edge, its middle stands proud of it.
            p += Vector3(e.normal[i].x, 0, e.normal[i].y) *
                 (EdgeBulge(shape, at, h) - kBandSink + (kBandSink + 0.02f + proud) * round);
            ring.push_back(p);
        }
        rings.push_back(std::move(ring));
    }
    out.UseMaterial(material);
    AddTube(out, rings, {});
}

// The tests run in order and the first hit decides, so a name with both "Block" and "Slim" gives a
// block heel.
HeelKind HeelKindOf(const CataloguePart& b) {
    const std::string& n = b.objectName;
    if (HasWord(n, {"Stiletto", "Needle", "Spike", "Pin"})) return HeelKind::Stiletto;
    if (HasWord(n, {"Block", "Chunky", "Square", "Stack"})) return HeelKind::Block;
    if (HasWord(n, {"Cone", "Taper"})) return HeelKind::Cone;
    if (HasWord(n, {"Flare", "Flared", "Spool", "Louis", "Hourglass"})) return HeelKind::Flared;
    if (HasWord(n, {"Wedge"})) return HeelKind::Wedge;
    if (HasWord(n, {"Kitten", "Slim"})) return HeelKind::Kitten;
    // The remainder is 0 to 4, which covers Stiletto to Kitten. Wedge, the last enumerator, is
    // thus chosen by name only; reordering the enum would change which heels unnamed kinds
    // receive.
    return static_cast<HeelKind>(StableHash(n) % 5u);
}

namespace {

constexpr int kHeelSides = 40;
constexpr int kHeelRings = 28;
constexpr float kLiftHeight = 0.035f;

struct HeelPlan {
    std::vector<Vector3> top;  // seat outline, with the sole's underside height
    Vector2 topCenter;
    Vector2 bottomCenter;
    std::vector<Vector2> bottomShape;  // offsets from bottomCenter, same angles as top
    std::vector<Vector2> waistShape;   // flared heels: offsets at the waist
};

// The exponent e sets how square the outline is: 2 gives an ellipse, larger values push the
// corners out. With both radii 1, the reach at 45 degrees is 1 for e = 2 and about 1.14 for e =
// 3.2. Both radii must be above zero.
std::vector<Vector2> ShapeAtAngles(const std::vector<float>& angles, float rx, float rz, float e) {
    std::vector<Vector2> out;
    for (float a : angles) {
        const float c = std::cos(a), s = std::sin(a);
        // Superellipse radius in direction a.
        const float r =
            1.0f /
            std::pow(std::pow(std::abs(c) / rx, e) + std::pow(std::abs(s) / rz, e), 1.0f / e);
        out.emplace_back(c * r, s * r);
    }
    return out;
}

// Each heel's top-lift: its centre, along from the back of the last (on the centre line) or
// from the seat's centre, and its superellipse (half-widths along and across, exponent);
// a flared heel narrows to a waist of its own on the way.
struct HeelLift {
    bool fromBack;
    float x;
    float rx, rz, e;
    float waistRx = 0, waistRz = 0, waistE = 0;
};

const HeelLift& LiftOf(HeelKind kind) {
    static const std::pair<HeelKind, HeelLift> kLifts[] = {
        {HeelKind::Stiletto, {true, -0.12f, 0.045f, 0.042f, 2.0f}},
        {HeelKind::Block, {false, 0.02f, 0.2f, 0.18f, 3.2f}},
        {HeelKind::Cone, {true, -0.16f, 0.075f, 0.07f, 2.0f}},
        {HeelKind::Flared, {false, 0.03f, 0.17f, 0.15f, 2.4f, 0.085f, 0.08f, 2.2f}},
        {HeelKind::Wedge, {false, 0.0f, 0.1f, 0.1f, 2.0f}},
        {HeelKind::Kitten, {true, -0.2f, 0.06f, 0.055f, 2.2f}},
    };
    for (const auto& [k, lift] : kLifts)
        if (k == kind) return lift;
    return kLifts[0].second;
}

HeelPlan PlanHeel(const Last& last, HeelKind kind) {
    HeelPlan h;
    const SoleShape thin{};
    const float breast = kind == HeelKind::Wedge   ? 0.42f
                         : kind == HeelKind::Block ? Last::kBreastS - 0.02f
                                                   : Last::kBreastS + 0.02f;
    // Seat outline inside the sole edge, breast to back and round.
    std::vector<Vector2> outline;
    std::vector<float> ys;
    const int half = 40;
    for (int i = 0; i <= half; ++i) {
        const float s = Lerp(breast, 1.0f, static_cast<float>(i) / half);
        const Vector3 p = last.Feather(s, false);
        outline.emplace_back(p.x, p.z + 0.015f);
    }
    for (int i = half - 1; i > 0; --i) {
        const float s = Lerp(breast, 1.0f, static_cast<float>(i) / half);
        const Vector3 p = last.Feather(s, true);
        outline.emplace_back(p.x, p.z - 0.015f);
    }
    Vector2 c(0);
    for (auto& p : outline) c += p;
    c /= static_cast<float>(outline.size());
    h.topCenter = c;
    // Resample by angle round the centre so top and bottom shapes correspond.
    std::vector<float> angles;
    for (int k = 0; k < kHeelSides; ++k)
        angles.push_back(6.2831853f * static_cast<float>(k) / kHeelSides);
    for (float a : angles) {
        const Vector2 dir(std::cos(a), std::sin(a));
        // Furthest crossing of the outline along dir.
        float best = 0;
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const Vector2 p0 = outline[i] - c, p1 = outline[(i + 1) % outline.size()] - c;
            const Vector2 e = p1 - p0;
            const float den = dir.x * e.y - dir.y * e.x;
            if (std::abs(den) < 1e-9f) continue;
            const float t = (p0.x * e.y - p0.y * e.x) / den;
            const float u = (p0.x * dir.y - p0.y * dir.x) / den;
            if (t > 0 && u >= 0 && u <= 1) best = std::max(best, t);
        }
        const Vector2 q = c + dir * best;
        // Height of the sole's underside there (the seat is nearly flat).
        float sq = Clamp01((q.x - last.X(0)) / last.length());
        h.top.emplace_back(q.x, SoleUnderside(last, thin, sq) + 0.006f, q.y);
    }
    const HeelLift& lift = LiftOf(kind);
    h.bottomCenter =
        lift.fromBack ? Vector2(last.X(1.0f) + lift.x, kCenterZ) : Vector2(c.x + lift.x, c.y);
    h.bottomShape = ShapeAtAngles(angles, lift.rx, lift.rz, lift.e);
    if (kind == HeelKind::Flared)
        h.waistShape = ShapeAtAngles(angles, lift.waistRx, lift.waistRz, lift.waistE);
    return h;
}

// How far the heel has turned from the seat's shape into the top-lift's at v (0 top).
float ShapeBlend(HeelKind kind, float v) {
    // Larger exponents slim the heel sooner. At v = 0.25 a stiletto has made 68 percent of the
    // change, a kitten heel 51 and a cone 37. v must not exceed 1, since a negative base under a
    // fractional power gives NaN.
    switch (kind) {
        case HeelKind::Stiletto: return 1.0f - std::pow(1.0f - v, 4.0f);
        case HeelKind::Block: return v;
        case HeelKind::Cone: return 1.0f - std::pow(1.0f - v, 1.6f);
        case HeelKind::Kitten: return 1.0f - std::pow(1.0f - v, 2.5f);
        case HeelKind::Flared: return v;
        case HeelKind::Wedge: return 0.0f;
    }
    return v;
}

// Cross-section at v, from the seat at 0 to yBottom at 1. Point i keeps its angle at each v, so
// rings can be joined index by index.
std::vector<Vector3> HeelRing(const HeelPlan& h, HeelKind kind, float v, float yBottom) {
    const float f = ShapeBlend(kind, v);
    // Centre curves forward early, so the back of a slim heel is a concave sweep.
    const float g = kind == HeelKind::Wedge   ? 0.0f
                    : kind == HeelKind::Block ? v
                                              : 1.0f - (1.0f - v) * (1.0f - v);
    const Vector2 c = glm::mix(h.topCenter, h.bottomCenter, g);
    std::vector<Vector3> ring;
    for (std::size_t i = 0; i < h.top.size(); ++i) {
        const Vector2 topOff = Vector2(h.top[i].x, h.top[i].z) - h.topCenter;
        Vector2 off;
        if (kind == HeelKind::Flared) {
            // Seat to waist, then flaring out to the lift.
            off = v < 0.55f
                      ? glm::mix(topOff, h.waistShape[i], 1.0f - std::pow(1.0f - v / 0.55f, 2.0f))
                      : glm::mix(h.waistShape[i], h.bottomShape[i],
                                 std::pow((v - 0.55f) / 0.45f, 1.6f));
        } else {
            off = glm::mix(topOff, h.bottomShape[i], f);
        }
        // Each point descends from its own seat height, so the top ring follows the sole and the
        // ring at v = 1 is level.
        const float y = Lerp(h.top[i].y, yBottom, v);
        ring.emplace_back(c.x + off.x, y, c.y + off.y);
    }
    return ring;
}

}  // namespace

void AddHeelPiece(MeshBuilder& out, const Last& last, const CataloguePart& b, int index,
                  float ground) {
    const HeelKind kind = HeelKindOf(b);
    const HeelPlan plan = PlanHeel(last, kind);
    const std::string& piece = b.parts[static_cast<std::size_t>(index)];
    bool separateTip = false;
    for (auto& p : b.parts) separateTip |= HasWord(p, {"Tip", "Lift", "Cap"});
    const float yLift = ground + kLiftHeight;
    const float topY = plan.top[0].y;
    auto vAt = [&](float y) { return (topY - y) / (topY - ground); };

    auto addLift = [&]() {
        std::vector<std::vector<Vector3>> rings;
        const float v0 = vAt(yLift);
        for (int k = 0; k <= 3; ++k)
            rings.push_back(HeelRing(plan, kind, Lerp(v0, 1.0f, k / 3.0f), ground));
        out.UseMaterial("ShoeSoleMaterial");
        AddTube(out, rings, {{}, "ShoeSoleMaterial", "ShoeSoleMaterial"});
    };

    if (index == 0) {
        std::vector<std::vector<Vector3>> rings;
        const float vEnd = vAt(yLift);
        for (int k = 0; k < kHeelRings; ++k) {
            const float u = static_cast<float>(k) / (kHeelRings - 1);
            rings.push_back(HeelRing(plan, kind, u * vEnd, ground));
        }
        out.UseMaterial("ShoeHeelMaterial");
        AddTube(out, rings, {{}, "ShoeHeelMaterial", separateTip ? "ShoeHeelMaterial" : ""});
        if (!separateTip) addLift();
        return;
    }
    if (HasWord(piece, {"Tip", "Lift", "Cap"})) {
        addLift();
    } else if (HasWord(piece, {"Metal", "Ring", "Stud", "Chain", "Gold"})) {
        // A metal collar round the heel a third of the way down.
        out.UseMaterial("ShoeMetalPartsMaterial");
        const float v = kind == HeelKind::Flared ? 0.55f : 0.35f;
        std::vector<std::vector<Vector3>> rings;
        for (int k = 0; k <= 6; ++k) {
            const float dv = Lerp(-0.035f, 0.035f, k / 6.0f);
            std::vector<Vector3> ring = HeelRing(plan, kind, v + dv, ground);
            Vector3 c(0);
            for (auto& p : ring) c += p;
            c /= static_cast<float>(ring.size());
            const float puff = 0.012f + 0.01f * std::sin(k / 6.0f * kPi);
            for (auto& p : ring) {
                Vector3 d = p - c;
                d.y = 0;
                if (glm::length(d) > 1e-6f) p += glm::normalize(d) * puff;
            }
            rings.push_back(std::move(ring));
        }
        AddTube(out, rings, {{}, "ShoeMetalPartsMaterial", "ShoeMetalPartsMaterial"});
    } else {
        // A trim band round the top of the heel.
        out.UseMaterial("ShoeAccessoryMaterial");
        std::vector<std::vector<Vector3>> rings;
        for (int k = 0; k <= 4; ++k) {
            std::vector<Vector3> ring = HeelRing(plan, kind, Lerp(0.02f, 0.1f, k / 4.0f), ground);
            Vector3 c(0);
            for (auto& p : ring) c += p;
            c /= static_cast<float>(ring.size());
            for (auto& p : ring) {
                Vector3 d = p - c;
                d.y = 0;
                if (glm::length(d) > 1e-6f) p += glm::normalize(d) * 0.008f;
            }
            rings.push_back(std::move(ring));
        }
        AddTube(out, rings, {{}, "ShoeAccessoryMaterial", "ShoeAccessoryMaterial"});
    }
}

}  // namespace content
