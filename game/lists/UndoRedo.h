// UndoRedo: the undo and redo of the build screens. Sits on the stand's camera beside
// ModelMenager. Each frame's end it records the pending design step once no finger is
// down (a drag or a slider drag is one step), shows the screens' "UndoButton" and
// "RedoButton" as enabled or not (40 % alpha), and takes Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y
// while a build screen is open. Putting a step back goes through the design loader.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class CanvasGroup;
}  // namespace engine

namespace game {

class UndoRedo : public engine::Component {
public:
    void Undo();
    void Redo();
    void StartFresh();  // a new design: its history starts here

    // A design step's text back onto the stand; false (logged) when it does not read.
    static bool PutBack(const std::string& text);

    void Start() override;
    void LateUpdate() override;

private:
    struct Control {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::CanvasGroup> group;
        bool redo = false;
    };
    void Show(const Control& control) const;
    bool BuildScreenOpen() const;
    void TakeKeys();

    std::vector<engine::Ref<engine::GameObject>> screens_;
    std::vector<Control> controls_;
};

}  // namespace game
