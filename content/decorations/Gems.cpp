#include "content/decorations/Gems.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace content::decor {

namespace {

using engine::kPi;

using Outline = std::function<Vector2(float t)>;  // t in [0, 1) once round the girdle

// Along the edges of a polygon, t = vertex index / count.
Outline Polygon(std::vector<Vector2> corners) {
    // With 4 corners, t = 0.3125 gives f = 1.25, a quarter of the way from corner 1 to corner 2.
    // The modulo joins the last corner to the first, so the list must not be empty.
    return [corners = std::move(corners)](float t) {
        const float f = t * static_cast<float>(corners.size());
        const auto i = static_cast<std::size_t>(std::floor(f)) % corners.size();
        const float k = f - std::floor(f);
        return glm::mix(corners[i], corners[(i + 1) % corners.size()], k);
    };
}

struct Cut {
    Outline outline;
    // For a polygon this should be a multiple of its corner count, or samples miss corners and cut
    // them off: 16 for 4 corners, 20 for the star's 10.
    int samples;   // girdle points
    bool stepped;  // rings of parallel steps instead of brilliant triangles
};

Cut CutOf(GemCut cut) {
    switch (cut) {
        case GemCut::RoundBrilliant:
            return {[](float t) { return Vector2(std::cos(t * 2 * kPi), std::sin(t * 2 * kPi)); },
                    16, false};
        case GemCut::Princess: return {Polygon({{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}), 16, false};
        case GemCut::Oval:
            return {[](float t) {
                        return Vector2(std::cos(t * 2 * kPi), 0.72f * std::sin(t * 2 * kPi));
                    },
                    16, false};
        case GemCut::Pear:
            return {[](float t) {
                        const float a = t * 2 * kPi;
                        // Near a = 0 x grows with the square of a, just as y falls, so the sides
                        // meet in a point at the top. At a = pi the half-angle sine is 1 and the
                        // bottom stays round.
                        return Vector2(0.62f * std::sin(a) * std::sin(a * 0.5f), std::cos(a));
                    },
                    16, false};
        case GemCut::Heart:
            return {[](float t) {
                        const float a = t * 2 * kPi;
                        // The whole-number exponent keeps the sign of a negative sine, which gives
                        // the left half; a fractional one would give NaN there.
                        const float x = 16 * std::pow(std::sin(a), 3.0f);
                        const float y = 13 * std::cos(a) - 5 * std::cos(2 * a) -
                                        2 * std::cos(3 * a) - std::cos(4 * a);
                        return Vector2(x, y + 2.5f) / 16.0f;
                    },
                    20, false};
        case GemCut::Marquise:
            return {[](float t) {
                        const float a = t * 2 * kPi;
                        // Multiplying by the absolute value keeps the sign but flattens the curve
                        // near a = 0 and pi, which turns an ellipse's round ends into points.
                        return Vector2(std::cos(a), 0.48f * std::sin(a) * std::abs(std::sin(a)));
                    },
                    16, false};
        case GemCut::Emerald:
            return {Polygon({{-1, -0.48f},
                             {-1, 0.48f},
                             {-0.8f, 0.68f},
                             {0.8f, 0.68f},
                             {1, 0.48f},
                             {1, -0.48f},
                             {0.8f, -0.68f},
                             {-0.8f, -0.68f}}),
                    8, true};
        case GemCut::Star: {
            std::vector<Vector2> points;
            for (int i = 0; i < 10; ++i) {
                const float a = kPi / 2 + static_cast<float>(i) * kPi / 5;
                const float r = i % 2 ? 0.45f : 1.0f;
                points.emplace_back(r * std::cos(a), r * std::sin(a));
            }
            return {Polygon(points), 20, false};
        }
        case GemCut::Flower:
            return {[](float t) {
                        const float a = t * 2 * kPi;
                        // The absolute cosine peaks five times a turn, so there are five petals.
                        // 20 samples make 4 a petal and hit both the tips and the notches.
                        const float r = 0.55f + 0.45f * std::abs(std::cos(2.5f * a));
                        return Vector2(r * std::sin(a), r * std::cos(a));
                    },
                    20, false};
    }
    // Reached only by a value outside the enum.
    return CutOf(GemCut::RoundBrilliant);
}

struct Ring {
    float scale;   // of the girdle outline
    float z;       // fraction of the width; negative rises out of the surface
    float offset;  // in girdle samples: 0.5 puts points between the girdle's
};

}  // namespace

void BuildGem(Facets& out, GemCut cut, float width) {
    const Cut c = CutOf(cut);
    const int n = c.samples;
    // Fit the outline so its longest side spans `width`, centred on the origin.
    std::vector<Vector2> probe;
    for (int i = 0; i < n; ++i)
        probe.push_back(c.outline(static_cast<float>(i) / static_cast<float>(n)));
    // The box is taken from the girdle samples, so the built polygon spans the width, not the
    // smooth curve.
    Vector2 lo = probe[0], hi = probe[0];
    for (const Vector2& p : probe) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const Vector2 mid = (lo + hi) * 0.5f;
    // One factor for both axes keeps the proportions: the oval, 2 by 1.44, becomes 1 by 0.72 at
    // width 1.
    const float fit = width / std::max(hi.x - lo.x, hi.y - lo.y);
    auto point = [&](float t, float scale, float z) {
        // Dropping the whole part of t makes sample n land on sample 0 and closes the ring.
        const Vector2 p = (c.outline(t - std::floor(t)) - mid) * fit * scale;
        return Vector3(p.x, p.y, z * width);
    };

    // Crown rings from the girdle up to the table.
    const std::vector<Ring> rings =
        c.stepped ? std::vector<Ring>{{1, 0, 0},
                                      {1, -0.03f, 0},
                                      {0.86f, -0.09f, 0},
                                      {0.72f, -0.14f, 0},
                                      {0.62f, -0.17f, 0}}
                  : std::vector<Ring>{
                        {1, 0, 0}, {1, -0.03f, 0}, {0.76f, -0.12f, 0.5f}, {0.47f, -0.19f, 0}};
    const float culet = c.stepped ? 0.16f : 0.22f;
    // A point between table and culet; a facet's centre minus this point is its outward hint.
    const Vector3 inside(0, 0, -0.05f * width);

    auto at = [&](const Ring& r, int i) {
        return point((static_cast<float>(i) + r.offset) / n, r.scale, r.z);
    };
    auto face = [&](const Vector3& a, const Vector3& b, const Vector3& d) {
        out.AddFlat(a, b, d, (a + b + d) / 3.0f - inside);
    };
    for (std::size_t k = 0; k + 1 < rings.size(); ++k) {
        const Ring& lower = rings[k];
        const Ring& upper = rings[k + 1];
        for (int i = 0; i < n; ++i) {
            // Offsets are exactly 0 or 0.5, so == is reliable. Rings with equal offsets scale the
            // same points, which keeps the quad flat.
            if (lower.offset == upper.offset) {
                // Parallel edges: one flat step facet per girdle edge.
                const Vector3 a = at(lower, i), b = at(lower, i + 1), u = at(upper, i + 1),
                              v = at(upper, i);
                out.AddFlatQuad(a, b, u, v, (a + b + u + v) / 4.0f - inside);
            } else if (upper.offset > lower.offset) {
                // Star and kite triangles, pointing up then down.
                face(at(lower, i), at(lower, i + 1), at(upper, i));
                face(at(upper, i), at(lower, i + 1), at(upper, i + 1));
            } else {
                // Here the lower ring is the shifted one: its points i and i + 1 sit at i + 0.5
                // and i + 1.5, so the upper point between them is i + 1.
                face(at(lower, i), at(upper, i + 1), at(lower, i + 1));
                face(at(upper, i), at(upper, i + 1), at(lower, i));
            }
        }
    }
    // Table: a fan round its centre, flat.
    const Ring& table = rings.back();
    const Vector3 centre(0, 0, table.z * width);
    for (int i = 0; i < n; ++i)
        out.AddFlat(centre, at(table, i), at(table, i + 1), Vector3(0, 0, -1));
    // Pavilion down to the culet, behind the girdle.
    const Vector3 tip(0, 0, culet * width);
    for (int i = 0; i < n; ++i) {
        const Vector3 a = at(rings[0], i), b = at(rings[0], i + 1);
        face(a, b, tip);
    }
}

// The first table word found wins, wherever it stands in the name: "EmeraldHeart" gives Heart. An
// empty name stays round.
GemCut GemCutFromName(std::string_view name) {
    std::string lower(name);
    // The unsigned char matters, as std::tolower is undefined for other negative values than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return std::tolower(ch); });
    struct Word {
        const char* word;
        GemCut cut;
    };
    static constexpr Word kWords[] = {
        {"heart", GemCut::Heart},      {"star", GemCut::Star},
        {"drop", GemCut::Pear},        {"pear", GemCut::Pear},
        {"square", GemCut::Princess},  {"princess", GemCut::Princess},
        {"emerald", GemCut::Emerald},  {"baguette", GemCut::Emerald},
        {"oval", GemCut::Oval},        {"marquise", GemCut::Marquise},
        {"navette", GemCut::Marquise}, {"flower", GemCut::Flower},
    };
    for (const Word& w : kWords)
        if (lower.find(w.word) != std::string::npos) return w.cut;
    return GemCut::RoundBrilliant;
}

// Measures the longest side, as BuildGem does: a marquise built at 1.3 is about 0.62 across.
float GemWidthCm(GemCut cut) {
    switch (cut) {
        case GemCut::RoundBrilliant: return 0.8f;
        case GemCut::Princess: return 0.75f;
        case GemCut::Oval: return 1.0f;
        case GemCut::Pear: return 1.1f;
        case GemCut::Heart: return 1.0f;
        case GemCut::Marquise: return 1.3f;
        case GemCut::Emerald: return 1.1f;
        case GemCut::Star: return 1.2f;
        case GemCut::Flower: return 1.2f;
    }
    return 1.0f;
}

}  // namespace content::decor
