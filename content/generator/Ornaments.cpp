#include "content/generator/Ornaments.h"

#include <algorithm>
#include <cmath>

#include "content/generator/Curve.h"
#include "content/generator/Surface.h"
#include "content/generator/Uppers.h"
#include "engine/core/Math.h"

namespace content {

using engine::kPi;

namespace {

// Distance from the last's surface to the outside of the upper, so ornaments rest on the upper
// instead of sinking into it.
constexpr float kOnTop = kLiningOffset + kUpperThickness;

// A place on the leather: z is the height above it, which curves away from the tangent
// plane by `bend` (its curvature across and along), so an ornament sits on the leather
// all over rather than on the one point it touches.
struct Frame {
    Vector3 origin, right, up, normal;  // right along the foot's width, up along its surface
    float bendRight = 0, bendUp = 0;
    Vector3 At(float x, float y, float z) const {
        const float drop = 0.5f * (bendRight * x * x + bendUp * y * y);
        return origin + right * x + up * y + normal * (z - drop);
    }
};

// The leather's curvature along `dir` at the frame's origin, from points of the outer
// face to either side.
float BendTowards(const Frame& f, const Vector3& a, const Vector3& b) {
    float bend = 0;
    for (const Vector3& p : {a, b}) {
        const Vector3 d = p - f.origin;
        const float across = glm::length(d - f.normal * glm::dot(d, f.normal));
        if (across > 1e-4f) bend += -2.0f * glm::dot(d, f.normal) / (across * across) * 0.5f;
    }
    return bend;
}

// `face`: how far out of the last the leather it lies on is.
Frame FrameOn(const Last& last, float s, float t, float face = kOnTop) {
    Frame f;
    const Vector3 n = last.Normal(s, t);
    f.origin = last.Point(s, t) + n * face;
    f.normal = n;
    Vector3 along =
        last.Point(std::min(1.0f, s + 0.01f), t) - last.Point(std::max(0.0f, s - 0.01f), t);
    along = glm::normalize(along - n * glm::dot(n, along));
    f.up = along;
    f.right = glm::normalize(glm::cross(n, along));
    auto outer = [&](float ss, float tt) {
        return last.Point(ss, tt) + last.Normal(ss, tt) * face;
    };
    constexpr float kDt = 0.04f, kDs = 0.02f;
    f.bendRight = BendTowards(f, outer(s, t - kDt), outer(s, t + kDt));
    f.bendUp = BendTowards(f, outer(std::max(0.0f, s - kDs), t), outer(std::min(1.0f, s + kDs), t));
    return f;
}

// Closed loop of a bow's wing: a flattened ring leaning away from the knot.
std::vector<Vector3> WingLoop(const Frame& f, float size, float side) {
    std::vector<Vector3> loop;
    for (int i = 0; i < 24; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 24.0f;
        const float x = side * size * (0.5f + 0.5f * std::cos(a)) * 0.55f;
        const float y = size * 0.28f * std::sin(a) * (0.6f + 0.4f * std::abs(std::cos(a)));
        // The wing's lowest edge just under the leather's face, as a sewn-on bow lies.
        const float z = size * 0.015f +
                        size * 0.18f * (0.5f + 0.5f * std::cos(a)) * (0.5f - 0.5f * std::sin(a));
        loop.push_back(f.At(x, y, z));
    }
    return loop;
}

// The ribbon filling a wing's loop, a face on either side: an open loop shows a sliver
// of light through its eye, seen along the leather.
void FillLoop(MeshBuilder& out, const std::vector<Vector3>& loop, const Vector3& up) {
    Vector3 centre(0);
    for (const Vector3& p : loop) centre += p;
    centre /= static_cast<float>(loop.size());
    for (const float facing : {1.0f, -1.0f}) {
        const Vector3 n = up * facing;
        const std::uint32_t c = out.AddVertex(centre, Vector2(0), n);
        std::vector<std::uint32_t> ring;
        for (const Vector3& p : loop)
            ring.push_back(out.AddVertex(p, Vector2(glm::distance(p, centre) * kUvPerUnit, 0), n));
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const std::uint32_t a = ring[i], b = ring[(i + 1) % ring.size()];
            const Vector3 fn = glm::cross(out.position(a) - centre, out.position(b) - centre);
            if (glm::dot(fn, n) >= 0) out.AddTriangle(c, a, b);
            else out.AddTriangle(c, b, a);
        }
    }
}

void BowAt(MeshBuilder& out, const Frame& f, float size) {
    out.UseMaterial("ShoeAccessoryMaterial");
    for (float side : {-1.0f, 1.0f}) {
        const std::vector<Vector3> loop = WingLoop(f, size, side);
        AddTube(out, SweepCircle(loop, size * 0.06f, size * 0.02f, 10, f.normal, true), {});
        FillLoop(out, loop, f.normal);
        // Tails hanging from the knot.
        std::vector<Vector3> tail;
        for (int i = 0; i <= 8; ++i) {
            const float u = static_cast<float>(i) / 8.0f;
            tail.push_back(
                f.At(side * size * 0.18f * u, -size * 0.45f * u, size * 0.05f * (1 - u) + 0.002f));
        }
        AddTube(out, SweepCircle(tail, size * 0.07f, size * 0.015f, 8, f.normal, false),
                {{}, "ShoeAccessoryMaterial", "ShoeAccessoryMaterial"});
    }
    // Knot.
    std::vector<std::vector<Vector3>> rings;
    for (int r = 0; r <= 8; ++r) {
        const float v = static_cast<float>(r) / 8.0f;
        const float rad = size * 0.1f * std::sqrt(std::max(0.0f, std::sin(v * kPi)));
        std::vector<Vector3> ring;
        for (int k = 0; k < 12; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / 12.0f;
            ring.push_back(f.At(std::cos(a) * rad, std::sin(a) * rad * 1.2f,
                                -size * 0.01f + v * size * 0.17f));
        }
        rings.push_back(std::move(ring));
    }
    AddTube(out, rings, {});
}

void BuckleAt(MeshBuilder& out, const Frame& f, float size) {
    out.UseMaterial("ShoeMetalPartsMaterial");
    std::vector<Vector3> frame;
    const float w = size * 0.5f, h = size * 0.62f, r = size * 0.12f;
    // Rounded rectangle.
    for (int q = 0; q < 4; ++q) {
        // Corner centres follow the quarter turn that a covers for each q. With size 1 they lie at
        // x = ±0.38 and y = ±0.5, and the straight sides are just the gaps between one arc's last
        // point and the next arc's first.
        const float cx = (q == 0 || q == 3) ? w - r : -(w - r);
        const float cy = (q < 2) ? h - r : -(h - r);
        for (int i = 0; i <= 5; ++i) {
            const float a = 1.5707963f * (static_cast<float>(q) + static_cast<float>(i) / 5.0f);
            frame.push_back(f.At(cx + std::cos(a) * r, cy + std::sin(a) * r, size * 0.05f));
        }
    }
    AddTube(out, SweepCircle(frame, size * 0.06f, size * 0.06f, 8, f.normal, true), {});
    std::vector<Vector3> pin{f.At(0, -h, size * 0.06f), f.At(0, 0, size * 0.1f),
                             f.At(0, h * 0.9f, size * 0.06f)};
    AddTube(out, SweepCircle(pin, size * 0.035f, size * 0.035f, 6, f.normal, false),
            {{}, "ShoeMetalPartsMaterial", "ShoeMetalPartsMaterial"});
}

}  // namespace

void AddBow(MeshBuilder& out, const Last& last, float s, float size) {
    BowAt(out, FrameOn(last, s, 0.5f), size * 2.6f);
}

void AddBackBow(MeshBuilder& out, const Last& last, float height) {
    Frame f = FrameOn(last, 0.999f, last.TAtHeight(0.999f, height, false));
    f.origin = last.Point(0.999f, last.TAtHeight(0.999f, height, false));
    f.origin.z = last.CenterZ(1.0f);
    f.origin.y = last.Bottom(1.0f) + height;
    f.origin.x += kOnTop;
    f.normal = Vector3(1, 0, 0);
    f.up = Vector3(0, 1, 0);
    f.right = Vector3(0, 0, 1);
    // Round the heel across, nearly straight up it.
    const float y = height, ahead = 0.96f;
    auto outer = [&](float s, bool outerSide) {
        const float t = last.TAtHeight(s, y, outerSide);
        return last.Point(s, t) + last.Normal(s, t) * kOnTop;
    };
    f.bendRight = BendTowards(f, outer(ahead, false), outer(ahead, true));
    f.bendUp = 0;
    BowAt(out, f, 0.24f);
}

void AddBuckle(MeshBuilder& out, const Last& last, float s, float t, float size, float height,
               float face) {
    if (height > 0) t = last.TAtHeight(s, height, t > 0.5f);
    BuckleAt(out, FrameOn(last, s, t, face < 0 ? kOnTop : face), size * 2.0f);
}

void AddZip(MeshBuilder& out, const std::vector<Vector3>& line,
            const std::vector<Vector3>& normals) {
    out.UseMaterial("ShoeMetalPartsMaterial");
    std::vector<Vector3> teeth;
    for (std::size_t i = 0; i < line.size(); ++i) teeth.push_back(line[i] + normals[i] * 0.006f);
    const Vector3 n = normals[line.size() / 2];
    AddTube(out, SweepCircle(teeth, 0.018f, 0.007f, 8, n, false),
            {{}, "ShoeMetalPartsMaterial", "ShoeMetalPartsMaterial"});
    // The pull hangs from the slider near the top, lying on the teeth: standing off them
    // it shows a line of light beside the boot.
    const Vector3 top = teeth.back() + normals.back() * 0.005f;
    const Vector3 down = glm::normalize(teeth[teeth.size() - 2] - teeth.back());
    std::vector<Vector3> pull{top, top + down * 0.05f + normals.back() * 0.001f,
                              top + down * 0.1f + normals.back() * 0.002f};
    AddTube(out, SweepCircle(pull, 0.022f, 0.006f, 6, normals.back(), false),
            {{}, "ShoeMetalPartsMaterial", "ShoeMetalPartsMaterial"});
}

void AddLacing(MeshBuilder& out, const BootLeg& leg) {
    // Up the front of the leg, where the shaft is already the leg's ellipse.
    const float h0 = 1.05f, h1 = leg.top() - 0.15f;
    const int crossings = std::max(4, static_cast<int>((h1 - h0) / 0.16f));
    const float halfGap = 0.07f;
    std::vector<Vector3> lace;
    std::vector<Vector3> eyelets;
    for (int i = 0; i <= crossings; ++i) {
        const float h = Lerp(h0, h1, static_cast<float>(i) / static_cast<float>(crossings));
        const float spread = std::asin(std::min(0.9f, halfGap / leg.Rz(h)));
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        lace.push_back(leg.At(h, kPi - side * spread, 0.03f));
        eyelets.push_back(leg.At(h, kPi - spread, 0.026f));
        eyelets.push_back(leg.At(h, kPi + spread, 0.026f));
    }
    out.UseMaterial("ShoeAccessoryMaterial");
    AddTube(out, SweepCircle(lace, 0.012f, 0.012f, 6, {-1, 0, 0}, false),
            {{}, "ShoeAccessoryMaterial", "ShoeAccessoryMaterial"});
    out.UseMaterial("ShoeMetalPartsMaterial");
    for (const Vector3& e : eyelets) {
        std::vector<Vector3> ring;
        for (int k = 0; k < 10; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / 10.0f;
            ring.push_back(e + Vector3(0, std::cos(a) * 0.018f, std::sin(a) * 0.018f));
        }
        AddTube(out, SweepCircle(ring, 0.006f, 0.006f, 6, {-1, 0, 0}, true), {});
    }
}

void AddBootCuff(MeshBuilder& out, const BootLeg& leg) {
    out.UseMaterial("ShoeAccessoryMaterial");
    std::vector<std::vector<Vector3>> rings;
    // A soft roll round the top edge: a torus-like band just outside the shaft.
    for (int r = 0; r <= 10; ++r) {
        const float v = static_cast<float>(r) / 10.0f;
        const float ang = kPi * v;
        const float grow = 0.035f + 0.03f * std::sin(ang);
        const float h = leg.top() + 0.02f - 0.18f * (1.0f - std::cos(ang)) * 0.5f - 0.04f * v;
        std::vector<Vector3> ring;
        for (int k = 0; k < 40; ++k)
            ring.push_back(leg.At(h, 6.2831853f * static_cast<float>(k) / 40.0f, grow));
        rings.push_back(std::move(ring));
    }
    AddTube(out, rings, {{}, "ShoeAccessoryMaterial", "ShoeAccessoryMaterial"});
}

}  // namespace content
