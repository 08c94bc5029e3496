// Selectable: the base of the interactive widgets (buttons, toggles, sliders,
// scrollbars): interactable flag, colour-tint transition of a target graphic, and the
// pointer state behind it.
//
// A selectable is interactable when its own flag is set and no canvas group above it
// says otherwise. Tint colours: normal, highlighted (pointer over), pressed (held and
// over), disabled; each is multiplied by colorMultiplier and faded in fadeDuration.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
    Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None = 0, ColorTint = 1 };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;
    // The widget shrinks to this scale while pressed (1: it does not move), so a finger
    // sees its press; the scale it had before comes back on release.
    float pressedScale = 1;

    // The colour block's entries one by one, for scene files.
    Color normalColor() const { return colors.normalColor; }
    void SetNormalColor(const Color& c) { colors.normalColor = c; }
    Color highlightedColor() const { return colors.highlightedColor; }
    void SetHighlightedColor(const Color& c) { colors.highlightedColor = c; }
    Color pressedColor() const { return colors.pressedColor; }
    void SetPressedColor(const Color& c) { colors.pressedColor = c; }
    Color disabledColor() const { return colors.disabledColor; }
    void SetDisabledColor(const Color& c) { colors.disabledColor = c; }
    float fadeDuration() const { return colors.fadeDuration; }
    void SetFadeDuration(float s) { colors.fadeDuration = s; }

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Own flag and every canvas group above.
    bool IsInteractable() const;
    State currentState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;

protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;
    void ApplyTransition(bool instant);

private:
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool scaledDown_ = false;
    Vector3 restScale_{1};
    State shown_ = State::Normal;
};

}  // namespace engine
