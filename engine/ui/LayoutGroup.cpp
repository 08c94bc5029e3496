/*
 * Measures and places the children of layout groups, and fits a rectangle to its content. The
 * horizontal input call refills the child list that the vertical input call and the placing
 * methods reuse, so it has to come first in a pass. Each input call leaves minimum, preferred and
 * flexible totals for its axis in total_; the row and column groups share out space from these
 * when placing, while the grid works from its fixed cell size. Positions count from the left and
 * top edges. ContentSizeFitter works apart from the groups and resizes its own rectangle.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// --- LayoutGroup ------------------------------------------------------------------------

// Children are found anew by the layout pass; a copy must not keep the original's.
LayoutGroup::LayoutGroup(const LayoutGroup& other)
    : Component(other),
      ILayoutElement(other),
      ILayoutController(other),
      padding(other.padding),
      childAlignment(other.childAlignment) {}

RectTransform* LayoutGroup::rectTransform() const { return RectTransform::Of(transform()); }

// Inactive children and those that ask to be ignored are left out, so they get neither space nor a
// position. The rest keep the order of the transform's children.
void LayoutGroup::CollectChildren() {
    children_.clear();
    for (Transform* child : transform()->children()) {
        auto* rt = RectTransform::Of(child);
        if (rt && LayoutUtility::TakesPartInLayout(rt)) children_.push_back(rt);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    total_[axis] = {min, preferred, flexible};
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment);
    // The alignment value counts row by row through a three by three table: the remainder is the
    // column, the quotient the row. Value 5 gives 1 across (right) and 0.5 down (middle).
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required =
        requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    const Rect r = rectTransform()->rect();
    const float available = axis == 0 ? r.width : r.height;
    // In a width of 300 with 10 of padding on each side, content of 180 leaves a surplus of 100
    // and, centred, starts at 10 + 50 = 60. Content that is too large makes the surplus negative,
    // and centring then lets it stick out on both sides.
    const float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    if (!child) return;
    child->SetInsetAndSizeFromParentEdge(
        axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    if (!child) return;
    // Moves the child only: its present sizeDelta is handed back as the size.
    SetChildAlongAxis(child, axis, pos, child->sizeDelta()[axis]);
}

// --- HorizontalOrVerticalLayoutGroup ----------------------------------------------------

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
    CalcAlongAxis(0);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1); }

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool control,
                                                    bool expand, float& min, float& preferred,
                                                    float& flexible) const {
    // An uncontrolled child keeps the size it has, so minimum and preferred are equal and it asks
    // for no spare space.
    if (!control) {
        min = child->sizeDelta()[axis];
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Forced expansion gives each child at least one share of the spare space. For an uncontrolled
    // child only the space around it grows, and the child is aligned inside that.
    if (expand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) {
    const float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPref = combinedPadding, totalFlex = 0;
    // True for the axis across the line of children: widths in a vertical group, heights in a
    // horizontal one. There the largest child decides; along the line the sizes add up.
    const bool alongOtherAxis = vertical_ != (axis == 1);
    for (RectTransform* child : rectChildren()) {
        float min, pref, flex;
        GetChildSizes(child, axis, control, expand, min, pref, flex);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPref = std::max(pref + combinedPadding, totalPref);
            totalFlex = std::max(flex, totalFlex);
        } else {
            totalMin += min + spacing;
            totalPref += pref + spacing;
            totalFlex += flex;
        }
    }
    // The loop added a spacing per child, one more than there are gaps. Three children of 50 with
    // a spacing of 10 come to 180, less 10 makes 170 plus padding. An empty group has no spacing
    // to take back.
    if (!alongOtherAxis && !rectChildren().empty()) {
        totalMin -= spacing;
        totalPref -= spacing;
    }
    // SetChildrenAlongAxis divides by preferred minus minimum, which must not be negative.
    totalPref = std::max(totalMin, totalPref);
    SetLayoutInputForAxis(totalMin, totalPref, totalFlex, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    const Rect r = rectTransform()->rect();
    const float size = axis == 0 ? r.width : r.height;
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = vertical_ != (axis == 1);
    const float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    if (alongOtherAxis) {
        const float inner = size - combinedPadding;
        for (RectTransform* child : rectChildren()) {
            float min, pref, flex;
            GetChildSizes(child, axis, control, expand, min, pref, flex);
            // A flexible child may fill the inner space, another stops at its preferred size, and
            // neither goes below its minimum. With an inner size of 200, a child of minimum 50 and
            // preferred 120 gets 120, or 200 if flexible; a minimum of 250 stays 250 and sticks
            // out. The inner max keeps the clamp's bounds in order.
            const float required = std::clamp(inner, min, std::max(min, flex > 0 ? size : pref));
            const float start = GetStartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // The child keeps its size and is aligned within its space: 80 wide in a space of
                // 200, centred, it moves in by 60.
                const float inCell = (required - child->sizeDelta()[axis]) * alignment;
                SetChildAlongAxis(child, axis, start + inCell);
            }
        }
        return;
    }
    float pos = axis == 0 ? padding.left : padding.top;
    float flexMultiplier = 0;
    const float surplus = size - totalPreferred(axis);
    if (surplus > 0) {
        // If no child is flexible, the line moves as a whole by the alignment; the padding is
        // taken off because GetStartOffset adds it again. Otherwise the surplus is split by
        // flexible size: 90 to spare over sizes 1 and 2 gives 30 and 60.
        if (totalFlexible(axis) == 0)
            pos = GetStartOffset(axis, totalPreferred(axis) - combinedPadding);
        else if (totalFlexible(axis) > 0) flexMultiplier = surplus / totalFlexible(axis);
    }
    float minMaxLerp = 0;
    // Between the two totals each child grows by the same fraction of its own range. With totals
    // of 100 and 200 and a size of 150 the fraction is 0.5, so a child of 20 to 60 gets 40. Below
    // the minimum total it stays 0 and the line runs over the edge. Equal totals leave no range,
    // and the test avoids a division by zero.
    if (totalMin(axis) != totalPreferred(axis))
        minMaxLerp = std::clamp((size - totalMin(axis)) / (totalPreferred(axis) - totalMin(axis)),
                                0.0f, 1.0f);
    for (RectTransform* child : rectChildren()) {
        float min, pref, flex;
        GetChildSizes(child, axis, control, expand, min, pref, flex);
        // The flexible part is above zero only once the group exceeds its preferred total, so
        // children reach their preferred sizes before any of them stretches.
        const float childSize = min + (pref - min) * minMaxLerp + flex * flexMultiplier;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const float inCell = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildAlongAxis(child, axis, pos + inCell);
        }
        // Steps on by the space given out, not by the child's own size, so an uncontrolled child
        // does not pull the next one closer.
        pos += childSize + spacing;
    }
}

// --- GridLayoutGroup --------------------------------------------------------------------

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
    const int count = static_cast<int>(rectChildren().size());
    int minColumns = 1, preferredColumns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        // Children per row, rounded up: 7 in 3 rows need 3 columns. The small amount taken off
        // keeps a rounding error just above a whole number from adding a column.
        minColumns = preferredColumns = static_cast<int>(
            std::ceil(count / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
    } else {
        minColumns = 1;
        // Without a constraint the grid prefers to be nearly square: the root of 10 is about 3.16,
        // so ten children ask for 4 columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    // Each column counts with a spacing and the one too many is taken off: 3 columns of 100 with a
    // spacing of 10 make 330 - 10 = 320 plus padding. The flexible size of -1 means no opinion.
    SetLayoutInputForAxis(padding.horizontal() +
                              (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
                          padding.horizontal() +
                              (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) -
                              spacing.x,
                          -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(rectChildren().size());
    int minRows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(
            std::ceil(count / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = std::max(1, constraintCount);
    } else {
        // The number of rows depends on how many columns fit, so this needs the width already set
        // by the horizontal pass.
        const float width = rectTransform()->rect().width;
        // Adding one spacing makes up for the gap the last column lacks: an inner width of 320
        // with cells of 100 and gaps of 10 becomes 330 / 110 = 3. The 0.001 keeps rounding from
        // losing a column that just fits.
        const int cellCountX = std::max(
            1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                           (cellSize.x + spacing.x))));
        minRows = static_cast<int>(std::ceil(count / static_cast<float>(cellCountX)));
    }
    const float minSpace =
        padding.vertical() + (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
    // Minimum and preferred are the same, since the grid cannot do with fewer rows at this width.
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& kids = rectChildren();
    const int count = static_cast<int>(kids.size());
    // Sizes first (both axes at once, as cells are fixed), positions in the vertical pass.
    if (axis == 0) {
        for (RectTransform* child : kids) {
            // Both anchors sit on the parent's top left corner, so the cell does not stretch with
            // the parent.
            child->SetAnchorMin({0, 1});
            child->SetAnchorMax({0, 1});
            child->SetSizeDelta(cellSize);
        }
        return;
    }
    const Rect r = rectTransform()->rect();
    int cellCountX = 1, cellCountY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = std::max(1, constraintCount);
        // Division rounded up: 7 children in 3 columns give 2 full rows and 1 more. If they fit in
        // one row, the count stays 1.
        if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = std::max(1, constraintCount);
        if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
    } else {
        // A cell step of zero or less cannot be divided by, so the count is taken as unlimited and
        // cut down to the number of children below.
        cellCountX = cellSize.x + spacing.x <= 0
                         ? INT_MAX
                         : std::max(1, static_cast<int>(std::floor(
                                           (r.width - padding.horizontal() + spacing.x + 0.001f) /
                                           (cellSize.x + spacing.x))));
        cellCountY = cellSize.y + spacing.y <= 0
                         ? INT_MAX
                         : std::max(1, static_cast<int>(std::floor(
                                           (r.height - padding.vertical() + spacing.y + 0.001f) /
                                           (cellSize.y + spacing.y))));
    }
    // The value splits into two flips: odd starts at the right, 2 and above at the bottom. Value 3
    // does both and starts at the bottom right.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    const auto ceilDiv = [count](int per) {
        return static_cast<int>(std::ceil(count / static_cast<float>(std::max(1, per))));
    };
    if (startAxis == StartAxis::Horizontal) {
        // The cells really used are limited by the children, so that alignment works on the
        // block's true extent. With room for 4 columns and 6 rows, 5 children use 4 columns and 2
        // rows.
        cellsPerMainAxis = cellCountX;
        actualX = std::clamp(cellCountX, 1, std::max(1, count));
        actualY = std::clamp(cellCountY, 1, std::max(1, ceilDiv(cellsPerMainAxis)));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, std::max(1, count));
        actualX = std::clamp(cellCountX, 1, std::max(1, ceilDiv(cellsPerMainAxis)));
    }
    const Vector2 required(
        static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
        static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y);
    // The block is aligned as a whole; a last row that is not full gets no alignment of its own.
    const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < count; ++i) {
        int px, py;
        if (startAxis == StartAxis::Horizontal) {
            // In rows of 4, the child at index 5 lands in column 1 of row 1, both counted from 0.
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        // Mirrors within the cells in use: of 4 columns, column 1 becomes column 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        // Even x waits for the vertical pass, because with a vertical start axis the column
        // depends on how many rows fit the height.
        SetChildAlongAxis(kids[i], 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(px),
                          cellSize.x);
        SetChildAlongAxis(kids[i], 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(py),
                          cellSize.y);
    }
}

// --- ContentSizeFitter ------------------------------------------------------------------

void ContentSizeFitter::Fit(int axis) {
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    auto* rt = RectTransform::Of(transform());
    if (mode == FitMode::Unconstrained || !rt) return;
    // The size comes from the components on this same object, for example a layout group's totals,
    // so the input for this axis must have been gathered before.
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                : LayoutUtility::GetPreferredSize(rt, axis);
    const auto a = axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical;
    const Rect r = rt->rect();
    // An unchanged size is not set again, so a settled layout leaves the rectangle untouched.
    if ((axis == 0 ? r.width : r.height) != size) rt->SetSizeWithCurrentAnchors(a, size);
}

// --- registration -----------------------------------------------------------------------

ENGINE_REGISTER_COMPONENT(LayoutGroup, Component) {
    type.Property("padding", &LayoutGroup::paddingVector, &LayoutGroup::SetPaddingVector);
    type.Field("childAlignment", &LayoutGroup::childAlignment);
}

ENGINE_REGISTER_COMPONENT(HorizontalOrVerticalLayoutGroup, LayoutGroup) {
    type.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    type.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    type.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
    type.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    type.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
}

// Neither type adds fields; the ones they share are registered on their parent type.
ENGINE_REGISTER_COMPONENT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup) {}
ENGINE_REGISTER_COMPONENT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup) {}

ENGINE_REGISTER_COMPONENT(GridLayoutGroup, LayoutGroup) {
    type.Field("cellSize", &GridLayoutGroup::cellSize);
    type.Field("spacing", &GridLayoutGroup::spacing);
    type.Field("startCorner", &GridLayoutGroup::startCorner);
    type.Field("startAxis", &GridLayoutGroup::startAxis);
    type.Field("constraint", &GridLayoutGroup::constraint);
    type.Field("constraintCount", &GridLayoutGroup::constraintCount);
}

ENGINE_REGISTER_COMPONENT(ContentSizeFitter, Component) {
    type.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
    type.Field("verticalFit", &ContentSizeFitter::verticalFit);
}

}  // namespace engine
