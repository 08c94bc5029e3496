/*
 * Both widgets react to a click of button 0 only while they are active and interactable. In the
 * toggle, both setters write isOn_ before calling ShowGraphic, so the check graphic follows the
 * flag.
 */
#include "engine/ui/Button.h"

#include "engine/core/Registry.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != 0) return;
    Press();
}

void Toggle::SetIsOn(bool on) {
    // An unchanged value ends here, so a listener that sets the same state again cannot start a
    // loop.
    if (on == isOn_) return;
    isOn_ = on;
    ShowGraphic();
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (graphic) graphic->SetEnabled(isOn_);
}

ENGINE_REGISTER_COMPONENT(Button, Selectable) {
    type.Event("onClick", &Button::onClick);
    type.Method("Press", &Button::Press);
}

ENGINE_REGISTER_COMPONENT(Toggle, Selectable) {
    // Setting isOn by name uses the silent setter: the graphic updates, but onValueChanged is not
    // invoked.
    type.Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify);
    type.Field("graphic", &Toggle::graphic);
    type.Event("onValueChanged", &Toggle::onValueChanged);
}

}  // namespace engine
