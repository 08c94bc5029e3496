#include "game/lists/UndoRedo.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/catalogue/Parser.h"
#include "game/catalogue/ScenePaths.h"
#include "game/catalogue/Xml.h"
#include "game/lists/ScrollItem.h"
#include "game/model/DesignHistory.h"
#include "game/shell/Input.h"

namespace game {

namespace {

constexpr const char* kBuildScreens[] = {scene::kPartsScreen, scene::kDecorationsScreen,
                                         scene::kColoursScreen};
constexpr float kDisabledAlpha = 0.4f;

}  // namespace

bool UndoRedo::PutBack(const std::string& text) {
    try {
        const auto doc = XmlDocument::Parse("design history", text);
        ScrollItem::PutOnStand(Parser::ReadSavedDesign(*doc));
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("A design step did not come back: ") + e.what());
        return false;
    }
}

// Restored is called after the design has been put back, and not when there is no step to take or
// PutBack reports false after an exception. Redo works the same way.
void UndoRedo::Undo() {
    if (const std::string* text = DesignHistory::Undo(); text && PutBack(*text))
        DesignHistory::Restored();
}

void UndoRedo::Redo() {
    if (const std::string* text = DesignHistory::Redo(); text && PutBack(*text))
        DesignHistory::Restored();
}

void UndoRedo::StartFresh() { DesignHistory::Start(); }

// Each screen has its own pair of buttons; a missing screen or button is skipped, and a missing
// CanvasGroup just means no fading.
void UndoRedo::Start() {
    for (const char* path : kBuildScreens) {
        engine::GameObject* screen = engine::GameObject::FindIncludingInactive(path);
        if (!screen) continue;
        screens_.emplace_back(screen);
        for (const auto& [name, redo] : {std::pair{"UndoButton", false}, {"RedoButton", true}}) {
            engine::Transform* t = screen->transform()->Find(name);
            auto* button = t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
            if (!button) continue;
            // The whole button fades when disabled, not only its tinted circle.
            button->colors.disabledColor = button->colors.normalColor;
            controls_.push_back(
                {button, t->gameObject()->GetComponent<engine::CanvasGroup>(), redo});
        }
    }
    DesignHistory::Start();
}

bool UndoRedo::BuildScreenOpen() const {
    for (const auto& screen : screens_)
        if (screen && screen->activeInHierarchy()) return true;
    return false;
}

void UndoRedo::TakeKeys() {
    using engine::KeyCode;
    for (const engine::KeyPress& press : Input::KeyPresses()) {
        if (!press.ctrl || !BuildScreenOpen()) continue;
        if (press.key == KeyCode::Z) press.shift ? Redo() : Undo();
        else if (press.key == KeyCode::Y) Redo();
    }
}

// Buttons on a closed screen are skipped and catch up in the first frame they are shown. A usable
// button has alpha 1, a disabled one 0.4.
void UndoRedo::Show(const Control& control) const {
    if (!control.button || !control.button->gameObject()->activeInHierarchy()) return;
    const bool can = control.redo ? DesignHistory::CanRedo() : DesignHistory::CanUndo();
    if (control.button->interactable() != can) control.button->SetInteractable(can);
    if (control.group) control.group->alpha = can ? 1.0f : kDisabledAlpha;
}

void UndoRedo::LateUpdate() {
    // Recording comes before the buttons are refreshed, so they show the history as it stands
    // after this frame's change.
    TakeKeys();
    // A finger still down is a drag in progress: its step is the whole drag.
    if (DesignHistory::pending() && !Input::GetMouseButton(0)) DesignHistory::Record();
    for (const Control& control : controls_) Show(control);
}

ENGINE_REGISTER_COMPONENT(UndoRedo, engine::Component) {
    type.Method("Undo", &UndoRedo::Undo);
    type.Method("Redo", &UndoRedo::Redo);
    type.Method("StartFresh", &UndoRedo::StartFresh);
}

}  // namespace game
