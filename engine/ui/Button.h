// Button: a selectable that calls onClick when tapped (pressed and released on it
// without dragging). Toggle: a selectable that flips isOn when tapped and shows its
// check graphic while on.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    // Clicks the button from code (nothing happens while it is not interactable).
    void Press();
    void OnPointerClick(PointerEventData& e) override;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;  // the check mark
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;

private:
    void ShowGraphic();
    bool isOn_ = true;
};

}  // namespace engine
