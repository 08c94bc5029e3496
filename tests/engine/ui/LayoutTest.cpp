/*
 * Checks how layout groups size and place their children, and how a fitter sizes a group from its
 * contents. A test builds a group, adds children with optional layout values, runs
 * Canvas::UpdateAll and compares boxes measured from the group's top-left corner. Changes to a
 * group or child take effect in these checks after another UpdateAll, so each new set of boxes
 * follows one. The priority test is the exception: it asks LayoutUtility directly.
 */
#include <gtest/gtest.h>

#include "engine/ui/LayoutGroup.h"
#include "support/UiFixture.h"

using namespace engine;
using testing_ui::UiFixture;

namespace {

class Layouts : public UiFixture {
public:
    // A group's object: anchored bottom-left of the screen with its pivot there too, so
    // world coordinates read as offsets from the group's bottom-left corner.
    RectTransform* Group(Vector2 size) {
        auto* g = Element("Group", nullptr, {0, 0}, {0, 0}, size);
        g->SetPivot({0, 0});
        return g;
    }
    // A value of -1 means not set, whereas 0 is a real value. If all four are left unset the child
    // gets no LayoutElement and has only its own size to offer. Names count up from C0 because
    // childCount is read before the child is added.
    RectTransform* Child(RectTransform* parent, Vector2 size, float prefW = -1, float prefH = -1,
                         float flexW = -1, float minW = -1) {
        auto* c =
            Element("C" + std::to_string(parent->childCount()), parent, {0.5f, 0.5f}, {0, 0}, size);
        if (prefW >= 0 || prefH >= 0 || flexW >= 0 || minW >= 0) {
            auto* e = c->gameObject()->AddComponent<LayoutElement>();
            e->preferredWidthValue = prefW;
            e->preferredHeightValue = prefH;
            e->flexibleWidthValue = flexW;
            e->minWidthValue = minW;
        }
        return c;
    }
    // x from the group's left, y from its top, width, height.
    static Vector4 Box(RectTransform* child, RectTransform* group) {
        // World y grows upwards but the expected boxes count down from the top, so y is the
        // distance between the two top edges. In a group 100 high, a child whose top is at 95 has
        // y = 5.
        const Rect c = child->worldRect(), g = group->worldRect();
        return {c.x - g.x, g.yMax() - c.yMax(), c.width, c.height};
    }
};

void ExpectBox(const Vector4& got, const Vector4& want) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 0.01f) << "component " << i;
}

}  // namespace

TEST_F(Layouts, HorizontalGroupSharesTheSurplusAmongExpandingChildren) {
    auto* g = Group({500, 100});
    auto* h = g->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->padding = {10, 10, 5, 5};
    h->spacing = 10;
    RectTransform* c[3];
    for (auto*& child : c) child = Child(g, {0, 0}, 100, 30);
    Canvas::UpdateAll();
    // preferred 340 in all; 160 left over, a third each
    const float w = 100 + 160.0f / 3;
    // The height is 100 - 5 - 5 = 90 rather than the preferred 30, because the children also
    // expand across the row.
    ExpectBox(Box(c[0], g), {10, 5, w, 90});
    ExpectBox(Box(c[1], g), {10 + w + 10, 5, w, 90});
    ExpectBox(Box(c[2], g), {10 + 2 * (w + 10), 5, w, 90});
    EXPECT_NEAR(h->preferredWidth(), 340, 1e-3f);
    // Preferred size comes from children and padding, 30 + 5 + 5, and not from the height the
    // group currently has.
    EXPECT_NEAR(h->preferredHeight(), 40, 1e-3f);

    // Not expanding, centred: the row of preferred sizes sits in the middle.
    h->childForceExpandWidth = h->childForceExpandHeight = false;
    // The row takes 320 of the 480 inside the padding, so it starts at 10 + 160 / 2 = 90 and the
    // third child at 90 + 2 * 110 = 310. Vertically, 5 + (90 - 30) / 2 = 35.
    h->childAlignment = TextAnchor::MiddleCenter;
    Canvas::UpdateAll();
    ExpectBox(Box(c[0], g), {90, 35, 100, 30});
    ExpectBox(Box(c[2], g), {310, 35, 100, 30});

    // Too narrow: sizes shrink from preferred towards minimum (here 40).
    for (auto* child : c) child->gameObject()->GetComponent<LayoutElement>()->minWidthValue = 40;
    // That is 250 wide. The minimums need 160 and the preferred sizes 340, so each child gets 40 +
    // 60 / 2 = 70.
    g->SetSizeDelta({20 + 20 + 120 + 90, 100});  // half way between all-min and all-preferred
    Canvas::UpdateAll();
    ExpectBox(Box(c[0], g), {10, 35, 70, 30});
    ExpectBox(Box(c[1], g), {90, 35, 70, 30});
}

TEST_F(Layouts, FlexibleWidthsSplitTheRestInProportion) {
    auto* g = Group({400, 50});
    auto* h = g->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->childForceExpandWidth = false;
    auto* a = Child(g, {0, 0}, 100, -1, 1);
    auto* b = Child(g, {0, 0}, 0, -1, 3);
    // The inactive child and the ignored one each ask for 500, more than the whole group, so
    // counting either would visibly upset the split.
    auto* hidden = Child(g, {0, 0}, 500);
    hidden->gameObject()->SetActive(false);
    auto* ignored = Child(g, {30, 30}, 500);
    ignored->gameObject()->GetComponent<LayoutElement>()->ignore = true;
    Canvas::UpdateAll();
    // Preferred widths take 100 of the 400. The other 300 is split 1 : 3, giving 100 + 75 = 175
    // and 0 + 225 = 225.
    ExpectBox(Box(a, g), {0, 0, 175, 50});
    ExpectBox(Box(b, g), {175, 0, 225, 50});
    EXPECT_EQ(ignored->sizeDelta(), Vector2(30, 30));
}

TEST_F(Layouts, VerticalGroupWithoutSizeControlStacksChildrenAsTheyAre) {
    auto* g = Group({300, 400});
    auto* v = g->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->childControlWidth = v->childControlHeight = false;
    v->childForceExpandWidth = v->childForceExpandHeight = false;
    v->spacing = 5;
    // The order is left, right, top, bottom. The right padding puts the children's right edge at
    // 300 - 20 = 280, so the 100 wide child starts at 180 and the 200 wide one at 80.
    v->padding = {0, 20, 10, 0};
    v->childAlignment = TextAnchor::UpperRight;
    auto* a = Child(g, {100, 40});
    auto* b = Child(g, {200, 60});
    Canvas::UpdateAll();
    ExpectBox(Box(a, g), {180, 10, 100, 40});
    ExpectBox(Box(b, g), {80, 55, 200, 60});
    EXPECT_NEAR(v->preferredHeight(), 10 + 40 + 5 + 60, 1e-3f);
    // Across the stack the widest child decides: 200 plus the 20 of padding.
    EXPECT_NEAR(v->preferredWidth(), 220, 1e-3f);
}

TEST_F(Layouts, GridFillsRowsFromTheStartCorner) {
    auto* g = Group({400, 300});
    auto* grid = g->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 20};
    grid->padding = {5, 5, 5, 5};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    std::vector<RectTransform*> cells;
    // The children's own 1 x 1 size must not show in the result, since the grid gives each one the
    // cell size.
    for (int i = 0; i < 7; ++i) cells.push_back(Child(g, {1, 1}));
    Canvas::UpdateAll();
    // With three columns, cell i is in column i % 3 and row i / 3, at x = 5 + 110 * column and y =
    // 5 + 70 * row. Cell 6 opens the third row at y = 145.
    ExpectBox(Box(cells[0], g), {5, 5, 100, 50});
    ExpectBox(Box(cells[2], g), {225, 5, 100, 50});
    ExpectBox(Box(cells[3], g), {5, 75, 100, 50});
    ExpectBox(Box(cells[6], g), {5, 145, 100, 50});
    EXPECT_NEAR(grid->preferredHeight(), 5 + 3 * 50 + 2 * 20 + 5, 1e-3f);
    EXPECT_NEAR(grid->preferredWidth(), 5 + 3 * 100 + 2 * 10 + 5, 1e-3f);

    // The start corner changes the order within the block of cells, not where the block sits. The
    // two columns needed for seven cells stay at the left of the group, and the first cell takes
    // the right one at x = 115.
    grid->startCorner = GridLayoutGroup::Corner::UpperRight;
    grid->startAxis = GridLayoutGroup::StartAxis::Vertical;
    grid->constraint = GridLayoutGroup::Constraint::Flexible;
    Canvas::UpdateAll();
    // 4 rows fit in 300 (5 + 4 * 70 - 20 + 5); columns run down first, from the right.
    ExpectBox(Box(cells[0], g), {5 + 110, 5, 100, 50});
    // The last cell of the first column, three rows down: 5 + 3 * 70 = 215. Cell 4 then opens the
    // second column at the top.
    ExpectBox(Box(cells[3], g), {5 + 110, 5 + 210, 100, 50});
    ExpectBox(Box(cells[4], g), {5, 5, 100, 50});
}

TEST_F(Layouts, ContentSizeFitterGrowsTheListWithItsItems) {
    // A list content hung from the top of its parent, as scroll views hold it.
    auto* g = Element("Content", nullptr, {0, 1}, {0, 0}, {300, 0});
    g->SetPivot({0, 1});
    auto* v = g->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->spacing = 10;
    v->padding = {0, 0, 20, 20};
    v->childForceExpandHeight = false;
    auto* fit = g->gameObject()->AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 4; ++i) Child(g, {0, 0}, -1, 80);
    Canvas::UpdateAll();
    EXPECT_NEAR(g->rect().height, 20 + 4 * 80 + 3 * 10 + 20, 1e-3f);
    EXPECT_NEAR(g->worldRect().yMax(), 1080, 1e-3f);  // grows downwards from its top
    Child(g, {0, 0}, -1, 80);
    // One child is added and another hidden before the same update, so four still count and the
    // height stays at 390. Hidden children take up neither height nor spacing.
    g->GetChild(0)->gameObject()->SetActive(false);
    Canvas::UpdateAll();
    EXPECT_NEAR(g->rect().height, 20 + 4 * 80 + 3 * 10 + 20, 1e-3f);
    Child(g, {0, 0}, -1, 80);
    Canvas::UpdateAll();
    EXPECT_NEAR(g->rect().height, 20 + 5 * 80 + 4 * 10 + 20, 1e-3f);

    fit->horizontalFit = ContentSizeFitter::FitMode::MinSize;
    // Child 0 is hidden, so the minimum goes on a child that still counts. There is no side
    // padding, so the fitted width is exactly 120.
    g->GetChild(1)->gameObject()->GetComponent<LayoutElement>()->minWidthValue = 120;
    Canvas::UpdateAll();
    EXPECT_NEAR(g->rect().width, 120, 1e-3f);
}

TEST_F(Layouts, HighestPriorityLayoutElementDecides) {
    auto* c = Element("C", nullptr, {0, 0}, {0, 0}, {10, 10});
    auto* low = c->gameObject()->AddComponent<LayoutElement>();
    low->preferredWidthValue = 300;
    low->priority = 1;
    auto* high = c->gameObject()->AddComponent<LayoutElement>();
    high->preferredWidthValue = 50;
    high->priority = 2;
    // The higher priority wins although its value is the smaller one. The second argument, 0,
    // selects the horizontal axis.
    EXPECT_EQ(LayoutUtility::GetPreferredSize(c, 0), 50);
    high->priority = 1;  // equal priorities: the larger value
    EXPECT_EQ(LayoutUtility::GetPreferredSize(c, 0), 300);
    high->minWidthValue = 400;  // preferred never below min
    EXPECT_EQ(LayoutUtility::GetPreferredSize(c, 0), 400);
    EXPECT_EQ(LayoutUtility::GetFlexibleSize(c, 0), 0);
}
