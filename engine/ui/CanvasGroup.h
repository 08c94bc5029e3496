// CanvasGroup: alpha, interactivity and input blocking for a whole subtree.
//
// Effects multiply (alpha) or combine (a false anywhere above wins) down the tree until a
// group that ignores its parents. The menus fade panels with `alpha` and let a panel take
// touches only while open through `interactable` and `blocksRaycasts`.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    CanvasGroup();
    CanvasGroup(const CanvasGroup& other);
    ~CanvasGroup() override;

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Combined effect of every enabled group on `go` and above it.
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Effective(const GameObject* go);
};

}  // namespace engine
