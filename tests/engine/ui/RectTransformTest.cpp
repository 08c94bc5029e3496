/*
 * Checks how anchors, pivot, size and anchored position become a rectangle on screen, and how that
 * result holds up when things change. Table-driven tests cover single placements and the canvas
 * scale for different screens. The others resize parents, move, re-parent and copy elements,
 * convert screen points, and load a scene from text. Expected values are mostly world rectangles
 * in screen pixels with the origin at the bottom left.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneLoader.h"
#include "support/UiFixture.h"

using namespace engine;
using testing_ui::UiFixture;

namespace {

struct PlacementCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect expected;  // screen pixels on a 1920 x 1080 canvas
};

// Size is the anchor span plus sizeDelta, and the pivot lies at its share of that span plus
// anchoredPosition. For "stretched both ways" the size is 1920 - 40 by 1080 - 60 and the pivot is
// at (950, 530). The left edge is then 950 - 940 = 10 and the bottom 530 - 510 = 20.
const PlacementCase kPlacements[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {910, 515, 100, 50}},
    {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {200, 100}, {10, 20}, {10, 20, 200, 100}},
    {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {100, 100}, {-10, -10}, {1810, 970, 100, 100}},
    {"pivot moves the rectangle, not the anchor point",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 1},
     {100, 50},
     {0, 0},
     {960, 490, 100, 50}},
    {"stretched both ways",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {-40, -60},
     {-10, -10},
     {10, 20, 1880, 1020}},
    {"stretched across, hanging from its top",
     {0, 0.5f},
     {1, 0.5f},
     {0.5f, 1},
     {-100, 80},
     {0, 0},
     {50, 460, 1820, 80}},
    {"anchors spanning a middle band",
     {0.25f, 0.75f},
     {0.75f, 0.75f},
     {0, 1},
     {0, 100},
     {0, 0},
     {480, 710, 960, 100}},
};

class Placement : public UiFixture, public ::testing::WithParamInterface<PlacementCase> {};

void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_NEAR(got.width, want.width, 0.01f);
    EXPECT_NEAR(got.height, want.height, 0.01f);
}

}  // namespace

TEST_P(Placement, GivesTheRectangleOnScreen) {
    const PlacementCase& c = GetParam();
    auto* rt = Element("R", nullptr, c.anchorMin, {0, 0}, {0, 0});
    rt->SetAnchorMax(c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchoredPosition);
    ExpectRect(rt->worldRect(), c.expected);
    // offsets describe the same rectangle from the anchors' corners
    auto* twin = Element("Twin", nullptr, c.anchorMin, {0, 0}, {0, 0});
    twin->SetAnchorMax(c.anchorMax);
    twin->SetPivot(c.pivot);
    // offsetMin runs from the lower-left anchor corner to the rectangle's lower-left corner, and
    // offsetMax does the same at the upper right. For "stretched both ways" they are (10, 20) and
    // (-30, -40).
    twin->SetOffsetMin(rt->offsetMin());
    twin->SetOffsetMax(rt->offsetMax());
    ExpectRect(twin->worldRect(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Placement, ::testing::ValuesIn(kPlacements), [](const auto& info) {
    std::string n = info.param.name;
    // GoogleTest accepts only letters, digits and underscores in these names, so "top-right
    // corner" becomes "top_right_corner". Names must also stay unique after this, so two rows may
    // not differ in punctuation alone. The cast is needed because isalnum is undefined for
    // negative values.
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST_F(UiFixture, CornersAreBottomLeftTopLeftTopRightBottomRight) {
    auto* rt = Element("R", nullptr, {0, 0}, {0, 0}, {10, 20});
    // With the pivot and both anchors at the screen's corner, the rectangle starts at the origin
    // and the corners can be read straight from its size.
    rt->SetPivot({0, 0});
    Vector3 c[4];
    rt->GetWorldCorners(c);
    EXPECT_EQ(Vector2(c[0]), Vector2(0, 0));
    EXPECT_EQ(Vector2(c[1]), Vector2(0, 20));
    EXPECT_EQ(Vector2(c[2]), Vector2(10, 20));
    EXPECT_EQ(Vector2(c[3]), Vector2(10, 0));
}

TEST_F(UiFixture, ChildrenFollowTheirParentsRectangle) {
    auto* parent = Element("Parent", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 200});
    auto* child = Element("Child", parent, {1, 0}, {0, 0}, {50, 50});
    child->SetPivot({1, 0});
    // The parent covers x 760..1160 and y 440..640. The child's lower-right corner is pinned to
    // the parent's, so it starts at 1160 - 50 = 1110.
    ExpectRect(child->worldRect(), {1110, 440, 50, 50});
    parent->SetSizeDelta({600, 200});  // grows both ways from its centre
    ExpectRect(child->worldRect(), {1210, 440, 50, 50});
    // Only the world rectangle moved; the stored offset from the anchor is untouched by the
    // parent's new size.
    EXPECT_EQ(child->anchoredPosition(), Vector2(0, 0));
    auto* fill = Element("Fill", parent, {0, 0}, {0, 0}, {0, 0});
    fill->Stretch();
    ExpectRect(fill->worldRect(), {660, 440, 600, 200});
}

TEST_F(UiFixture, SizeWithCurrentAnchorsAndInsetFromEdges) {
    auto* parent = Element("Parent", nullptr, {0, 0}, {0, 0}, {400, 200});
    parent->SetPivot({0, 0});
    auto* band = Element("Band", parent, {0, 0}, {0, 0}, {0, 0});
    band->SetAnchorMax({0.5f, 1});
    band->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    band->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 150);
    // The anchors span 0.5 * 400 = 200 across and 200 up. A width of 300 therefore needs +100, and
    // a height of 150 needs -50.
    EXPECT_EQ(band->sizeDelta(), Vector2(100, -50));
    EXPECT_NEAR(band->rect().width, 300, 1e-4f);
    EXPECT_NEAR(band->rect().height, 150, 1e-4f);

    auto* pinned = Element("Pinned", parent, {0.5f, 0.5f}, {0, 0}, {0, 0});
    pinned->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 40);
    pinned->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 5, 60);
    // The right edge is at 400 - 5 = 395 and the top at 200 - 10 = 190. Taking off 60 and 40 gives
    // the corner (335, 150).
    ExpectRect(pinned->worldRect(), {335, 150, 60, 40});
}

TEST_F(UiFixture, MovingThroughTheTransformMovesTheAnchoredPosition) {
    auto* parent = Element("Parent", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 200});
    auto* rt = Element("R", parent, {0, 0}, {10, 10}, {20, 20});
    rt->SetLocalPosition(rt->localPosition() + Vector3(5, -3, 0));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(15, 7));
    parent->SetSizeDelta({200, 100});  // the new anchored position holds against the new corner
    // The smaller parent has its lower-left corner at (860, 490). The pivot sits (15, 7) from
    // there, and the last -10 goes from the pivot to the element's corner.
    ExpectRect(rt->worldRect(), {860 + 15 - 10, 490 + 7 - 10, 20, 20});

    // Re-parenting keeping the world placement re-derives the anchored position.
    auto* other = Element("Other", nullptr, {0, 0}, {0, 0}, {100, 100});
    other->SetPivot({0, 0});
    const Rect before = rt->worldRect();
    rt->SetParent(other, true);
    ExpectRect(rt->worldRect(), before);
    // The new parent's corner is the world origin and the element's anchor is on it, so the
    // anchored position equals the world position of the pivot, which is the centre.
    EXPECT_EQ(rt->anchoredPosition(), Vector2(before.center()));
    // ... and keeping the local placement keeps the anchored position.
    rt->SetParent(parent, false);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(before.center()));
}

TEST_F(UiFixture, InstantiatedElementKeepsItsPlacementUnderANewParent) {
    auto* list = Element("List", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 400});
    auto* item = Element("Item", list, {0, 1}, {30, -40}, {60, 20});
    auto* other = Element("Other", nullptr, {0, 0}, {0, 0}, {200, 200});
    GameObject* copy = GameObject::Instantiate(item->gameObject(), other);
    // The copy must have a RectTransform as its transform, not a plain one. The check below stops
    // the test before a null pointer is used.
    auto* rt = dynamic_cast<RectTransform*>(copy->transform());
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->anchorMin(), Vector2(0, 1));
    EXPECT_EQ(rt->sizeDelta(), Vector2(60, 20));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(30, -40));
    // The new parent is centred on the screen's origin, so its top-left corner, where the anchor
    // sits, is (-100, 100). The rest is the anchored offset and half the size.
    ExpectRect(rt->worldRect(), {-100 + 30 - 30, 100 - 40 - 10, 60, 20});
}

// The scaler: the canvas spans the screen in reference units.
struct ScalerCase {
    Vector2 screen;
    float match;
    float scale;
};

class Scaler : public UiFixture, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(Scaler, ScalesReferenceUnitsToTheScreen) {
    const ScalerCase& c = GetParam();
    SetScreen(c.screen.x, c.screen.y);
    canvas->matchWidthOrHeight = c.match;
    auto* full = Element("Full", nullptr, {0, 0}, {0, 0}, {0, 0});
    full->Stretch();
    auto* box = Element("Box", nullptr, {0, 0}, {0, 0}, {192, 108});
    box->SetPivot({0, 0});
    // The scale follows from the screen size and the match value set above, so the canvas has to
    // update before the rectangles are read.
    Canvas::UpdateAll();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    // rect() is in reference units and worldRect() in pixels. On a 1280 wide screen at scale 2/3
    // the stretched element is 1920 units wide but still 1280 pixels.
    EXPECT_NEAR(full->rect().width, c.screen.x / c.scale, 0.01f);
    EXPECT_NEAR(full->rect().height, c.screen.y / c.scale, 0.01f);
    ExpectRect(full->worldRect(), {0, 0, c.screen.x, c.screen.y});
    ExpectRect(box->worldRect(), {0, 0, 192 * c.scale, 108 * c.scale});
}

// Match 0 takes the width ratio and 1 the height ratio; between them the ratios blend as powers,
// not as a plain average. For 1080 x 1920 the ratios are 0.5625 and 1.7778, and at 0.5 the square
// root of their product is 1. For 2560 x 1080 it is the root of 1.3333, about 1.1547.
INSTANTIATE_TEST_SUITE_P(Cases, Scaler,
                         ::testing::Values(ScalerCase{{1920, 1080}, 0, 1},
                                           ScalerCase{{1280, 720}, 0, 2.0f / 3},
                                           ScalerCase{{1280, 720}, 1, 2.0f / 3},
                                           ScalerCase{{1080, 1920}, 0, 0.5625f},
                                           ScalerCase{{1080, 1920}, 1, 1920.0f / 1080},
                                           ScalerCase{{1080, 1920}, 0.5f, 1},
                                           ScalerCase{{2560, 1080}, 0.5f, 1.1547005f}));

TEST_F(UiFixture, ScreenPointsMapIntoAScaledRectangle) {
    SetScreen(960, 540);
    Canvas::UpdateAll();
    auto* rt = Element("R", nullptr, {0.5f, 0.5f}, {0, 0}, {200, 100});
    Vector2 local;
    // The screen is half the reference size, so one pixel is two units: 25 right and 10 down
    // become (50, -20). The assertion stops the test if the conversion fails, before local is
    // read.
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {480 + 25, 270 - 10}, local));
    EXPECT_NEAR(local.x, 50, 1e-3f);
    EXPECT_NEAR(local.y, -20, 1e-3f);
    // The 200 wide element covers 100 pixels here, 50 on either side of the centre, so 49 is
    // inside and 51 is not.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {480 + 49, 270}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {480 + 51, 270}));
}

namespace {

// A scene file's new element sits on its anchors, whatever the parent's pivot: an icon
// with only a size is centred in a button pivoted on its corner.
TEST(RectTransformFromScene, ANewElementSitsOnItsAnchors) {
    engine::Scene scene;
    ASSERT_TRUE(SceneLoader::LoadText(R"(<scene>
      <object name="Canvas"><RectTransform/><Canvas referenceResolution="1920 1080"/>
        <object name="Next">
          <RectTransform anchorMin="1 0" anchorMax="1 0" pivot="1 0" sizeDelta="260 136"
                         anchoredPosition="-48 56"/>
          <object name="Icon"><RectTransform sizeDelta="84 84"/></object>
        </object>
      </object></scene>)"));
    auto* button = dynamic_cast<RectTransform*>(GameObject::Find("Canvas/Next")->transform());
    auto* icon = dynamic_cast<RectTransform*>(GameObject::Find("Canvas/Next/Icon")->transform());
    ASSERT_TRUE(button && icon);
    EXPECT_EQ(icon->anchoredPosition(), Vector2(0, 0));
    // The button covers x 1612..1872 and y 56..192, so both centres should be (1742, 124). An icon
    // placed from the button's pivot would be centred on its corner (1872, 56) instead.
    const Vector2 centre = button->worldRect().center(), iconCentre = icon->worldRect().center();
    EXPECT_NEAR(iconCentre.x, centre.x, 0.01f);
    EXPECT_NEAR(iconCentre.y, centre.y, 0.01f);
}

}  // namespace
