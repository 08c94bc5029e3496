/*
 * Fades a graphic's tint and supplies the default mesh, one quad over the rectangle in the
 * authored colour. CrossFadeColor records both ends of a fade and Update moves tint_ between them;
 * a tintDuration_ above zero marks a fade as running. Construction, copying and destruction report
 * to detail::UiPartsChanged.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Graphic::Graphic() { detail::UiPartsChanged(); }
Graphic::Graphic(const Graphic& other)
    : Component(other),
      color(other.color),
      raycastTarget(other.raycastTarget),
      tint_(other.tint_),
      tintFrom_(other.tintFrom_),
      tintTo_(other.tintTo_),
      tintDuration_(other.tintDuration_),
      tintElapsed_(other.tintElapsed_) {
    detail::UiPartsChanged();
}
Graphic::~Graphic() { detail::UiPartsChanged(); }

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(transform()); }

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

void Graphic::CrossFadeColor(const Color& target, float duration) {
    if (duration <= 0) {
        tint_ = tintTo_ = target;
        tintDuration_ = 0;
        return;
    }
    // Asking again for the target already being faded to changes nothing, so a call repeated every
    // frame does not restart the clock and stall the fade.
    if (target == tintTo_ && tintDuration_ > 0) return;
    // Starting from the current tint keeps an interrupted fade from jumping.
    tintFrom_ = tint_;
    tintTo_ = target;
    tintDuration_ = duration;
    tintElapsed_ = 0;
}

void Graphic::Update() {
    if (tintDuration_ <= 0) return;
    tintElapsed_ += Time::unscaledDeltaTime();
    const float t = tintElapsed_ >= tintDuration_ ? 1.0f : tintElapsed_ / tintDuration_;
    tint_ = glm::mix(tintFrom_, tintTo_, t);
    if (t >= 1) tintDuration_ = 0;
}

void Graphic::PopulateMesh(UiMesh& mesh) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    mesh.AddQuad({r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, {0, 0}, {1, 1}, color);
}

ENGINE_REGISTER_COMPONENT(Graphic, Component) {
    type.Field("color", &Graphic::color);
    type.Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace engine
