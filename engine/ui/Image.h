// Image: draws a sprite (or a plain colour without one) in its rectangle: simple
// (stretched, optionally keeping the sprite's aspect), sliced (nine parts, the borders
// keep their size), or filled (a part of it by fillAmount: horizontally, vertically or
// radially around 90, 180 or 360 degrees). RawImage draws a texture with a uv rectangle
// (the load screen's thumbnails).
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine {

// What of a sprite the mesh needs: its size and borders in pixels and where it lies in
// its texture.
class Sprite;

struct SpriteFrame {
    Texture2D* texture = nullptr;
    Vector2 size{0};              // pixels; 0 without a sprite
    Vector4 border{0};            // left, bottom, right, top, pixels
    Vector4 outerUV{0, 0, 1, 1};  // xMin, yMin, xMax, yMax
    Vector4 innerUV{0, 0, 1, 1};  // inside the borders
};

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod {
        Horizontal = 0,
        Vertical = 1,
        Radial90 = 2,
        Radial180 = 3,
        Radial360 = 4
    };
    // Origins: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1; Radial90 corners
    // BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3; Radial180 and Radial360 edges
    // Bottom 0, Left 1 / Right 1, Top 2, Right 3 / Left 3.

    std::shared_ptr<Sprite> sprite;  // none: a plain colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    bool fillClockwise = true;
    int fillOrigin = 0;
    bool fillCenter = true;
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1;

    SpriteFrame frame() const;
    // The sprite's native size (pixels / pixelsPerUnit x 100, as the canvas counts).
    void SetNativeSize();

    // Scene files: the sprite by resource path, the type by name ("simple", "sliced",
    // "tiled", "filled") or number.
    std::string spritePath() const;
    void SetSpritePath(std::string path);
    std::string imageType() const;
    void SetImageType(std::string name);

    void PopulateMesh(UiMesh& mesh) const override;
    Texture2D* mainTexture() const override { return frame().texture; }

    // Layout: a sprite asks for its own size (sliced ones for their borders).
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float minHeight() const override { return 0; }
    float preferredHeight() const override;

private:
    void AddSimple(UiMesh& mesh, const SpriteFrame& f, Rect r) const;
    void AddSliced(UiMesh& mesh, const SpriteFrame& f, const Rect& r) const;
    void AddFilled(UiMesh& mesh, const SpriteFrame& f, Rect r) const;
};

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture2D> texture;
    Rect uvRect{0, 0, 1, 1};
    Texture2D* mainTexture() const override { return texture.get(); }
    std::string texturePath() const;
    void SetTexturePath(std::string path);
    // x, y, width, height (scene files).
    Vector4 uvRectVector() const { return {uvRect.x, uvRect.y, uvRect.width, uvRect.height}; }
    void SetUvRectVector(const Vector4& v) { uvRect = {v.x, v.y, v.z, v.w}; }

    void PopulateMesh(UiMesh& mesh) const override;
};

}  // namespace engine
