/*
 * Combines the groups that affect an object by walking from it up to the root on each query, with
 * no result stored between calls. The groups come from the part lists held by the RectTransforms,
 * which is why creating, copying and destroying a group each report a change of parts.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

CanvasGroup::State CanvasGroup::Effective(const GameObject* go) {
    State s;
    for (const GameObject* at = go; at;) {
        bool stop = false;
        // Walked every frame by each selectable: the rectangle's list of parts, no casts.
        const RectTransform* rt = RectTransform::Of(at->transform());
        // Objects without a RectTransform use this empty list: they add nothing, but the walk
        // continues above them.
        static const std::vector<CanvasGroup*> none;
        for (CanvasGroup* g : rt ? rt->parts().groups : none) {
            if (!g->enabled() || g->destroyRequested()) continue;
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Tested after the inner loop, so all enabled groups on the stopping object still count.
        // With alphas 0.5 on the object and 0.8 on a parent that ignores its parents, the result
        // is 0.4 whatever lies higher up.
        if (stop) break;
        const Transform* parent = at->transform()->parent();
        at = parent ? parent->gameObject() : nullptr;
    }
    return s;
}

CanvasGroup::CanvasGroup() { detail::UiPartsChanged(); }
// The fields are copied by hand, so a new field must be added here or copies will get its default.
CanvasGroup::CanvasGroup(const CanvasGroup& other)
    : Component(other),
      alpha(other.alpha),
      interactable(other.interactable),
      blocksRaycasts(other.blocksRaycasts),
      ignoreParentGroups(other.ignoreParentGroups) {
    detail::UiPartsChanged();
}
CanvasGroup::~CanvasGroup() { detail::UiPartsChanged(); }

ENGINE_REGISTER_COMPONENT(CanvasGroup, Component) {
    type.Field("alpha", &CanvasGroup::alpha);
    type.Field("interactable", &CanvasGroup::interactable);
    type.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    type.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace engine
