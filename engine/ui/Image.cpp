/*
 * Turns a sprite or texture into quads and triangles for a UI mesh. Image::PopulateMesh takes a
 * SpriteFrame from frame(), built anew on each call, and picks AddSimple, AddSliced or AddFilled
 * by type; the same frame feeds the preferred sizes, SetNativeSize and mainTexture. Positions are
 * in the rectangle's local space, and texture coordinates are matched to them. RawImage draws one
 * quad through its uvRect. The path setters load the resource and log a warning when none is
 * found.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Keeps the sprite's aspect inside r, sliding along the pivot as the editor does.
Rect FitAspect(Rect r, Vector2 size, Vector2 pivot) {
    // Without a sprite the size is zero, and an empty rectangle has no ratio; r comes back
    // unchanged instead of being divided by zero.
    if (size.x <= 0 || size.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float spriteRatio = size.x / size.y;
    // A 200 by 100 sprite (ratio 2) in a 100 by 100 rectangle takes this branch: the height
    // becomes 50, and with pivot.y at 0.5 the bottom edge moves up by 25.
    if (spriteRatio > r.width / r.height) {
        const float old = r.height;
        r.height = r.width / spriteRatio;
        r.y += (old - r.height) * pivot.y;
    } else {
        const float old = r.width;
        r.width = r.height * spriteRatio;
        r.x += (old - r.width) * pivot.x;
    }
    return r;
}

// Maps a point of r linearly into uv, so a partly filled image shows the matching part of the
// sprite instead of squeezing the whole into it. A zero width or height yields the low end of uv.
Vector2 UvAt(const Rect& r, const Vector4& uv, Vector2 p) {
    const float tx = r.width != 0 ? (p.x - r.x) / r.width : 0;
    const float ty = r.height != 0 ? (p.y - r.y) / r.height : 0;
    return {uv.x + (uv.z - uv.x) * tx, uv.y + (uv.w - uv.y) * ty};
}

// Where the ray from c at `degrees` leaves r (c inside r or on its edge).
Vector2 RayToEdge(const Rect& r, Vector2 c, float degrees) {
    const float a = glm::radians(degrees);
    const Vector2 d(std::cos(a), std::sin(a));
    // A direction part near zero leaves its distance infinite, so a ray parallel to one pair of
    // edges is stopped by the other pair.
    constexpr float inf = std::numeric_limits<float>::infinity();
    float tx = inf, ty = inf;
    if (d.x > 1e-6f) tx = (r.xMax() - c.x) / d.x;
    else if (d.x < -1e-6f) tx = (r.xMin() - c.x) / d.x;
    if (d.y > 1e-6f) ty = (r.yMax() - c.y) / d.y;
    else if (d.y < -1e-6f) ty = (r.yMin() - c.y) / d.y;
    // The nearer edge wins. From the centre of a 100 by 50 rectangle at 0 degrees, tx is 50 and ty
    // infinite, which gives the middle of the right edge.
    const float t = std::max(0.0f, std::min(tx, ty));
    return c + d * (std::isfinite(t) ? t : 0.0f);
}

}  // namespace

SpriteFrame Image::frame() const {
    SpriteFrame f;
    const Sprite* sp = sprite.get();
    // The default frame has size 0, no border and the full 0 to 1 uv range, so the mesh methods
    // can draw the plain colour without a special case.
    if (!sp || !sp->texture()) return f;
    const Texture2D& t = *sp->texture();
    // Pixels count as canvas units at 100 pixels per unit, the sprites' default.
    const float scale = sp->pixelsPerUnit() > 0 ? 100.0f / sp->pixelsPerUnit() : 1.0f;
    const Rect r = sp->rect();
    f.texture = sp->texture().get();
    f.size = Vector2(r.width, r.height) * scale;
    f.border = sp->border() * scale;
    const float w = static_cast<float>(std::max(1, t.width())),
                h = static_cast<float>(std::max(1, t.height()));
    const Vector4 b = sp->border();
    // These use the sprite's own pixels, not the scaled size, because they locate it in the
    // texture. A sprite 32 pixels wide at x 64 in a texture 256 wide runs from u 0.25 to 0.375.
    f.outerUV = {r.xMin() / w, r.yMin() / h, r.xMax() / w, r.yMax() / h};
    f.innerUV = {(r.xMin() + b.x) / w, (r.yMin() + b.y) / h, (r.xMax() - b.z) / w,
                 (r.yMax() - b.w) / h};
    return f;
}

void Image::SetNativeSize() {
    auto* rt = rectTransform();
    const SpriteFrame f = frame();
    // A size of 0 means there is no sprite to measure, and the rectangle is left as it is rather
    // than collapsed.
    if (!rt || f.size == Vector2(0)) return;
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(f.size);
}

std::string Image::spritePath() const { return sprite ? sprite->name() : std::string(); }

// An empty path clears the sprite without a warning. A path that finds nothing also leaves it
// null, so the image falls back to its plain colour.
void Image::SetSpritePath(std::string path) {
    if (path.empty()) {
        sprite.reset();
        return;
    }
    sprite = Resources::LoadSprite(path);
    if (!sprite) Log::Warning("Image on '" + name() + "': no sprite '" + path + "'");
}

namespace {
// Indexed by the value of Image::Type, so the order here must follow the enum.
constexpr const char* kTypeNames[] = {"simple", "sliced", "tiled", "filled"};
}  // namespace

std::string Image::imageType() const { return kTypeNames[static_cast<int>(type)]; }

void Image::SetImageType(std::string name) {
    for (int i = 0; i < 4; ++i)
        if (name == kTypeNames[i]) {
            type = static_cast<Type>(i);
            return;
        }
    char* end = nullptr;
    const long n = std::strtol(name.c_str(), &end, 10);
    // A number counts only if the whole text was read and it lies in 0 to 3: "2" selects Tiled,
    // while "2x" is reported and leaves the type alone.
    if (end != name.c_str() && *end == 0 && n >= 0 && n < 4) type = static_cast<Type>(n);
    else Log::Warning("Image on '" + this->name() + "': unknown type '" + name + "'");
}

std::string RawImage::texturePath() const { return texture ? texture->name() : std::string(); }

void RawImage::SetTexturePath(std::string path) {
    texture = path.empty() ? nullptr : Resources::LoadTexture(path);
    if (!path.empty() && !texture)
        Log::Warning("RawImage on '" + name() + "': no texture '" + path + "'");
}

float Image::preferredWidth() const {
    const SpriteFrame f = frame();
    // The middle of these types can stretch, so only the two borders need room: 8 and 8 with a
    // multiplier of 1 ask for 16.
    if (type == Type::Sliced || type == Type::Tiled)
        return (f.border.x + f.border.z) * pixelsPerUnitMultiplier;
    return f.size.x;
}

float Image::preferredHeight() const {
    const SpriteFrame f = frame();
    if (type == Type::Sliced || type == Type::Tiled)
        return (f.border.y + f.border.w) * pixelsPerUnitMultiplier;
    return f.size.y;
}

void Image::PopulateMesh(UiMesh& mesh) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const SpriteFrame f = frame();
    const Rect r = rt->rect();
    switch (type) {
        case Type::Sliced:
        case Type::Tiled:
            // Without a border no part has to keep its size, so a single quad is enough;
            // fillCenter has no say there.
            if (f.border != Vector4(0)) AddSliced(mesh, f, r);
            else AddSimple(mesh, f, r);
            break;
        case Type::Filled:
            AddFilled(mesh, f, preserveAspect ? FitAspect(r, f.size, rt->pivot()) : r);
            break;
        case Type::Simple:
            AddSimple(mesh, f, preserveAspect ? FitAspect(r, f.size, rt->pivot()) : r);
            break;
    }
}

void Image::AddSimple(UiMesh& mesh, const SpriteFrame& f, Rect r) const {
    mesh.AddQuad({r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, {f.outerUV.x, f.outerUV.y},
                 {f.outerUV.z, f.outerUV.w}, color);
}

void Image::AddSliced(UiMesh& mesh, const SpriteFrame& f, const Rect& r) const {
    Vector4 b = f.border * pixelsPerUnitMultiplier;
    // Borders wider than the rectangle shrink in proportion, as nothing else fits.
    for (int axis = 0; axis < 2; ++axis) {
        const float size = axis == 0 ? r.width : r.height;
        // Borders are stored left, bottom, right, top, so axis and axis + 2 are the two opposite
        // ones.
        const float sum = b[axis] + b[axis + 2];
        if (sum > size && sum > 0) {
            // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each; the inner grid
            // lines meet and the middle column has no width left.
            const float k = size / sum;
            b[axis] *= k;
            b[axis + 2] *= k;
        }
    }
    const float xs[4] = {r.xMin(), r.xMin() + b.x, r.xMax() - b.z, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + b.y, r.yMax() - b.w, r.yMax()};
    const float us[4] = {f.outerUV.x, f.innerUV.x, f.innerUV.z, f.outerUV.z};
    const float vs[4] = {f.outerUV.y, f.innerUV.y, f.innerUV.w, f.outerUV.w};
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) {
            if (!fillCenter && x == 1 && y == 1) continue;
            // Cells without width or height, as next to a zero border, add no quad.
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
            mesh.AddQuad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]},
                         {us[x + 1], vs[y + 1]}, color);
        }
}

void Image::AddFilled(UiMesh& mesh, const SpriteFrame& f, Rect r) const {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    const Vector4 uv = f.outerUV;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Vector2 lo(r.xMin(), r.yMin()), hi(r.xMax(), r.yMax());
        const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        const float length = (hi - lo)[axis] * amount;
        // Origin 1 holds the right or top edge, other values the left or bottom. With x from 0 to
        // 200 and a fill of 0.25, origin 1 leaves 150 to 200, and UvAt picks the last quarter of
        // the sprite.
        if (fillOrigin == 1) lo[axis] = hi[axis] - length;
        else hi[axis] = lo[axis] + length;
        mesh.AddQuad(lo, hi, UvAt(r, uv, lo), UvAt(r, uv, hi), color);
        return;
    }
    // Radial: the interior of the rectangle as seen from the centre spans `sweep`
    // degrees counter-clockwise from `start`; the fill takes a share of it.
    Vector2 c = r.center();
    float start = 0, sweep = 360;
    const int o = std::clamp(fillOrigin, 0, 3);
    if (fillMethod == FillMethod::Radial90) {
        sweep = 90;
        const Vector2 corners[4] = {
            {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
        // Each start is the angle at which the interior begins as seen from that corner: the
        // bottom left one sees it from 0 to 90 degrees, the top left one from 270 to 360.
        const float starts[4] = {0, 270, 180, 90};
        c = corners[o];
        start = starts[o];
    } else if (fillMethod == FillMethod::Radial180) {
        sweep = 180;
        const Vector2 mids[4] = {
            {c.x, r.yMin()}, {r.xMin(), c.y}, {c.x, r.yMax()}, {r.xMax(), c.y}};
        // The middle of the left edge sees the interior from 270 to 450 degrees, so angles may run
        // past 360; the corner angles are shifted to match below.
        const float starts[4] = {0, 270, 180, 90};
        c = mids[o];
        start = starts[o];
    } else {
        const float starts[4] = {270, 0, 90, 180};  // pointing at the origin edge
        start = starts[o];
    }
    float a0, a1;
    if (fillClockwise) {
        // Radial360 starts at its origin and turns clockwise; the others end there.
        const float end = fillMethod == FillMethod::Radial360 ? start + 360 : start + sweep;
        // Radial360 from the bottom (270 degrees) with a fill of 0.25 ends at 630 and begins at
        // 540: the quarter between straight left and straight down.
        a1 = end;
        a0 = end - amount * sweep;
    } else {
        a0 = start;
        a1 = start + amount * sweep;
    }
    // Boundary points from a0 to a1: the two rays and the corners between them.
    Vector2 points[8];
    // Two ray ends and at most four corners make six points, which fit in the array.
    int n = 0;
    points[n++] = RayToEdge(r, c, a0);
    const Vector2 corners[4] = {
        {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}, {r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}};
    struct Corner {
        float angle;
        Vector2 p;
    } between[4];
    int m = 0;
    for (const Vector2& k : corners) {
        const Vector2 d = k - c;
        // For Radial90 the centre is itself a corner, which has no direction of its own.
        if (glm::length(d) < 1e-4f) continue;
        // The angle is brought into the turn that begins at a0, so it compares correctly with a1.
        // In a square the bottom left corner is at -135, which becomes 585 and falls between 540
        // and 630.
        float a = glm::degrees(std::atan2(d.y, d.x));
        while (a < a0) a += 360;
        while (a >= a0 + 360) a -= 360;
        // A corner exactly on a ray is left out, since that ray's end point already covers it.
        if (a > a0 && a < a1) between[m++] = {a, k};
    }
    // The corner table begins at the top right, whatever a0 is, but the fan needs rising angles or
    // its triangles would cross.
    for (int i = 1; i < m; ++i)  // at most four: insertion sort
        for (int j = i; j > 0 && between[j].angle < between[j - 1].angle; --j)
            std::swap(between[j], between[j - 1]);
    for (int i = 0; i < m; ++i) points[n++] = between[i].p;
    points[n++] = RayToEdge(r, c, a1);
    const UiVertex centre{c, UvAt(r, uv, c), color};
    // Neighbouring boundary points and the centre form the triangles. The quarter above has three
    // points (left middle, bottom left corner, bottom middle) and so gives two.
    for (int i = 0; i + 1 < n; ++i)
        mesh.AddTriangle(centre, {points[i], UvAt(r, uv, points[i]), color},
                         {points[i + 1], UvAt(r, uv, points[i + 1]), color});
}

void RawImage::PopulateMesh(UiMesh& mesh) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    mesh.AddQuad({r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, {uvRect.xMin(), uvRect.yMin()},
                 {uvRect.xMax(), uvRect.yMax()}, color);
}

ENGINE_REGISTER_COMPONENT(Image, Graphic) {
    type.Property("sprite", &Image::spritePath, &Image::SetSpritePath);
    type.Property("type", &Image::imageType, &Image::SetImageType);
    type.Field("fillMethod", &Image::fillMethod);
    type.Field("fillAmount", &Image::fillAmount);
    type.Field("fillClockwise", &Image::fillClockwise);
    type.Field("fillOrigin", &Image::fillOrigin);
    type.Field("fillCenter", &Image::fillCenter);
    type.Field("preserveAspect", &Image::preserveAspect);
    type.Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}

ENGINE_REGISTER_COMPONENT(RawImage, Graphic) {
    type.Property("texture", &RawImage::texturePath, &RawImage::SetTexturePath);
    type.Property("uvRect", &RawImage::uvRectVector, &RawImage::SetUvRectVector);
}

}  // namespace engine
