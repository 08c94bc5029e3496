#include "game/shell/Menu.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/platform/InputState.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace game {

void Menu::Awake() {
    _animtor = GetComponent<engine::Animator>();
    _cancvasGroup = GetComponent<engine::CanvasGroup>();
    // Zero offsets lay the panel's edges on its anchors, whatever position it was saved with.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) {
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
}

// The flag lives in the animator alone, so without one this stays false even after
// SetIsOpen(true).
bool Menu::IsOpen() const { return _animtor && _animtor->GetBool("IsOpen"); }

void Menu::SetIsOpen(bool open) {
    if (_animtor) _animtor->SetBool("IsOpen", open);
}

void Menu::ResetObject() { gameObject()->SetActive(false); }

void Menu::LateUpdate() {
    if (!_cancvasGroup) return;
    const engine::AnimatorStateInfo state =
        _animtor ? _animtor->GetCurrentAnimatorStateInfo(0) : engine::AnimatorStateInfo{};
    const bool open = state.IsName("Open");
    // A player who taps while the screen still fades in has seen enough of it: the rest
    // of the motion would only stand between them and the next tap.
    if (open && state.normalizedTime < 1 && engine::InputState::GetMouseButtonDown(0))
        _animtor->Play("Open", 0, 1.0f);
    _cancvasGroup->interactable = open;
    _cancvasGroup->blocksRaycasts = open;
}

ENGINE_REGISTER_COMPONENT(Menu, engine::Component) {
    type.Field("_animtor", &Menu::_animtor);
    type.Field("_cancvasGroup", &Menu::_cancvasGroup);
    type.Property("IsOpen", &Menu::IsOpen, &Menu::SetIsOpen);
    type.Method("ResetObject", &Menu::ResetObject);
}

}  // namespace game
