// Graphic: the base of everything a canvas draws (images, raw images, texts).
//
// `color` is the authored colour (scene files and animation clips set it by the name
// "color"); `tint` is a second multiplier the selectables' colour transitions fade, so a
// pressed button darkens without losing its own colour. `raycastTarget` makes the graphic
// catch pointer events for its object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class RectTransform;
class Texture2D;

class Graphic : public Component {
public:
    Color color = Colors::white;
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The canvas this graphic belongs to (the nearest one up the tree).
    Canvas* canvas() const;

    const Color& tint() const { return tint_; }
    // Fades the tint to `target` over `duration` unscaled seconds (0: at once).
    void CrossFadeColor(const Color& target, float duration);

    // The triangles to draw, in local space; colours already include `color` (not the
    // tint, the canvas group alpha or the mask, which the canvas adds).
    virtual void PopulateMesh(UiMesh& mesh) const;
    // Texture the mesh samples; null draws the colour alone.
    virtual Texture2D* mainTexture() const { return nullptr; }
    // Whether a point (screen pixels) inside the rectangle counts as a hit.
    virtual bool IsRaycastLocationValid(const Vector2& /*screen*/) const { return true; }

    void Update() override;

    ~Graphic() override;

protected:
    Graphic();
    Graphic(const Graphic& other);

private:
    Color tint_{1};
    Color tintFrom_{1}, tintTo_{1};
    float tintDuration_ = 0, tintElapsed_ = 0;
};

}  // namespace engine
