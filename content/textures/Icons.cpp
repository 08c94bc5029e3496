#include "content/textures/Icons.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "content/textures/Noise.h"
#include "engine/core/Math.h"

namespace content::textures {

namespace {

using engine::kPi;
using glm::vec2;
using glm::vec3;

// Eases from 0 at `a` to 1 at `b` with no slope at either end, so blends leave no hard line. `a`
// and `b` must differ, because their difference is the divisor; callers that need a falling edge
// take 1 minus the result.
float Smooth(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
// The match is case-sensitive and also finds the word inside a longer one.
bool Has(const std::string& name, const char* word) { return name.find(word) != std::string::npos; }

// --- signed distances, negative inside (shapes span about [-1, 1]) ------------------

float Circle(vec2 p, float r) { return glm::length(p) - r; }

// `half` is the full half-size including the rounded corners: the box is shrunk by `round` and the
// distance then grown by it. The length term measures outside points, the min term inside ones,
// and one of the two is zero.
float Box(vec2 p, vec2 half, float round) {
    const vec2 q = glm::abs(p) - half + round;
    return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - round;
}

float Heart(vec2 p) {
    // The classic two-arc heart, scaled into the icon with its point at the bottom.
    constexpr float k = 0.62f;
    // Folding x onto its absolute value means that one half serves for both. The heart's point, at
    // y = -0.9 in the icon, lands on the origin here; dividing the results by k brings distances
    // back to icon units.
    vec2 q(std::abs(p.x) * k, (p.y + 0.9f) * k);
    auto dot2 = [](vec2 v) { return glm::dot(v, v); };
    // Above this diagonal the nearest outline is the round lobe, a circle about (0.25, 0.75) with
    // radius sqrt(2)/4.
    if (q.y + q.x > 1.0f) return (std::sqrt(dot2(q - vec2(0.25f, 0.75f))) - 0.35355339f) / k;
    // Below it the nearest outline is either the notch at (0, 1) or the straight side along x = y;
    // the sign comes from which side of that line the point lies on.
    const float d =
        std::sqrt(std::min(dot2(q - vec2(0.0f, 1.0f)), dot2(q - 0.5f * std::max(q.x + q.y, 0.0f))));
    return (q.x > q.y ? d : -d) / k;
}

float Star(vec2 p, float r, float inner) {
    // Polygon of ten corners, alternating radius.
    float best = 1e9f;
    // Flips at each edge crossed by a ray going right from `p`; an odd number of crossings means
    // inside.
    bool inside = false;
    vec2 prev(0);
    // Eleven steps for ten corners: the last returns to the first corner and closes the outline.
    // Even steps are the outer points, starting at the top.
    for (int i = 0; i <= 10; ++i) {
        const float a = kPi * 0.5f + static_cast<float>(i) * kPi / 5.0f;
        const float rr = (i % 2) ? r * inner : r;
        const vec2 v(rr * std::cos(a), rr * std::sin(a));
        if (i > 0) {
            const vec2 e = v - prev, w = p - prev;
            const float h = std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
            best = std::min(best, glm::length(w - e * h));
            // Counting one end of the edge as above and the other as not also rules out a level
            // edge, so the division below cannot be by zero.
            if (((prev.y > p.y) != (v.y > p.y)) &&
                (p.x < (v.x - prev.x) * (p.y - prev.y) / (v.y - prev.y) + prev.x))
                inside = !inside;
        }
        prev = v;
    }
    return inside ? -best : best;
}

float Drop(vec2 p) {
    // A round bottom narrowing to a small round tip at the top.
    constexpr float r1 = 0.55f, r2 = 0.06f, h = 1.3f;
    // Puts the origin at the centre of the big circle. The drop then reaches from -0.38 - 0.55 =
    // -0.93 up to -0.38 + 1.3 + 0.06 = 0.98.
    const vec2 q(std::abs(p.x), p.y + 0.38f);
    const float b = (r1 - r2) / h, a = std::sqrt(1.0f - b * b);
    // Position along the slanted side that touches both circles: below 0 the big circle is
    // nearest, beyond a * h the tip, and between them the straight side.
    const float k = glm::dot(q, vec2(-b, a));
    if (k < 0.0f) return glm::length(q) - r1;
    if (k > a * h) return glm::length(q - vec2(0.0f, h)) - r2;
    return glm::dot(q, vec2(a, b)) - r1;
}

// The smallest distance joins the circles into one outline. Deep inside, where circles overlap, it
// understates the true depth, which matters just for shading. Petals reach 0.5 + 0.38 = 0.88.
float Flower(vec2 p) {
    float d = Circle(p, 0.42f);
    for (int i = 0; i < 5; ++i) {
        const float a = kPi * 0.5f + static_cast<float>(i) * 2.0f * kPi / 5.0f;
        d = std::min(d, Circle(p - 0.5f * vec2(std::cos(a), std::sin(a)), 0.38f));
    }
    return d;
}

// The first matching word wins, so a name with both "Heart" and "Star" gives a heart.
std::function<float(vec2)> GemShape(const std::string& name) {
    if (Has(name, "Heart")) return [](vec2 p) { return Heart(p); };
    if (Has(name, "Star")) return [](vec2 p) { return Star(p, 0.95f, 0.48f); };
    if (Has(name, "Drop")) return [](vec2 p) { return Drop(p); };
    if (Has(name, "Square")) return [](vec2 p) { return Box(p, vec2(0.72f), 0.08f); };
    if (Has(name, "Flower")) return [](vec2 p) { return Flower(p); };
    return [](vec2 p) { return Circle(p, 0.86f); };
}

// Unit direction in which the distance grows, that is, outwards, from central differences.
// Normalizing makes dividing by the step needless. At a flat spot such as the middle of a circle
// the differences cancel, and the fixed upward direction avoids dividing by zero.
vec2 Gradient(const std::function<float(vec2)>& f, vec2 p) {
    constexpr float e = 0.004f;
    const vec2 g(f(p + vec2(e, 0)) - f(p - vec2(e, 0)), f(p + vec2(0, e)) - f(p - vec2(0, e)));
    const float len = glm::length(g);
    return len > 1e-6f ? g / len : vec2(0, 1);
}

// Pixel centre in shape space: y up, [-1, 1] over the icon.
vec2 ShapePoint(int x, int y, int size) {
    // The 1.04 leaves a thin margin, so that a shape reaching 1 still has room for its soft edge.
    const float s = static_cast<float>(size);
    return {(2.0f * (static_cast<float>(x) + 0.5f) / s - 1.0f) * 1.04f,
            (2.0f * (static_cast<float>(y) + 0.5f) / s - 1.0f) * 1.04f};
}

void Put(Image& image, int x, int y, vec3 rgb, float alpha) {
    std::uint8_t* p = image.at(x, y);
    p[0] = ToByte(rgb.r);
    p[1] = ToByte(rgb.g);
    p[2] = ToByte(rgb.b);
    p[3] = ToByte(alpha);
}

// Over-composites one layer onto the pixel.
void Over(vec3& rgb, float& alpha, vec3 layer, float layerAlpha) {
    // Colours are kept unmultiplied by alpha, hence the division. A layer of 0.5 over a pixel of
    // 0.5 gives 0.75, with the layer weighing 0.5 / 0.75, two thirds, in the colour. When both are
    // clear the old colour stays.
    const float out = layerAlpha + alpha * (1.0f - layerAlpha);
    if (out > 0) rgb = (layer * layerAlpha + rgb * alpha * (1.0f - layerAlpha)) / out;
    alpha = out;
}

// --- ribbons --------------------------------------------------------------------------

struct Ribbon {
    vec3 colour;
    float sheen = 0.3f;  // strength of the satin highlight
    bool lace = false;
};

// Ribbon cloth lit from the upper left: `d` is the piece's distance (negative inside),
// `g` its outward direction, `fold` a 0..1 crease shade.
vec3 Cloth(const Ribbon& r, float d, vec2 g, float thickness, float fold, vec2 p) {
    // Height of a padded cross-section: 0 at the edge, rising steeply and levelling off at 1 once
    // the depth reaches `thickness`. The normal therefore leans outwards at the edge and faces the
    // viewer in the middle.
    const float h = std::sqrt(std::clamp(-d / thickness, 0.0f, 1.0f));
    const vec3 n = glm::normalize(vec3(g * (1.0f - h) * 1.2f, 0.25f + h));
    const vec3 l = glm::normalize(vec3(-0.5f, 0.6f, 0.75f));
    const float diffuse = std::max(0.0f, glm::dot(n, l));
    const vec3 half = glm::normalize(l + vec3(0, 0, 1));
    const float highlight = r.sheen * std::pow(std::max(0.0f, glm::dot(n, half)), 24.0f);
    vec3 c = r.colour * (0.35f + 0.7f * diffuse) * (1.0f - 0.35f * fold) + vec3(highlight);
    if (r.lace) {
        // Little see-through flowers on the cloth are drawn by the caller's alpha; here
        // the raised threads round them.
        const float ring = std::abs(std::fmod(std::abs(p.x * 9.0f + p.y * 5.0f), 1.0f) - 0.5f);
        c *= 0.92f + 0.08f * ring;
    }
    // Darkens the outermost 0.035 down to 0.55 of the colour, which separates overlapping pieces
    // of the same cloth. The highlight can push the result above 1; MakeRibbonIcon clamps it.
    const float rim = Smooth(0.0f, 0.035f, -d);
    return c * (0.55f + 0.45f * rim);
}

// Distance, cloth height and crease shade of one part. The functions outlive the call that builds
// them, so their lambdas must capture by value.
struct Piece {
    std::function<float(vec2)> shape;
    float thickness;
    std::function<float(vec2)> fold;  // crease shade, may be empty
};

// A tilted ellipse whose sign of `centre.x` tells which end faces the knot. The result is scaled
// by the smaller radius and is an approximate distance, exact in sign but not in size.
float LoopShape(vec2 p, vec2 centre, vec2 radii, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    vec2 q = p - centre;
    q = vec2(c * q.x + s * q.y, -s * q.x + c * q.y);
    // Pinched towards the knot: an ellipse narrowing at its inner end.
    const float t =
        std::clamp(0.5f - 0.5f * q.x / radii.x * (centre.x < 0 ? -1.0f : 1.0f), 0.0f, 1.0f);
    // t is 1 at the inner end and 0 at the outer one, so the half-height falls to 45% at the knot:
    // 0.32 becomes 0.144.
    const vec2 r(radii.x, radii.y * (1.0f - 0.55f * t * t));
    return (glm::length(q / r) - 1.0f) * std::min(r.x, r.y);
}

// A strip from `from` to `to`, which must differ since its squared length is a divisor. It widens
// from 0.8 to 1.2 times `width` on the way.
float TailShape(vec2 p, vec2 from, vec2 to, float width) {
    const vec2 e = to - from, w = p - from;
    const float h = std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    float d = glm::length(w - e * h) - width * (0.8f + 0.4f * h);
    // Swallow-tail notch at the end.
    const vec2 dir = glm::normalize(e);
    const vec2 side(-dir.y, dir.x);
    const vec2 q = p - to;
    // Positive inside a V cut into the end. On the centre line the cut starts 0.16 before `to`,
    // and it moves towards the end by 1.1 for each unit sideways. Taking the larger distance
    // removes that part from the strip.
    const float notch = glm::dot(q, dir) + 0.16f - 1.1f * std::abs(glm::dot(q, side));
    d = std::max(d, notch);
    // Cuts off the round cap that the segment distance would leave beyond `to`.
    d = std::max(d, glm::dot(q, dir) - 0.02f);
    return d;
}

// Creases fanning out from `centre`, `count` of them in a full turn, as a shade from 0 to 1.
float Pleats(vec2 p, vec2 centre, float count) {
    const vec2 q = p - centre;
    return 0.5f + 0.5f * std::cos(std::atan2(q.y, q.x) * count);
}

// The order of the list is the painting order: tails first, then loops or wings, and last the
// centre that hides where they meet. Moving an entry changes what covers what.
std::vector<Piece> RibbonPieces(const std::string& name) {
    std::vector<Piece> pieces;
    const bool rosette = Has(name, "Rosette"), knot = Has(name, "Knot"),
               butterfly = Has(name, "Butterfly");
    if (rosette) {
        pieces.push_back({[](vec2 p) {
                              return TailShape(p, {-0.05f, -0.1f}, {-0.42f, -0.92f}, 0.13f);
                          },
                          0.12f,
                          {}});
        pieces.push_back({[](vec2 p) {
                              return TailShape(p, {0.05f, -0.1f}, {0.42f, -0.92f}, 0.13f);
                          },
                          0.12f,
                          {}});
        // The wavy rim and the pleats share the count of 14 and the same centre, so the crease
        // shade peaks at the tip of each lobe. Change them together.
        pieces.push_back({[](vec2 p) {
                              const vec2 q = p - vec2(0, 0.12f);
                              const float a = std::atan2(q.y, q.x);
                              return glm::length(q) - (0.7f + 0.06f * std::cos(a * 14.0f));
                          },
                          0.5f,
                          [](vec2 p) {
                              return Pleats(p, {0, 0.12f}, 14.0f);
                          }});
        pieces.push_back({[](vec2 p) { return Circle(p - vec2(0, 0.12f), 0.3f); }, 0.3f,
                          [](vec2 p) {
                              return 0.4f * Pleats(p, {0, 0.12f}, 9.0f);
                          }});
        return pieces;
    }
    if (butterfly) {
        for (float side : {-1.0f, 1.0f}) {
            // `side` flips both the centre and the tilt, which mirrors the wing. The upper wing is
            // added after the lower one and overlaps it.
            pieces.push_back(
                {[side](vec2 p) {
                     return LoopShape(p, {side * 0.34f, -0.34f}, {0.36f, 0.25f}, side * 0.6f);
                 },
                 0.25f,
                 [side](vec2 p) {
                     return 0.5f * Pleats(p, {side * 0.05f, 0.0f}, 10.0f);
                 }});
            pieces.push_back(
                {[side](vec2 p) {
                     return LoopShape(p, {side * 0.42f, 0.22f}, {0.46f, 0.34f}, -side * 0.35f);
                 },
                 0.3f,
                 [side](vec2 p) {
                     return 0.5f * Pleats(p, {side * 0.05f, 0.0f}, 12.0f);
                 }});
        }
        pieces.push_back(
            {[](vec2 p) { return Box(p - vec2(0, -0.02f), vec2(0.1f, 0.22f), 0.08f); }, 0.15f, {}});
        return pieces;
    }
    // A knot has smaller loops and slightly longer tails than a plain bow.
    const float loop = knot ? 0.32f : 0.5f;
    const float tail = knot ? 0.95f : 0.85f;
    pieces.push_back({[tail](vec2 p) {
                          return TailShape(p, {-0.04f, -0.05f}, {-0.48f, -tail}, 0.12f);
                      },
                      0.12f,
                      {}});
    pieces.push_back({[tail](vec2 p) {
                          return TailShape(p, {0.04f, -0.05f}, {0.5f, -tail + 0.05f}, 0.12f);
                      },
                      0.12f,
                      {}});
    for (float side : {-1.0f, 1.0f}) {
        pieces.push_back({[side, loop](vec2 p) {
                              // The centre sits at 0.95 of the loop's radius, so the inner ends
                              // reach just past the middle (0.475 against 0.5 for a bow) and the
                              // centre piece covers the join.
                              return LoopShape(p, {side * (loop * 0.95f), 0.14f},
                                               {loop, loop * 0.64f}, -side * 0.18f);
                          },
                          0.3f,
                          [side](vec2 p) {
                              return 0.45f * Pleats(p, {side * 0.08f, 0.1f}, 9.0f);
                          }});
    }
    pieces.push_back({[knot](vec2 p) {
                          return knot ? Circle(p - vec2(0, 0.1f), 0.2f)
                                      : Box(p - vec2(0, 0.1f), vec2(0.12f, 0.17f), 0.09f);
                      },
                      0.18f,
                      {}});
    return pieces;
}

// Cloth is chosen apart from the shape, and "Lace" and "Satin" are tested first: a name with
// "Lace" and "Butterfly" keeps the butterfly's pieces but gets the lace cloth.
Ribbon RibbonStyle(const std::string& name) {
    if (Has(name, "Lace")) return {{0.97f, 0.94f, 0.9f}, 0.15f, true};
    if (Has(name, "Satin")) return {{0.86f, 0.1f, 0.2f}, 0.9f, false};
    if (Has(name, "Rosette")) return {{0.95f, 0.72f, 0.2f}, 0.35f, false};
    if (Has(name, "Knot")) return {{0.1f, 0.6f, 0.62f}, 0.3f, false};
    if (Has(name, "Butterfly")) return {{0.55f, 0.3f, 0.8f}, 0.4f, false};
    return {{0.96f, 0.42f, 0.62f}, 0.35f, false};
}

}  // namespace

Image MakeRhinestoneIcon(const std::string& name, int size) {
    const auto shape = GemShape(name);
    // Depth of the deepest point, to place the facet rings.
    float deepest = 0;
    // A fixed 32 by 32 grid is enough for an estimate and keeps the facet rings in the same place
    // at any icon size.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) deepest = std::min(deepest, shape(ShapePoint(x, y, 32)));
    // Roughly one pixel in shape units, so the edge fades over about two pixels.
    const float aa = 2.0f / static_cast<float>(size);
    const vec3 light = glm::normalize(vec3(-0.5f, 0.6f, 0.8f));
    const vec2 glint(-0.3f, 0.34f);
    Image image(size, size, 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const vec2 p = ShapePoint(x, y, size);
            const float d = shape(p);
            float alpha = 1.0f - Smooth(-aa, aa, d);
            vec3 rgb(0);
            if (alpha > 0) {
                // Both values are negative inside, so the quotient is positive. A round stone has
                // a sampled depth of about 0.81, which puts the flat table within a radius of
                // about 0.39 and the middle ring out to about 0.63.
                const float t = std::clamp(d / deepest, 0.0f, 1.0f);  // 0 at the girdle
                const vec2 g = Gradient(shape, p);
                const float phi = std::atan2(g.y, g.x);
                int ring, sectors;
                float tilt;
                if (t > 0.58f) {
                    ring = 0;
                    sectors = 1;
                    tilt = 0.0f;
                } else if (t > 0.28f) {
                    ring = 1;
                    sectors = 8;
                    tilt = 0.42f;
                } else {
                    ring = 2;
                    sectors = 16;
                    tilt = 0.78f;
                }
                const float step = 2.0f * kPi / static_cast<float>(sectors);
                // Turns the middle ring by half a facet, so its eight facets are staggered against
                // the sixteen outer ones.
                const float offset = ring == 1 ? 0.5f * step : 0.0f;
                // The angle runs from -pi to pi, so the rounded index can be negative, and with 16
                // sectors -8 and 8 name the same facet. The index has to be brought into one range
                // before it picks the facet's brightness.
                const int sector =
                    Wrap(static_cast<int>(std::lround((phi - offset) / step)), sectors);
                const float a = static_cast<float>(sector) * step + offset;
                // One normal for the whole facet, not for the pixel, is what makes the faces look
                // flat with sharp borders.
                const vec3 n(std::sin(tilt) * std::cos(a), std::sin(tilt) * std::sin(a),
                             std::cos(tilt));
                const float diffuse = std::max(0.0f, glm::dot(n, light));
                const vec3 r = glm::reflect(-light, n);
                // The viewer looks straight down z, so the z part of the reflected light is how
                // directly it meets the eye.
                const float highlight = std::pow(std::max(0.0f, r.z), 28.0f);
                // Light bounced inside the stone makes facets of one ring differ.
                const float inner = 0.7f + 0.3f * Random01(sector, ring, 77u);
                float v = 0.3f + 0.62f * diffuse * inner + 0.8f * highlight;
                v *= 0.6f + 0.4f * Smooth(0.0f, 0.05f, -d);  // dark girdle line
                rgb = vec3(std::clamp(v, 0.0f, 1.0f));
            }
            // Four-pointed sparkle over the table.
            const vec2 q = glm::abs(p - glint);
            // Two crossed streaks, each thin in one direction and long in the other. Their sum is
            // 2 at the centre, so the factor and clamp below give a solid white core, and the fade
            // ends the rays 0.35 away.
            const float star = std::exp(-q.x * 60.0f) * std::exp(-q.y * 7.0f) +
                               std::exp(-q.y * 60.0f) * std::exp(-q.x * 7.0f);
            const float sparkle = std::clamp(
                star * (1.0f - Smooth(0.0f, 0.35f, glm::length(p - glint))) * 1.4f, 0.0f, 1.0f);
            Over(rgb, alpha, vec3(1), sparkle);
            Put(image, x, y, rgb, alpha);
        }
    }
    return image;
}

Image MakeRibbonIcon(const std::string& name, int size) {
    const auto pieces = RibbonPieces(name);
    const Ribbon style = RibbonStyle(name);
    const float aa = 2.0f / static_cast<float>(size);
    Image image(size, size, 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const vec2 p = ShapePoint(x, y, size);
            vec3 rgb(0);
            float alpha = 0;
            for (const Piece& piece : pieces) {
                const float d = piece.shape(p);
                float a = 1.0f - Smooth(-aa, aa, d);
                // Skips pieces that do not touch this pixel before the costlier gradient and
                // lighting, which call the shape four more times.
                if (a <= 0) continue;
                if (style.lace) {
                    // Openwork: a lattice of small holes away from the edges.
                    const vec2 c = p * 9.0f;
                    const vec2 f = c - glm::floor(c) - 0.5f;
                    const float hole = 1.0f - Smooth(0.14f, 0.22f, glm::length(f));
                    // The holes fade in between 0.04 and 0.08 below the edge, which leaves a solid
                    // hem. Lowering the alpha lets whatever was painted earlier show through.
                    a *= 1.0f - hole * Smooth(0.04f, 0.08f, -d);
                }
                const float fold = piece.fold ? piece.fold(p) : 0.0f;
                const vec3 c = Cloth(style, d, Gradient(piece.shape, p), piece.thickness, fold, p);
                Over(rgb, alpha, glm::clamp(c, vec3(0), vec3(1)), a);
            }
            Put(image, x, y, rgb, alpha);
        }
    }
    return image;
}

// `names` needs an entry for every icon, as it is indexed without a check. Icons must have four
// channels and fit the square cell, whose side is the width of the first icon. With no icons the
// result is one blank cell and no sprites.
SpriteSheet PackSheet(const std::vector<std::string>& names, const std::vector<Image>& icons) {
    SpriteSheet sheet;
    const int count = static_cast<int>(icons.size());
    const int columns = std::max(1, std::min(count, 4));
    // Rounds up: six icons give four columns and (6 + 3) / 4 = 2 rows.
    const int rows = std::max(1, (count + columns - 1) / columns);
    const int cell = icons.empty() ? kIconSize : icons.front().width;
    sheet.image = Image(columns * cell, rows * cell, 4);
    for (int i = 0; i < count; ++i) {
        const int cx = (i % columns) * cell;
        // Image rows count from the bottom, so the first row of icons gets the largest y. Of six
        // icons, number 5 lands in the second column at y = 0.
        const int cy = (rows - 1 - i / columns) * cell;  // first row at the top
        const Image& icon = icons[static_cast<std::size_t>(i)];
        for (int y = 0; y < icon.height; ++y)
            std::copy_n(icon.at(0, y), icon.width * 4, sheet.image.at(cx, cy + y));
        sheet.sprites.push_back(
            {names[static_cast<std::size_t>(i)], cx, cy, icon.width, icon.height});
    }
    return sheet;
}

std::string AtlasJson(const std::string& imagePath, const SpriteSheet& sheet) {
    // The ordered type writes keys in the order given here, not alphabetically. Starting from an
    // explicit array makes an empty sheet write [] instead of null.
    nlohmann::ordered_json sprites = nlohmann::ordered_json::array();
    for (const auto& s : sheet.sprites)
        sprites.push_back({{"name", s.name}, {"x", s.x}, {"y", s.y}, {"w", s.w}, {"h", s.h}});
    // The origin entry tells readers that y counts upwards, matching the rectangles from
    // PackSheet; the two must change together.
    const nlohmann::ordered_json atlas{
        {"image", imagePath},      {"width", sheet.image.width}, {"height", sheet.image.height},
        {"origin", "bottom-left"}, {"sprites", sprites},
    };
    return atlas.dump(2) + "\n";
}

}  // namespace content::textures
