#include "content/textures/Patterns.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Math.h"

namespace content::textures {

namespace {

using engine::kPi;

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
// b - a is the divisor, so a and b must differ; the calls here pass a < b. Smooth(0.0f, 0.12f,
// 0.06f) is 0.5. Patterns often use 1 - Smooth(...) to turn a small distance into a strong mask
// with a soft edge.
float Smooth(float a, float b, float x) {
    const float t = Clamp01((x - a) / (b - a));
    return t * t * (3.0f - 2.0f * t);
}
float Mix(float a, float b, float t) { return a + (b - a) * t; }
float Fract(float x) { return x - std::floor(x); }

// The noise call that takes the result needs the same Period, because uv going from 0 to 1 must
// span whole periods.
glm::vec2 At(glm::vec2 uv, Period p) {
    return {uv.x * static_cast<float>(p.x), uv.y * static_cast<float>(p.y)};
}

// Neighbouring context seeds lie 131 apart, so the small salts used here do not run into the next
// seed: seed 2 with salt 3 gives 265, and seed 3 starts at 393.
std::uint32_t Seed(const PatternContext& ctx, std::uint32_t salt) { return ctx.seed * 131u + salt; }

// Round thread across its width: 1 in the middle, 0 at the sides (f in 0..1).
float Tube(float f) {
    // Maps 0..1 to -1..1 and takes the half circle over it: f = 0.25 gives x = -0.5 and about
    // 0.87.
    const float x = 2.0f * f - 1.0f;
    return std::sqrt(std::max(0.0f, 1.0f - x * x));
}

// A domain-warped noise value, about in [-1, 1].
float Warped(glm::vec2 uv, Period p, std::uint32_t seed, float amount, int octaves) {
    const glm::vec2 q = At(uv, p);
    const glm::vec2 w(Fbm(q, p, seed + 1, 3), Fbm(q, p, seed + 2, 3));
    // The offset w itself repeats with p, so moving uv by one tile moves the sample point by
    // exactly one period and the bent pattern still tiles.
    return Fbm(q + amount * w, p, seed + 3, octaves);
}

// One Cellular lookup gives the grain: f2 - f1 falls to 0 midway between two feature points and
// draws the creases, while f1 alone raises a dome over each point. creaseDepth scales creases and
// wrinkles in height and shade only; gloss and mix keep their full share.
Texel LeatherGrain(glm::vec2 uv, const PatternContext& ctx, float cellMm, float creaseDepth) {
    const Period pc = ctx.Cells(cellMm);
    const Cell c = Cellular(At(uv, pc), pc, Seed(ctx, 1), 0.85f);
    const float crease = 1.0f - Smooth(0.0f, 0.12f, c.f2 - c.f1);
    const float dome = 1.0f - Smooth(0.0f, 0.75f, c.f1);
    const Period pw = ctx.Cells(7.0f);
    // Keeps only thin lines where the noise crosses zero: the mask starts once |noise| is below
    // 0.1 and is full at 0.01.
    const float wrinkle =
        Smooth(0.9f, 0.99f, 1.0f - std::abs(Fbm(At(uv, pw), pw, Seed(ctx, 2), 3)));
    const Period pm = ctx.Cells(16.0f);
    const float mottle = Fbm(At(uv, pm), pm, Seed(ctx, 3), 4);
    Texel t;
    t.height = 0.35f * dome - creaseDepth * (0.55f * crease + 0.6f * wrinkle);
    t.shade =
        0.92f + 0.05f * mottle + 0.04f * dome - creaseDepth * (0.14f * crease + 0.1f * wrinkle);
    t.gloss = 0.4f + 0.3f * dome - 0.3f * crease;
    t.mix = Clamp01(0.45f * crease + 0.6f * wrinkle + 0.25f * Smooth(0.2f, 0.7f, mottle));
    return t;
}

Texel Patent(glm::vec2 uv, const PatternContext& ctx) {
    const Period p = ctx.Cells(22.0f);
    const float ripple = Fbm(At(uv, p), p, Seed(ctx, 1), 3);
    Texel t;
    t.height = ripple;
    t.shade = 0.98f + 0.02f * ripple;
    t.gloss = 1.0f;
    t.mix = Smooth(-0.1f, 0.25f, Warped(uv, ctx.Cells(28.0f), Seed(ctx, 2), 1.6f, 4));
    return t;
}

// Two fine noise layers form the fibres and a broad one the patches. depth limits how dark the
// pile gets: at 0.22 the shade does not drop below 0.78, since the terms it multiplies are 0 or
// more.
Texel Nap(glm::vec2 uv, const PatternContext& ctx, float patchMm, float depth) {
    const Period pf = ctx.Cells(0.3f), px = ctx.Cells(0.13f), pp = ctx.Cells(patchMm);
    const float fine = ValueNoise(At(uv, pf), pf, Seed(ctx, 1));
    const float finer = ValueNoise(At(uv, px), px, Seed(ctx, 2));
    const float patch = Fbm(At(uv, pp), pp, Seed(ctx, 3), 4);
    Texel t;
    t.height = 0.6f * fine + 0.4f * finer;
    t.shade =
        1.0f - depth + depth * (0.45f * fine + 0.25f * finer + 0.6f * Smooth(-0.6f, 0.6f, patch));
    t.gloss = 0.06f + 0.12f * Smooth(0.2f, 0.7f, patch);
    t.mix = Smooth(0.05f, 0.45f, patch);
    return t;
}

// Five-end satin: the warp floats over four picks, so the face is long vertical floats
// with one interlacing in five, stepped by two.
Texel Satin(glm::vec2 uv, const PatternContext& ctx) {
    // The weave repeats every 5 threads, so both counts must be multiples of 5 or the interlacing
    // would break at the seam.
    const Period p = ctx.Cells(0.18f, 5);
    const glm::vec2 q = At(uv, p);
    const int i = Wrap(static_cast<int>(std::floor(q.x)), p.x);
    const int j = Wrap(static_cast<int>(std::floor(q.y)), p.y);
    const float fx = Fract(q.x), fy = Fract(q.y);
    // Row 0 lifts the weft at column 0, row 1 at column 2, row 2 at column 4, row 3 at column 1
    // and row 4 at column 3, then it repeats.
    const bool weftUp = Wrap(i - 2 * j, 5) == 0;
    const Period pb = ctx.Cells(9.0f);
    const float band = Smooth(-0.35f, 0.55f, Warped(uv, pb, Seed(ctx, 1), 0.8f, 3));
    Texel t;
    if (weftUp) {
        t.height = 0.55f * Tube(fy);
        t.shade = 0.8f + 0.08f * Tube(fy);
        t.gloss = 0.35f;
        t.mix = 0.25f + 0.3f * band;
    } else {
        // The float dips where it passes under the pick above or below.
        const bool below = Wrap(i - 2 * (j - 1), 5) == 0, above = Wrap(i - 2 * (j + 1), 5) == 0;
        // Beside an interlacing the float sinks to 0.55 at the shared edge and is back at full
        // height by mid-cell.
        float dip = 1.0f;
        if (below) dip = std::min(dip, Mix(0.55f, 1.0f, Smooth(0.0f, 0.5f, fy)));
        if (above) dip = std::min(dip, Mix(0.55f, 1.0f, Smooth(0.0f, 0.5f, 1.0f - fy)));
        t.height = Tube(fx) * dip;
        t.shade = 0.84f + 0.12f * Tube(fx);
        t.gloss = 0.65f + 0.35f * Tube(fx);
        t.mix = 0.55f * band;
    }
    t.shade *= 0.86f + 0.14f * band;
    t.gloss *= 0.55f + 0.45f * band;
    return t;
}

// Overlapping scales in staggered rows, like roof tiles: each row lies over the one
// below, so a scale shows its rounded free edge and tucks under the next row.
Texel Snake(glm::vec2 uv, const PatternContext& ctx) {
    const Period p = ctx.Cells(2.8f);
    const glm::vec2 q = At(uv, p);
    // Two rows per cell make the count even, so the half-cell shift of odd rows still alternates
    // across the seam.
    const int rows = 2 * p.y;  // rows half a cell apart
    constexpr float radius = 0.74f;
    // A scale reaches up or down by radius / 1.15, about 0.64 cells or 1.3 rows, so no row above
    // this one can cover the sample.
    const int top = static_cast<int>(std::floor(q.y * 2.0f)) + 2;
    int row = 0, col = 0;
    glm::vec2 centre(0), d(0);
    // Goes from the upper rows down and stops at the first hit, because an upper scale hides those
    // beneath it. Within a row the leftmost match wins.
    for (int j = top; j >= top - 4; --j) {
        const float shift = (Wrap(j, 2) == 1) ? 0.5f : 0.0f;
        const int base = static_cast<int>(std::floor(q.x - shift));
        bool found = false;
        for (int i = base - 1; i <= base + 1 && !found; ++i) {
            const glm::vec2 c(static_cast<float>(i) + 0.5f + shift, 0.5f * static_cast<float>(j));
            const glm::vec2 off = (q - c) * glm::vec2(1.0f, 1.15f);
            if (glm::length(off) < radius) {
                row = j, col = i, centre = c, d = off, found = true;
            }
        }
        if (found) break;
    }
    const float r = glm::length(d) / radius;  // 0 at the centre, 1 at the free edge
    const float down = std::clamp(-d.y / radius, -1.0f, 1.0f);  // towards the free edge
    const glm::vec2 centreUv(centre.x / static_cast<float>(p.x),
                             centre.y / static_cast<float>(p.y));
    const Period pb = ctx.Cells(13.0f);
    // The main term is read at the scale's centre, so a whole scale gets nearly one colour; the
    // term at uv adds a small variation within it.
    const float blotch =
        Fbm(At(centreUv, pb), pb, Seed(ctx, 1), 3) + 0.12f * Fbm(At(uv, pb), pb, Seed(ctx, 2), 2);
    const float own = Random01(Wrap(col, p.x), Wrap(row, rows), Seed(ctx, 3));
    const float rim = 1.0f - Smooth(0.82f, 1.0f, r);
    const float lit = Smooth(-0.3f, 0.8f, down);  // shaded where it tucks under
    // Centred on 0.05, the middle of the 0 to 0.1 ramp that mix uses below, so the border between
    // the two colours is darkened by up to 40 percent.
    const float ring = 1.0f - Smooth(0.0f, 0.12f, std::abs(blotch - 0.05f));
    Texel t;
    t.height = rim * (0.3f + 0.7f * lit) + 0.1f * own;
    t.mix = Smooth(0.0f, 0.1f, blotch);
    t.shade =
        (0.55f + 0.45f * lit) * (0.7f + 0.3f * rim) * (0.88f + 0.12f * own) * (1.0f - 0.4f * ring);
    t.gloss = 0.2f + 0.7f * rim * lit;
    return t;
}

// Irregular, roughly rectangular tiles with deep grooves, domed in the middle.
Texel Croc(glm::vec2 uv, const PatternContext& ctx) {
    Period p = ctx.Cells(7.5f);
    // Rows are closer together than columns: a 30 mm square has 4 cells across but 5 up, which
    // makes tiles wider than tall on average.
    p.y = std::max(1, static_cast<int>(std::lround(ctx.spanY / 6.0f)));
    const Cell c = Cellular(At(uv, p), p, Seed(ctx, 1), 0.45f);
    const float gap = c.f2 - c.f1;
    const float groove = 1.0f - Smooth(0.02f, 0.08f, gap);
    const float shoulder = Smooth(0.03f, 0.3f, gap);
    const float own = static_cast<float>(c.id & 0xFFFFu) / 65535.0f;
    const Period pf = ctx.Cells(0.6f);
    const float wrinkle = Fbm(At(uv, pf), pf, Seed(ctx, 2), 2);
    Texel t;
    t.height = 0.8f * shoulder + 0.2f * (1.0f - Smooth(0.0f, 0.8f, c.f1)) + 0.05f * wrinkle;
    t.shade = (0.3f + 0.7f * shoulder) * (0.85f + 0.15f * own) + 0.03f * wrinkle;
    t.gloss = 0.1f + 0.85f * shoulder * (1.0f - Smooth(0.2f, 0.8f, c.f1));
    t.mix = Clamp01(groove + 0.35f * own * (1.0f - shoulder) + 0.2f * (1.0f - shoulder));
    return t;
}

// Three-by-one twill: the warp (along v) covers three picks of four, stepping one each
// row, which draws the diagonal; warp yarns vary in thickness along their length.
Texel Denim(glm::vec2 uv, const PatternContext& ctx) {
    const Period p = ctx.Cells(0.42f, 4);
    const glm::vec2 q = At(uv, p);
    const int i = Wrap(static_cast<int>(std::floor(q.x)), p.x);
    const int j = Wrap(static_cast<int>(std::floor(q.y)), p.y);
    const float fx = Fract(q.x), fy = Fract(q.y);
    // Row 0 drops the warp at column 0 and row 1 at column 1. The step closes at the seam because
    // p is a multiple of 4.
    const bool warpUp = Wrap(i - j, 4) != 0;
    // p.y can be as small as 4, where 4 / 6 is 0, so the max keeps the period valid.
    const Period slubP{p.x, std::max(1, p.y / 6)};
    // x is fixed at the middle of the warp yarn, so slub changes along the yarn but not across it.
    const float slub = ValueNoise(
        {static_cast<float>(i) + 0.5f, uv.y * static_cast<float>(slubP.y)}, slubP, Seed(ctx, 1));
    const Period pw = ctx.Cells(14.0f);
    const float wear = Smooth(0.1f, 0.8f, Fbm(At(uv, pw), pw, Seed(ctx, 2), 3));
    // Fine twist lines across each yarn.
    const float twist = 0.5f + 0.5f * std::sin((fx * 1.0f + fy * 3.0f) * 2.0f * kPi);
    Texel t;
    if (warpUp) {
        t.height = Tube(fx) * (0.8f + 0.2f * slub);
        t.shade = (0.58f + 0.16f * Tube(fx) + 0.12f * slub + 0.04f * twist) * (1.0f + 0.18f * wear);
        t.mix = 0.0f;
    } else {
        t.height = 0.7f * Tube(fy);
        t.shade = 0.82f + 0.18f * Tube(fy);
        t.mix = 1.0f;
    }
    t.gloss = 0.12f + 0.1f * t.height;
    return t;
}

// Distance from q to the nearest point of a staggered (hexagonal) lattice of nx by ny
// points over one repeat, in units of the horizontal spacing.
float HexDistance(glm::vec2 uv, int nx, int ny, float aspect) {
    // aspect turns a row step into horizontal spacings, so the length is a true distance. ny must
    // be even, or two unshifted rows would meet at the seam.
    const float x = uv.x * static_cast<float>(nx), y = uv.y * static_cast<float>(ny);
    const int row = static_cast<int>(std::floor(y));
    float best = 1e9f;
    for (int r = row - 1; r <= row + 2; ++r) {
        const float shift = (Wrap(r, ny) % 2) ? 0.5f : 0.0f;
        const float col = std::floor(x - shift);
        for (float c = col - 1; c <= col + 2; c += 1.0f) {
            const glm::vec2 d(x - (c + shift), (y - static_cast<float>(r)) * aspect);
            best = std::min(best, glm::length(d));
        }
    }
    return best;
}

// Offset from a motif centre to uv on the torus, in millimetres.
glm::vec2 TorusOffset(glm::vec2 uv, glm::vec2 centre, const PatternContext& ctx) {
    // Rounding picks the nearest copy of the centre: 0.95 - 0.05 = 0.9 becomes -0.1, which at a
    // span of 20 mm is -2 mm.
    glm::vec2 d = uv - centre;
    d.x -= std::round(d.x);
    d.y -= std::round(d.y);
    return {d.x * ctx.spanX, d.y * ctx.spanY};
}

// Hexagonal tulle with two flowers per repeat: the net is see-through, the flowers are
// closely worked and outlined with a raised cord.
Texel Lace(glm::vec2 uv, const PatternContext& ctx) {
    // Rows lie 0.866 of a column step apart, as in a regular hexagonal lattice. A 10 mm square
    // repeat gives nx = 20, ny = 23 raised to 24, and an aspect of about 0.83.
    const int nx = std::max(2, static_cast<int>(std::lround(ctx.spanX / 0.5f)));
    int ny = std::max(2, static_cast<int>(std::lround(ctx.spanY / (0.5f * 0.866f))));
    ny += ny % 2;  // the stagger must close up
    const float aspect =
        (ctx.spanY / static_cast<float>(ny)) / (ctx.spanX / static_cast<float>(nx));
    const float hole = HexDistance(uv, nx, ny, aspect);
    // Lattice points are the centres of the holes. Alpha is 0 within 0.41 of one and 1 from 0.46
    // on; points in a row are 1 apart, so a thread is left around the midpoint at 0.5.
    const float netAlpha = Smooth(0.41f, 0.46f, hole);

    const float span = std::min(ctx.spanX, ctx.spanY);
    float motif = 0, cord = 0, eye = 0;
    const glm::vec2 centres[2] = {{0.27f, 0.3f}, {0.77f, 0.8f}};
    for (int k = 0; k < 2; ++k) {
        const glm::vec2 d = TorusOffset(uv, centres[k], ctx) / (0.25f * span);
        const float r = glm::length(d);
        const float theta = std::atan2(d.y, d.x) + static_cast<float>(k) * 0.6f;
        // At this factor the absolute cosine repeats every 72 degrees, giving five petals between
        // radius 0.62 and 1.0. A full turn holds a whole number of them, so the jump in atan2
        // leaves no mark.
        const float petals = 0.62f + 0.38f * std::abs(std::cos(2.5f * theta));
        const float edge = r - petals;
        motif = std::max(motif, 1.0f - Smooth(-0.02f, 0.02f, edge));
        cord = std::max(cord, 1.0f - Smooth(0.03f, 0.07f, std::abs(edge)));
        cord = std::max(cord, 1.0f - Smooth(0.03f, 0.07f, std::abs(r - 0.22f)));
        // The eye has faded out by 0.14, just inside the inner cord, which begins at 0.15.
        eye = std::max(eye, 1.0f - Smooth(0.1f, 0.14f, r));
        // Ring of picots around the flower.
        const float ringR = 1.22f;
        // Snaps the angle to the nearest of 12 dots, 30 degrees apart, so one distance test is
        // enough. The turn of 0.6 per k is taken out again below, because d itself is not turned.
        const float a = std::round(theta / (2.0f * kPi / 12.0f)) * (2.0f * kPi / 12.0f);
        const glm::vec2 dot(ringR * std::cos(a - static_cast<float>(k) * 0.6f),
                            ringR * std::sin(a - static_cast<float>(k) * 0.6f));
        const float picot = 1.0f - Smooth(0.07f, 0.1f, glm::length(d - dot));
        motif = std::max(motif, picot);
    }
    const Period pf = ctx.Cells(0.2f);
    const float stitch = ValueNoise(At(uv, pf), pf, Seed(ctx, 1));
    Texel t;
    const float solid = std::max(motif, cord);
    const float openEye = eye * (1.0f - cord);
    // The eye is cut out last, so it stays open although the flower around it is solid.
    t.alpha = std::max(netAlpha, solid) * (1.0f - openEye);
    t.height = 0.25f * Smooth(0.41f, 0.55f, hole) * (1.0f - motif) + 0.35f * motif + 0.6f * cord +
               0.05f * stitch * motif;
    t.shade = Mix(0.88f, 0.8f + 0.12f * stitch, motif);
    t.shade = Mix(t.shade, 1.0f, cord);
    t.gloss = 0.25f + 0.25f * cord;
    t.mix = solid;
    return t;
}

// Flat flakes, each tilted its own way so only some catch the light at a time.
Texel Glitter(glm::vec2 uv, const PatternContext& ctx) {
    const Period p = ctx.Cells(0.38f);
    const Cell c = Cellular(At(uv, p), p, Seed(ctx, 1), 0.9f);
    // One hash supplies four separate bytes: tilt size, brightness, colour choice and tilt
    // direction. Samples on the same flake share the id and so agree on them.
    const std::uint32_t h = c.id;
    const float r1 = static_cast<float>(h & 0xFFu) / 255.0f;
    const float r2 = static_cast<float>((h >> 8) & 0xFFu) / 255.0f;
    const float r3 = static_cast<float>((h >> 16) & 0xFFu) / 255.0f;
    const float angle = static_cast<float>(h >> 24) / 255.0f * 2.0f * kPi;
    const float gap = 1.0f - Smooth(0.02f, 0.08f, c.f2 - c.f1);
    Texel t;
    t.height = -0.5f * gap;
    // Fades to nothing in the gap between flakes. NormalImage adds it straight to the slope, which
    // is how a flake of constant height can still lean.
    t.tilt = (0.15f + 0.5f * r1) * glm::vec2(std::cos(angle), std::sin(angle)) * (1.0f - gap);
    t.shade = (0.62f + 0.38f * r2) * (1.0f - 0.5f * gap);
    t.gloss = (0.25f + 0.75f * r2 * r2) * (1.0f - gap);
    t.mix = r3 < 0.35f ? 1.0f : 0.0f;
    return t;
}

// Two-by-two twill of thick, hairy yarns spun from two colours.
Texel Tweed(glm::vec2 uv, const PatternContext& ctx) {
    const Period p = ctx.Cells(0.55f, 4);
    const glm::vec2 q = At(uv, p);
    const int i = Wrap(static_cast<int>(std::floor(q.x)), p.x);
    const int j = Wrap(static_cast<int>(std::floor(q.y)), p.y);
    const float fx = Fract(q.x), fy = Fract(q.y);
    // Two neighbouring threads of four are up, and i + j runs the diagonal the opposite way to
    // Denim's i - j.
    const bool warpUp = Wrap(i + j, 4) < 2;
    const Period hair{p.x * 5, p.y * 5};
    const float fibre = ValueNoise(At(uv, hair), hair, Seed(ctx, 1));
    // Flecks: the yarn's colour changes every few millimetres along it.
    // Picks change colour every few floats, so the second colour shows as short streaks.
    const int along = warpUp ? Wrap(static_cast<int>(std::floor(q.y)), p.y)
                             : Wrap(static_cast<int>(std::floor(q.x / 4.0f)), p.x / 4);
    // A salt for each direction keeps crossing yarns with equal indices from sharing a value.
    // Dividing p.x by 4 above is exact, as p.x is a multiple of 4.
    const float fleck = Random01(warpUp ? i : j, along, Seed(ctx, warpUp ? 2u : 3u));
    Texel t;
    const float tube = warpUp ? Tube(fx) : Tube(fy);
    t.height = tube * (0.7f + 0.3f * fibre);
    t.shade = (0.45f + 0.35f * tube + 0.2f * fibre) * (0.85f + 0.15f * fleck);
    t.gloss = 0.08f;
    // Mostly the first colour, short slubs and a share of the picks in the second.
    const float dots = Smooth(0.78f, 0.86f, ValueNoise(At(uv, hair), hair, Seed(ctx, 4)));
    // Warp flecks change only the shade; a weft fleck above 0.6 also lifts the mix to at least
    // 0.75.
    t.mix = std::max(dots, (!warpUp && fleck > 0.6f) ? 0.75f : 0.0f);
    return t;
}

Texel PolishedMetal(glm::vec2 uv, const PatternContext& ctx) {
    const Period p = ctx.Cells(30.0f);
    const float n = Fbm(At(uv, p), p, Seed(ctx, 1), 2);
    Texel t;
    t.height = n;
    t.shade = 0.97f + 0.03f * n;
    t.gloss = 1.0f;
    return t;
}

// Cells are about 100 times longer along u than along v: a 24 mm square has 2 by 200 coarse cells.
// Salts 11 and 12 stay clear of those AntiqueMetal uses beside this call. The weights add up to 1,
// so the result stays in 0..1.
float BrushLines(glm::vec2 uv, const PatternContext& ctx) {
    const Period coarse{std::max(1, ctx.Cells(12.0f).x), std::max(1, ctx.Cells(0.12f).y)};
    const Period fine{coarse.x * 3, coarse.y * 2};
    return 0.6f * ValueNoise(At(uv, coarse), coarse, Seed(ctx, 11)) +
           0.4f * ValueNoise(At(uv, fine), fine, Seed(ctx, 12));
}

Texel BrushedMetal(glm::vec2 uv, const PatternContext& ctx) {
    const float n = BrushLines(uv, ctx);
    Texel t;
    t.height = n;
    t.shade = 0.8f + 0.2f * n;
    t.gloss = 0.55f + 0.45f * n;
    return t;
}

Texel HammeredMetal(glm::vec2 uv, const PatternContext& ctx) {
    const Period p = ctx.Cells(3.2f);
    const Cell c = Cellular(At(uv, p), p, Seed(ctx, 1), 0.8f);
    // Squared below, the distance forms a bowl that is lowest at the feature point, and
    // neighbouring bowls meet in ridges. The cap flattens spots far from a point.
    const float f = std::min(c.f1, 0.85f);
    Texel t;
    t.height = f * f;
    t.shade = 0.93f + 0.07f * Smooth(0.0f, 0.3f, c.f2 - c.f1);
    t.gloss = 0.9f;
    return t;
}

Texel AntiqueMetal(glm::vec2 uv, const PatternContext& ctx) {
    const float lines = BrushLines(uv, ctx);
    const Period pt = ctx.Cells(7.0f);
    const float tarnish = Smooth(-0.05f, 0.5f, Fbm(At(uv, pt), pt, Seed(ctx, 1), 4));
    const Period pp = ctx.Cells(0.7f);
    const Cell pit = Cellular(At(uv, pp), pp, Seed(ctx, 2), 1.0f);
    // About one cell in eight has a pit, picked by the three low bits of its id. The pit is full
    // up to 0.08 cells from its point and gone at 0.2.
    const float hole = (1.0f - Smooth(0.08f, 0.2f, pit.f1)) * ((pit.id & 7u) == 0 ? 1.0f : 0.0f);
    Texel t;
    t.height = 0.3f * lines - hole - 0.2f * tarnish;
    t.shade = (0.82f + 0.18f * lines) * (1.0f - 0.5f * tarnish) * (1.0f - 0.5f * hole);
    t.gloss = (0.3f + 0.5f * lines) * (1.0f - 0.8f * tarnish);
    t.mix = tarnish;
    return t;
}

Texel Pebble(glm::vec2 uv, const PatternContext& ctx, float cellMm, float shine) {
    const Period p = ctx.Cells(cellMm);
    const Cell c = Cellular(At(uv, p), p, Seed(ctx, 1), 1.0f);
    const float dome = 1.0f - Smooth(0.0f, 0.8f, c.f1);
    const Period pf = ctx.Cells(0.15f);
    const float grit = ValueNoise(At(uv, pf), pf, Seed(ctx, 2));
    Texel t;
    t.height = dome + 0.25f * grit;
    t.shade = 0.86f + 0.08f * dome + 0.06f * grit;
    t.gloss = shine * (0.5f + 0.5f * dome);
    return t;
}

Texel LeatherSole(glm::vec2 uv, const PatternContext& ctx) {
    // Taking x and y from different sizes stretches the cells into fibres about 3 mm long in u and
    // 0.25 mm wide in v.
    const Period fibres{ctx.Cells(3.0f).x, ctx.Cells(0.25f).y};
    const float f = ValueNoise(At(uv, fibres), fibres, Seed(ctx, 1));
    const Period pm = ctx.Cells(12.0f);
    const float mottle = Fbm(At(uv, pm), pm, Seed(ctx, 2), 4);
    const Period ps = ctx.Cells(0.2f);
    const float speck = ValueNoise(At(uv, ps), ps, Seed(ctx, 3));
    Texel t;
    t.height = 0.6f * f + 0.3f * speck;
    t.shade = 0.84f + 0.08f * f + 0.06f * mottle + 0.04f * speck;
    t.gloss = 0.3f + 0.2f * mottle;
    return t;
}

Texel Crepe(glm::vec2 uv, const PatternContext& ctx) {
    const Period p = ctx.Cells(2.5f);
    const float w = Warped(uv, p, Seed(ctx, 1), 1.2f, 4);
    // Folds the noise at zero, so its zero crossings become crests; squaring for the height
    // narrows them.
    const float ridge = 1.0f - std::abs(w);
    Texel t;
    t.height = ridge * ridge;
    t.shade = 0.72f + 0.28f * ridge;
    t.gloss = 0.1f + 0.2f * ridge;
    return t;
}

Texel Cork(glm::vec2 uv, const PatternContext& ctx) {
    const Period p = ctx.Cells(1.4f);
    const Cell c = Cellular(At(uv, p), p, Seed(ctx, 1), 1.0f);
    // A whole granule shares this value, so it has one base tone and falls on one side of the 0.55
    // colour cut.
    const float own = static_cast<float>(c.id & 0xFFFFu) / 65535.0f;
    const float seam = 1.0f - Smooth(0.0f, 0.1f, c.f2 - c.f1);
    const Period pp = ctx.Cells(0.25f);
    const float pore = Smooth(0.72f, 0.85f, ValueNoise(At(uv, pp), pp, Seed(ctx, 2)));
    Texel t;
    t.height = 0.4f * (1.0f - seam) - 0.6f * pore;
    t.shade = (0.7f + 0.3f * own) * (1.0f - 0.35f * seam) * (1.0f - 0.4f * pore);
    t.gloss = 0.1f;
    t.mix = own > 0.55f ? 1.0f : 0.0f;
    return t;
}

// Growth rings running along u, bent by low noise; late wood takes the second colour.
Texel Wood(glm::vec2 uv, const PatternContext& ctx) {
    // A whole number of rings makes v = 1 land on the same ring phase as v = 0.
    const int rings = std::max(1, static_cast<int>(std::lround(ctx.spanY / 2.2f)));
    const Period pw{std::max(1, ctx.Cells(40.0f).x), std::max(1, ctx.Cells(12.0f).y)};
    const float bend = 1.6f * Fbm(At(uv, pw), pw, Seed(ctx, 1), 3);
    const float ring = Fract(uv.y * static_cast<float>(rings) + bend);
    // Late wood is full from 0.88 to 0.94 and back at 0 when ring reaches 1, so the jump in Fract
    // leaves no step.
    const float late = Smooth(0.7f, 0.88f, ring) * (1.0f - Smooth(0.94f, 1.0f, ring));
    const Period pp{ctx.Cells(1.2f).x, ctx.Cells(0.12f).y};
    const float pore = Smooth(0.78f, 0.9f, ValueNoise(At(uv, pp), pp, Seed(ctx, 2)));
    const Period pf{ctx.Cells(6.0f).x, ctx.Cells(0.1f).y};
    const float fibre = ValueNoise(At(uv, pf), pf, Seed(ctx, 3));
    Texel t;
    t.height = -0.5f * late - 0.5f * pore + 0.15f * fibre;
    t.shade = (0.9f + 0.1f * fibre - 0.12f * late) * (1.0f - 0.25f * pore);
    t.gloss = 0.45f * (1.0f - pore);
    t.mix = late;
    return t;
}

// Marbled lacquer: swirled layers of the two colours under a smooth glaze.
Texel Lacquer(glm::vec2 uv, const PatternContext& ctx) {
    const float m = Warped(uv, ctx.Cells(24.0f), Seed(ctx, 1), 2.2f, 5);
    // Marks a thin line where m passes 0.1. It changes mix and shade, while the height comes from
    // separate noise, so the veins leave no relief.
    const float vein = 1.0f - Smooth(0.0f, 0.05f, std::abs(m - 0.1f));
    const Period pe = ctx.Cells(1.5f);
    Texel t;
    t.height = Fbm(At(uv, pe), pe, Seed(ctx, 2), 2);
    t.mix = Clamp01(Smooth(-0.2f, 0.35f, m) * 0.85f + vein);
    t.shade = 1.0f - 0.15f * vein;
    t.gloss = 1.0f;
    return t;
}

}  // namespace

// Rounds to whole groups of `multiple` cells, at least one, so the real size only approximates
// featureMm. A 20 mm span with 0.18 and 5 gives 22.2, hence 22 groups or 110 cells. Both arguments
// must be above 0.
Period PatternContext::Cells(float featureMm, int multiple) const {
    auto count = [&](float span) {
        int n = static_cast<int>(std::lround(span / featureMm / static_cast<float>(multiple)));
        return std::max(1, n) * multiple;
    };
    return {count(spanX), count(spanY)};
}

Texel SamplePattern(TextureKind kind, glm::vec2 uv, const PatternContext& ctx) {
    Texel t;
    switch (kind) {
        case TextureKind::Leather: t = LeatherGrain(uv, ctx, 0.9f, 1.0f); break;
        case TextureKind::MetallicLeather:
            t = LeatherGrain(uv, ctx, 0.7f, 0.5f);
            // Lifts LeatherGrain's gloss from its range of 0.1 to 0.7 up to 0.73 to 0.91, so the
            // grain still shows faintly in it.
            t.gloss = 0.7f + 0.3f * t.gloss;
            break;
        case TextureKind::Patent: t = Patent(uv, ctx); break;
        case TextureKind::Suede: t = Nap(uv, ctx, 9.0f, 0.22f); break;
        case TextureKind::Velvet: t = Nap(uv, ctx, 7.0f, 0.38f); break;
        case TextureKind::Satin: t = Satin(uv, ctx); break;
        case TextureKind::Snake: t = Snake(uv, ctx); break;
        case TextureKind::Croc: t = Croc(uv, ctx); break;
        case TextureKind::Denim: t = Denim(uv, ctx); break;
        case TextureKind::Lace: t = Lace(uv, ctx); break;
        case TextureKind::Glitter: t = Glitter(uv, ctx); break;
        case TextureKind::Tweed: t = Tweed(uv, ctx); break;
        case TextureKind::PolishedMetal: t = PolishedMetal(uv, ctx); break;
        case TextureKind::BrushedMetal: t = BrushedMetal(uv, ctx); break;
        case TextureKind::HammeredMetal: t = HammeredMetal(uv, ctx); break;
        case TextureKind::AntiqueMetal: t = AntiqueMetal(uv, ctx); break;
        case TextureKind::Rubber: t = Pebble(uv, ctx, 0.6f, 0.25f); break;
        case TextureKind::LeatherSole: t = LeatherSole(uv, ctx); break;
        case TextureKind::Crepe: t = Crepe(uv, ctx); break;
        case TextureKind::Cork: t = Cork(uv, ctx); break;
        case TextureKind::Wood: t = Wood(uv, ctx); break;
        case TextureKind::Lacquer: t = Lacquer(uv, ctx); break;
    }
    // One colour everywhere: the second colour would never be offered anyway.
    if (ctx.oneColor) t.mix = 0;
    return t;
}

// Height ranges differ between patterns, so a factor only makes sense with its own pattern: after
// changing a height formula, check the value here too. A kind without a case gets 1.
float BumpOf(TextureKind kind) {
    switch (kind) {
        case TextureKind::Leather: return 6.0f;
        case TextureKind::MetallicLeather: return 4.0f;
        case TextureKind::Patent: return 0.6f;
        case TextureKind::Suede: return 1.2f;
        case TextureKind::Velvet: return 1.0f;
        case TextureKind::Satin: return 2.5f;
        case TextureKind::Snake: return 5.0f;
        case TextureKind::Croc: return 5.0f;
        case TextureKind::Denim: return 3.0f;
        case TextureKind::Lace: return 3.0f;
        case TextureKind::Glitter: return 2.0f;
        case TextureKind::Tweed: return 2.0f;
        case TextureKind::PolishedMetal: return 0.15f;
        case TextureKind::BrushedMetal: return 0.5f;
        case TextureKind::HammeredMetal: return 6.0f;
        case TextureKind::AntiqueMetal: return 2.0f;
        case TextureKind::Rubber: return 4.0f;
        case TextureKind::LeatherSole: return 1.5f;
        case TextureKind::Crepe: return 4.0f;
        case TextureKind::Cork: return 3.0f;
        case TextureKind::Wood: return 2.0f;
        case TextureKind::Lacquer: return 0.1f;
    }
    return 1.0f;
}

}  // namespace content::textures
