// Menu: one screen or overlay of "UiCanvasMainMenu". Its animator's bool "IsOpen" opens
// and closes it; the panel takes touches only while the animator stands in its "Open"
// state, so a screen fading out or in cannot be tapped. The close clip ends by calling
// ResetObject, which switches the panel off until it is shown again.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Animator;
class CanvasGroup;
}  // namespace engine

namespace game {

class Menu : public engine::Component {
public:
    engine::Ref<engine::Animator> _animtor;
    engine::Ref<engine::CanvasGroup> _cancvasGroup;

    bool IsOpen() const;  // the animator's "IsOpen"
    void SetIsOpen(bool open);
    void ResetObject();  // deactivates the panel's own object

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace game
