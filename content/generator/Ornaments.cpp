#include "content/generator/Ornaments.h"

#include <cmath>

#include "content/generator/Surface.h"
#include "content/generator/Uppers.h"

namespace content {

namespace {

constexpr float kOnTop = kLiningOffset + kUpperThickness;

struct Frame {
    Vector3 origin, right, up, normal;  // right along the foot's width, up along its surface
    Vector3 At(float x, float y, float z) const { return origin + right * x + up * y + normal * z; }
};

Frame FrameOn(const Last& last, float s, float t) {
    Frame f;
    const Vector3 n = last.Normal(s, t);
    f.origin = last.Point(s, t) + n * kOnTop;
    f.normal = n;
    Vector3 along = last.Point(std::min(1.0f, s + 0.01f), t) - last.Point(std::max(0.0f, s - 0.01f), t);
    along = glm::normalize(along - n * glm::dot(n, along));
    f.up = along;
    f.right = glm::normalize(glm::cross(n, along));
    return f;
}

// Closed loop of a bow's wing: a flattened ring leaning away from the knot.
std::vector<Vector3> WingLoop(const Frame& f, float size, float side) {
    std::vector<Vector3> loop;
    for (int i = 0; i < 24; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 24.0f;
        const float x = side * size * (0.5f + 0.5f * std::cos(a)) * 0.55f;
        const float y = size * 0.28f * std::sin(a) * (0.6f + 0.4f * std::abs(std::cos(a)));
        const float z = size * 0.06f + size * 0.18f * (0.5f + 0.5f * std::cos(a)) * (0.5f - 0.5f * std::sin(a));
        loop.push_back(f.At(x, y, z));
    }
    return loop;
}

void BowAt(MeshBuilder& out, const Frame& f, float size) {
    out.UseMaterial("ShoeAccessoryMaterial");
    for (float side : {-1.0f, 1.0f}) {
        AddTube(out, SweepCircle(WingLoop(f, size, side), size * 0.06f, size * 0.02f, 10, f.normal, true), {});
        // Tails hanging from the knot.
        std::vector<Vector3> tail;
        for (int i = 0; i <= 8; ++i) {
            const float u = static_cast<float>(i) / 8.0f;
            tail.push_back(f.At(side * size * 0.18f * u, -size * 0.45f * u, size * 0.05f * (1 - u) + 0.004f));
        }
        AddTube(out, SweepCircle(tail, size * 0.07f, size * 0.015f, 8, f.normal, false),
                {{}, "ShoeAccessoryMaterial", "ShoeAccessoryMaterial"});
    }
    // Knot.
    std::vector<std::vector<Vector3>> rings;
    for (int r = 0; r <= 8; ++r) {
        const float v = static_cast<float>(r) / 8.0f;
        const float rad = size * 0.1f * std::sqrt(std::max(0.0f, std::sin(v * 3.1415926f)));
        std::vector<Vector3> ring;
        for (int k = 0; k < 12; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / 12.0f;
            ring.push_back(f.At(std::cos(a) * rad, std::sin(a) * rad * 1.2f, size * 0.02f + v * size * 0.16f));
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
        const float cx = (q == 0 || q == 3) ? w - r : -(w - r);
        const float cy = (q < 2) ? h - r : -(h - r);
        for (int i = 0; i <= 5; ++i) {
            const float a = 1.5707963f * (static_cast<float>(q) + static_cast<float>(i) / 5.0f);
            frame.push_back(f.At(cx + std::cos(a) * r, cy + std::sin(a) * r, size * 0.05f));
        }
    }
    AddTube(out, SweepCircle(frame, size * 0.06f, size * 0.06f, 8, f.normal, true), {});
    std::vector<Vector3> pin{f.At(0, -h, size * 0.06f), f.At(0, 0, size * 0.1f), f.At(0, h * 0.9f, size * 0.06f)};
    AddTube(out, SweepCircle(pin, size * 0.035f, size * 0.035f, 6, f.normal, false),
            {{}, "ShoeMetalPartsMaterial", "ShoeMetalPartsMaterial"});
}

}  // namespace

void AddBow(MeshBuilder& out, const Last& last, float s, float size) {
    BowAt(out, FrameOn(last, s, 0.5f), size * 2.6f);
}

void AddBackBow(MeshBuilder& out, const Last& last, float height) {
    Frame f = FrameOn(last, 0.999f, last.TAtHeight(0.999f, height, false));
    f.origin = last.Point(1.0f, 0.5f);
    f.origin.y = last.Bottom(1.0f) + height;
    f.origin.x += kOnTop;
    f.normal = Vector3(1, 0, 0);
    f.up = Vector3(0, 1, 0);
    f.right = Vector3(0, 0, 1);
    BowAt(out, f, 0.24f);
}

void AddBuckle(MeshBuilder& out, const Last& last, float s, float t, float size, float height) {
    if (height > 0) t = last.TAtHeight(s, height, t > 0.5f);
    BuckleAt(out, FrameOn(last, s, t), size * 2.0f);
}

void AddZip(MeshBuilder& out, const Last& last, float fromHeight, float toHeight) {
    out.UseMaterial("ShoeMetalPartsMaterial");
    const float s = 0.74f;
    const float t = last.TAtHeight(s, fromHeight * 0.6f, false);
    const Vector3 base = last.Point(s, t) + last.Normal(s, t) * kOnTop;
    const Vector3 n = last.Normal(s, t);
    std::vector<Vector3> line;
    const float seat = last.Bottom(1.0f);
    for (int i = 0; i <= 24; ++i) {
        const float y = Lerp(base.y, seat + toHeight - 0.05f, static_cast<float>(i) / 24.0f);
        line.push_back(Vector3(base.x, y, base.z - 0.01f));
    }
    AddTube(out, SweepCircle(line, 0.02f, 0.012f, 8, n, false),
            {{}, "ShoeMetalPartsMaterial", "ShoeMetalPartsMaterial"});
    // Pull tab near the top.
    const Vector3 top = line.back();
    std::vector<Vector3> tab{top, top + Vector3(0.0f, -0.05f, -0.02f), top + Vector3(0.0f, -0.1f, -0.025f)};
    AddTube(out, SweepCircle(tab, 0.025f, 0.008f, 6, n, false),
            {{}, "ShoeMetalPartsMaterial", "ShoeMetalPartsMaterial"});
}

void AddLacing(MeshBuilder& out, const Last& last, float collar, float shaftTop) {
    const float seat = last.Bottom(1.0f);
    const Vector3 axis(last.X(0.86f) - 0.08f, 0, kCenterZ);
    const float legX = 0.5f;
    const int crossings = 9;
    std::vector<Vector3> lace;
    std::vector<Vector3> eyelets;
    for (int i = 0; i <= crossings; ++i) {
        const float v = static_cast<float>(i) / crossings;
        const float y = seat + Lerp(collar + 0.1f, shaftTop - 0.15f, v);
        const float swell = 1.0f + 0.14f * std::sin(Lerp(0.05f, 0.92f, v) * 3.1415926f * 0.9f);
        const float side = (i % 2 == 0) ? -0.07f : 0.07f;
        const Vector3 p(axis.x - legX * swell - 0.02f, y, axis.z + side);
        lace.push_back(p);
        eyelets.push_back(Vector3(p.x, y, axis.z - 0.07f));
        eyelets.push_back(Vector3(p.x, y, axis.z + 0.07f));
    }
    out.UseMaterial("ShoeAccessoryMaterial");
    AddTube(out, SweepCircle(lace, 0.012f, 0.012f, 6, {-1, 0, 0}, false),
            {{}, "ShoeAccessoryMaterial", "ShoeAccessoryMaterial"});
    out.UseMaterial("ShoeMetalPartsMaterial");
    for (const Vector3& e : eyelets) {
        std::vector<Vector3> ring;
        for (int k = 0; k < 10; ++k) {
            const float a = 6.2831853f * k / 10.0f;
            ring.push_back(e + Vector3(0, std::cos(a) * 0.018f, std::sin(a) * 0.018f));
        }
        AddTube(out, SweepCircle(ring, 0.006f, 0.006f, 6, {-1, 0, 0}, true), {});
    }
}

void AddBootCuff(MeshBuilder& out, const Last& last, float /*collar*/, float shaftTop, bool large) {
    out.UseMaterial("ShoeAccessoryMaterial");
    const float seat = last.Bottom(1.0f);
    const Vector3 axis(last.X(0.86f) - 0.08f, 0, kCenterZ);
    const float legX = large ? 0.5f : 0.46f, legZ = large ? 0.46f : 0.42f;
    const float swellTop = large ? 1.0f + 0.14f * std::sin(3.1415926f * 0.9f) : 1.06f;
    std::vector<std::vector<Vector3>> rings;
    // A soft roll round the top edge: a torus-like band just outside the shaft.
    for (int r = 0; r <= 10; ++r) {
        const float v = static_cast<float>(r) / 10.0f;
        const float ang = 3.1415926f * v;
        const float out0 = 0.035f + 0.03f * std::sin(ang);
        const float y = seat + shaftTop - 0.18f * (1.0f - std::cos(ang)) * 0.5f - 0.04f * v;
        std::vector<Vector3> ring;
        for (int k = 0; k < 40; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / 40.0f;
            ring.push_back(Vector3(axis.x + std::cos(a) * (legX * swellTop + out0), y + 0.02f,
                                   axis.z + std::sin(a) * (legZ * swellTop + out0)));
        }
        rings.push_back(std::move(ring));
    }
    AddTube(out, rings, {{}, "ShoeAccessoryMaterial", "ShoeAccessoryMaterial"});
}

}  // namespace content
