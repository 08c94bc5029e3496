/*
 * Reads layout sizes from the components on a rectangle and runs the layout pass over a tree.
 * GatherInputs visits children before their parent, so a group can sum up sizes that are ready;
 * RunControllers visits the parent first, so children are laid out inside a rectangle that has its
 * size. Both, like the LayoutUtility queries, work on the component lists of
 * RectTransform::parts(). The interfaces' constructors and destructors report to
 * detail::UiPartsChanged.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

using Getter = float (ILayoutElement::*)() const;

float LayoutProperty(const RectTransform* rect, Getter getter, float fallback) {
    if (!rect) return fallback;
    float value = fallback;
    int best = std::numeric_limits<int>::min();
    const auto& elements = rect->parts().elements;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        auto [c, e] = elements[i];
        if (!ExecuteEvents::IsLive(c)) continue;
        const float v = (e->*getter)();
        if (v < 0) continue;
        // A higher priority replaces the value even with a smaller one. An Image reporting 100 at
        // priority 0 and a LayoutElement reporting 40 at priority 1 give 40; if the LayoutElement
        // holds -1 it was skipped above and 100 stands.
        const int priority = e->layoutPriority();
        if (priority > best) {
            value = v;
            best = priority;
        } else if (priority == best && v > value) {
            value = v;
        }
    }
    return value;
}

void GatherInputs(RectTransform* rt, int axis) {
    if (!rt->gameObject()->activeInHierarchy()) return;
    for (Transform* child : rt->children())
        if (auto* c = RectTransform::Of(child)) GatherInputs(c, axis);
    const auto& elements = rt->parts().elements;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        auto [c, e] = elements[i];
        if (!ExecuteEvents::IsLive(c)) continue;
        if (axis == 0) e->CalculateLayoutInputHorizontal();
        else e->CalculateLayoutInputVertical();
    }
}

void RunControllers(RectTransform* rt, int axis) {
    // An inactive object ends the walk here, so nothing below it is resized either.
    if (!rt->gameObject()->activeInHierarchy()) return;
    const auto& controllers = rt->parts().controllers;  // self-sizing ones come first
    for (std::size_t i = 0; i < controllers.size(); ++i) {
        auto [c, ctl] = controllers[i];
        if (!ExecuteEvents::IsLive(c)) continue;
        if (axis == 0) ctl->SetLayoutHorizontal();
        else ctl->SetLayoutVertical();
    }
    for (Transform* child : rt->children())
        if (auto* c = RectTransform::Of(child)) RunControllers(c, axis);
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return LayoutProperty(rect, axis == 0 ? &ILayoutElement::minWidth : &ILayoutElement::minHeight,
                          0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    const float pref = LayoutProperty(
        rect, axis == 0 ? &ILayoutElement::preferredWidth : &ILayoutElement::preferredHeight, 0);
    // Minimum and preferred size may come from different components, so the preferred one is
    // raised to the minimum here.
    return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return LayoutProperty(
        rect, axis == 0 ? &ILayoutElement::flexibleWidth : &ILayoutElement::flexibleHeight, 0);
}

bool LayoutUtility::TakesPartInLayout(const RectTransform* rect) {
    if (!rect || !rect->gameObject()->activeInHierarchy()) return false;
    // One live ignorer that says yes is enough to take the object out of the layout.
    for (auto [c, ig] : rect->parts().ignorers)
        if (ExecuteEvents::IsLive(c) && ig->ignoreLayout()) return false;
    return true;
}

ILayoutElement::ILayoutElement() { detail::UiPartsChanged(); }
ILayoutElement::ILayoutElement(const ILayoutElement&) { detail::UiPartsChanged(); }
ILayoutElement::~ILayoutElement() { detail::UiPartsChanged(); }
ILayoutController::ILayoutController() { detail::UiPartsChanged(); }
ILayoutController::ILayoutController(const ILayoutController&) { detail::UiPartsChanged(); }
ILayoutController::~ILayoutController() { detail::UiPartsChanged(); }
ILayoutIgnorer::ILayoutIgnorer() { detail::UiPartsChanged(); }
ILayoutIgnorer::ILayoutIgnorer(const ILayoutIgnorer&) { detail::UiPartsChanged(); }
ILayoutIgnorer::~ILayoutIgnorer() { detail::UiPartsChanged(); }

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    // Widths must be finished before heights are gathered: GridLayoutGroup, for one, reads its
    // final width to work out how many rows it needs.
    for (int axis = 0; axis < 2; ++axis) {
        GatherInputs(root, axis);
        RunControllers(root, axis);
    }
}

ENGINE_REGISTER_COMPONENT(LayoutElement, Component) {
    // The registered names are those of the interface's methods; the members are named differently
    // because a field and a method cannot share a name in one class.
    type.Field("ignoreLayout", &LayoutElement::ignore);
    type.Field("minWidth", &LayoutElement::minWidthValue);
    type.Field("minHeight", &LayoutElement::minHeightValue);
    type.Field("preferredWidth", &LayoutElement::preferredWidthValue);
    type.Field("preferredHeight", &LayoutElement::preferredHeightValue);
    type.Field("flexibleWidth", &LayoutElement::flexibleWidthValue);
    type.Field("flexibleHeight", &LayoutElement::flexibleHeightValue);
    type.Field("layoutPriority", &LayoutElement::priority);
}

}  // namespace engine
