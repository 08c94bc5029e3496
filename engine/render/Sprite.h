// Sprite: a rectangle of a texture as the UI draws it, with a pivot and, for sliced
// images, a border that stays unscaled.
//
// A picture resource "UI/ButtonPink" may have a sidecar "UI/ButtonPink.sprite" with
// lines "border L B R T" (pixels), "pivot X Y" (0..1) and "pixelsPerUnit N".
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Texture2D;

class Sprite {
public:
    // `rect` in texture pixels (y up); `pivot` normalised over the rect; `border` is
    // left, bottom, right, top in pixels.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                          const Vector2& pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f,
                                          const Vector4& border = Vector4(0));

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    const Vector2& pivot() const { return pivot_; }
    const Vector4& border() const { return border_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // The rect in texture coordinates (0..1).
    Rect uvRect() const;

private:
    std::string name_;
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    Vector4 border_{0};
    float pixelsPerUnit_ = 100.0f;
};

}  // namespace engine
