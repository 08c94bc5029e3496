#include "engine/ui/CanvasGroup.h"

#include "engine/core/Registry.h"

namespace engine {

CanvasGroup::State CanvasGroup::Effective(const GameObject* go) {
    State s;
    for (const GameObject* at = go; at;) {
        bool stop = false;
        // Walked every frame by each selectable: no temporary lists.
        for (auto& c : at->components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || !g->enabled() || g->destroyRequested()) continue;
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
        const Transform* parent = at->transform()->parent();
        at = parent ? parent->gameObject() : nullptr;
    }
    return s;
}

ENGINE_REGISTER_COMPONENT(CanvasGroup, Component) {
    type.Field("alpha", &CanvasGroup::alpha);
    type.Field("interactable", &CanvasGroup::interactable);
    type.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    type.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace engine
