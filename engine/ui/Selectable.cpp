/*
 * Turns pointer events and the interactable flags into one of four states and shows it as a tint
 * and an optional press scale. The pointer handlers only update two booleans; currentState derives
 * the state from them, and ApplyTransition applies it when it differs from shown_. Widgets that
 * override OnEnable or OnPointerDown need to call these versions too, or the state and its look
 * are not kept up.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    ApplyTransition(false);
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::Effective(gameObject()).interactable;
}

// The order of the tests sets the priority: disabled wins over a held press. A press dragged off
// the widget shows as normal and becomes pressed again when the pointer returns with the button
// still down.
Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pointerDown_ && pointerInside_) return State::Pressed;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

void Selectable::ApplyTransition(bool instant) {
    const State state = currentState();
    // An instant call goes on even when the state is unchanged, to set the look afresh.
    if (!instant && state == shown_) return;
    shown_ = state;
    // The scale is handled before the graphic is looked at, so the press effect works without a
    // tint or a target.
    const bool shrink = state == State::Pressed && pressedScale != 1;
    if (shrink != scaledDown_) {
        // The rest scale is taken only on the way into a press. Reading it while shrunk would make
        // the widget smaller with each press.
        if (shrink) restScale_ = transform()->localScale();
        transform()->SetLocalScale(shrink ? restScale_ * pressedScale : restScale_);
        scaledDown_ = shrink;
    }
    Graphic* g = targetGraphic.get();
    if (transition != Transition::ColorTint || !g) return;
    Color c = colors.normalColor;
    switch (state) {
        case State::Highlighted: c = colors.highlightedColor; break;
        case State::Pressed: c = colors.pressedColor; break;
        case State::Disabled: c = colors.disabledColor; break;
        case State::Normal: break;
    }
    g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyTransition(true); }

// A graphic added after the widget (code that builds a button bottom-up) still gets tinted.
void Selectable::Start() {
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
    // Instant, because the state usually equals shown_ by now and a plain call would return before
    // tinting the new graphic.
    ApplyTransition(true);
}

void Selectable::OnDisable() {
    // The flags are cleared first, so the state cannot be Pressed below and a shrunken widget gets
    // its scale back.
    pointerInside_ = pointerDown_ = false;
    ApplyTransition(true);
}

// Canvas groups change without telling anyone; the state is checked once a frame.
void Selectable::Update() { ApplyTransition(false); }

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != 0) return;
    pointerDown_ = true;
    ApplyTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != 0) return;
    // Cleared wherever the pointer is, so a release outside the widget ends the press too.
    pointerDown_ = false;
    ApplyTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyTransition(false);
}

ENGINE_REGISTER_COMPONENT(Selectable, Component) {
    type.Property("interactable", &Selectable::interactable, &Selectable::SetInteractable);
    type.Field("transition", &Selectable::transition);
    type.Field("targetGraphic", &Selectable::targetGraphic);
    type.Field("pressedScale", &Selectable::pressedScale);
    // The colour setters only store the value; it shows at the next state change or instant
    // transition.
    type.Property("normalColor", &Selectable::normalColor, &Selectable::SetNormalColor);
    type.Property("highlightedColor", &Selectable::highlightedColor,
                  &Selectable::SetHighlightedColor);
    type.Property("pressedColor", &Selectable::pressedColor, &Selectable::SetPressedColor);
    type.Property("disabledColor", &Selectable::disabledColor, &Selectable::SetDisabledColor);
    type.Property("fadeDuration", &Selectable::fadeDuration, &Selectable::SetFadeDuration);
}

}  // namespace engine
