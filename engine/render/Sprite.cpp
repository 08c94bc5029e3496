/*
 * Builds a sprite from a texture and a pixel rectangle, correcting unusable scale and border
 * values at creation, and converts the rectangle to texture coordinates on request.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

#include "engine/render/Texture2D.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                       const Vector2& pivot, float pixelsPerUnit,
                                       const Vector4& border) {
    auto s = std::make_shared<Sprite>();
    s->name_ = texture ? texture->name() : "";
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    // Zero, negative and NaN scales all fall back to 100.
    s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    // A border wider than the rect would fold the slices over each other.
    const float w = std::max(rect.width, 0.0f), h = std::max(rect.height, 0.0f);
    s->border_ = glm::clamp(border, Vector4(0), Vector4(w, h, w, h));
    return s;
}

Rect Sprite::uvRect() const {
    // With no texture there is no size to divide by, so the full unit square is returned.
    if (!texture_) return {0, 0, 1, 1};
    const float w = static_cast<float>(texture_->width()),
                h = static_cast<float>(texture_->height());
    // In a 128 by 64 texture, the rect (64, 0, 64, 32) becomes (0.5, 0, 0.5, 0.5).
    return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

}  // namespace engine
