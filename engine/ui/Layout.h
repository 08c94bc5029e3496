// Layout: the interfaces of elements that report sizes and controllers that set them,
// the per-frame layout pass, and the LayoutElement component.
//
// The pass runs per canvas: horizontal sizes are gathered bottom-up, then controllers
// (content size fitters first, then layout groups) set widths top-down; the same then
// for heights, so a text's height can follow the width it was given. Where several
// components of one object report a size, the highest layoutPriority wins, and among
// equals the largest value; a negative value means "no opinion".
#pragma once

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

class ILayoutElement {
public:
    ILayoutElement();
    ILayoutElement(const ILayoutElement&);
    ILayoutElement& operator=(const ILayoutElement&) = default;
    virtual ~ILayoutElement();
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    virtual int layoutPriority() const { return 0; }
};

class ILayoutController {
public:
    ILayoutController();
    ILayoutController(const ILayoutController&);
    ILayoutController& operator=(const ILayoutController&) = default;
    virtual ~ILayoutController();
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// A controller that sets its own rectangle: runs before the others on its object.
class ILayoutSelfController : public ILayoutController {};

class ILayoutIgnorer {
public:
    ILayoutIgnorer();
    ILayoutIgnorer(const ILayoutIgnorer&);
    ILayoutIgnorer& operator=(const ILayoutIgnorer&) = default;
    virtual ~ILayoutIgnorer();
    virtual bool ignoreLayout() const = 0;
};

namespace LayoutUtility {
float GetMinSize(const RectTransform* rect, int axis);
float GetPreferredSize(const RectTransform* rect, int axis);  // never below the minimum
float GetFlexibleSize(const RectTransform* rect, int axis);
// Whether a child takes part in its parent's layout group.
bool TakesPartInLayout(const RectTransform* rect);
}  // namespace LayoutUtility

namespace LayoutRebuilder {
// Lays out the tree under `root` now (both axes).
void ForceRebuildLayoutImmediate(RectTransform* root);
}  // namespace LayoutRebuilder

// Overrides the sizes an element reports to its layout group.
class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    bool ignore = false;  // registered as "ignoreLayout"
    float minWidthValue = -1, minHeightValue = -1;
    float preferredWidthValue = -1, preferredHeightValue = -1;
    float flexibleWidthValue = -1, flexibleHeightValue = -1;
    int priority = 1;

    float minWidth() const override { return minWidthValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return priority; }
    bool ignoreLayout() const override { return ignore; }
};

}  // namespace engine
