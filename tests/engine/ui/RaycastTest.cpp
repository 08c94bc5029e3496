/*
 * Checks which object the pointer finds at a screen point. Tests arrange overlapping targets, then
 * change one condition at a time, such as sibling order, sorting order, group flags or masks, and
 * ask again through Top. Coordinates are screen pixels with (960, 540) as the centre, where most
 * targets are stacked. The last test moves the pointer instead and asks the event system whether
 * it is over the UI.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "support/UiFixture.h"

using namespace engine;
using testing_ui::UiFixture;

namespace {

class HitTest : public UiFixture {
protected:
    // What the pointer finds at a screen point after the canvases are updated.
    std::string Top(Vector2 p) {
        // Updating first lets changes made just before the call, such as a new sibling order or a
        // disabled mask, count in the answer.
        Canvas::UpdateAll();
        std::vector<RaycastResult> hits;
        EventSystem::RaycastAll(p, hits);
        // Hits are ordered with the topmost first, and an empty string stands for no hit.
        return hits.empty() ? "" : hits.front().gameObject->name();
    }
};

}  // namespace

TEST_F(HitTest, TopmostGraphicInDrawingOrderWins) {
    Target("Back", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 400});
    auto* front = Target("Front", nullptr, {0.5f, 0.5f}, {0, 0}, {100, 100});
    EXPECT_EQ(Top({960, 540}), "Front");
    // Front reaches 50 from the centre and Back 200, so 150 to the right meets only Back and 250
    // meets neither.
    EXPECT_EQ(Top({960 + 150, 540}), "Back");
    EXPECT_EQ(Top({960 + 250, 540}), "");
    front->SetAsFirstSibling();  // now drawn first, under Back
    EXPECT_EQ(Top({960, 540}), "Back");
    front->gameObject()->GetComponent<Image>()->raycastTarget = false;
    // Front is on top again, so Back can only be found because Front no longer takes the pointer.
    front->SetAsLastSibling();
    EXPECT_EQ(Top({960, 540}), "Back");
    front->gameObject()->GetComponent<Image>()->raycastTarget = true;
    front->gameObject()->SetActive(false);
    EXPECT_EQ(Top({960, 540}), "Back");
}

TEST_F(HitTest, HigherSortingOrderCanvasIsOnTop) {
    Target("Low", nullptr, {0.5f, 0.5f}, {0, 0}, {100, 100});
    GameObject* overlay = GameObject::Create("Overlay");
    overlay->AddComponent<RectTransform>();
    // This canvas gets no GraphicRaycaster at first and its graphics are found all the same;
    // adding a disabled one is what later turns the pointer away.
    auto* top = overlay->AddComponent<Canvas>();
    Target("High", overlay->transform(), {0.5f, 0.5f}, {0, 0}, {100, 100});
    top->sortingOrder = -1;
    EXPECT_EQ(Top({960, 540}), "Low");
    // Order -1 puts the overlay below the fixture's canvas and 1 puts it above. Nothing else
    // changes between the two checks.
    top->sortingOrder = 1;
    EXPECT_EQ(Top({960, 540}), "High");
    // A canvas whose ray caster is switched off lets the pointer through.
    overlay->AddComponent<GraphicRaycaster>()->SetEnabled(false);
    EXPECT_EQ(Top({960, 540}), "Low");
}

TEST_F(HitTest, CanvasGroupsThatDoNotBlockLetThePointerThrough) {
    Target("Under", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 400});
    auto* panel = Element("Panel", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 400});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    auto* button = Target("Button", panel, {0.5f, 0.5f}, {0, 0}, {100, 100});
    EXPECT_EQ(Top({960, 540}), "Button");
    group->blocksRaycasts = false;
    EXPECT_EQ(Top({960, 540}), "Under");
    // A group below that ignores its parents blocks again.
    auto* own = button->gameObject()->AddComponent<CanvasGroup>();
    own->ignoreParentGroups = true;
    EXPECT_EQ(Top({960, 540}), "Button");
    // The button follows its parent group again, so the last step shows that disabling that group
    // is enough to lift its effect.
    own->ignoreParentGroups = false;
    EXPECT_EQ(Top({960, 540}), "Under");
    group->SetEnabled(false);
    EXPECT_EQ(Top({960, 540}), "Button");
}

TEST_F(HitTest, MasksCutOffWhatLiesOutsideThem) {
    auto* view = Target("View", nullptr, {0.5f, 0.5f}, {0, 0}, {200, 200});
    auto* mask = view->gameObject()->AddComponent<RectMask2D>();
    Target("Inside", view, {0.5f, 0.5f}, {0, 0}, {50, 50});
    Target("Overhang", view, {0.5f, 0.5f}, {120, 0}, {100, 50});  // x 1030..1130, view ends 1060
    // The view covers 860..1060 in x. At 1040 Overhang is still inside it, while at 1100 it is cut
    // off and nothing else lies there.
    EXPECT_EQ(Top({960, 540}), "Inside");
    EXPECT_EQ(Top({1040, 540}), "Overhang");
    EXPECT_EQ(Top({1100, 540}), "");
    mask->SetEnabled(false);
    EXPECT_EQ(Top({1100, 540}), "Overhang");

    // A stencil-style mask clips to its graphic's rectangle, even when the graphic is hidden.
    auto* m = view->gameObject()->AddComponent<Mask>();
    m->showMaskGraphic = false;
    EXPECT_EQ(Top({1100, 540}), "");
    // This is 60 above the centre, beyond Inside's half height of 25. The view is found even
    // though its graphic is not shown.
    EXPECT_EQ(Top({960, 600}), "View");
}

TEST_F(HitTest, PointerOverTheUiIsReportedToTheGame) {
    Target("Button", nullptr, {0.5f, 0.5f}, {0, 0}, {100, 100});
    MoveTo({100, 100});
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject());
    MoveTo({960, 540});
    EXPECT_TRUE(eventSystem->IsPointerOverGameObject());
    EXPECT_EQ(EventSystem::current(), eventSystem);
}
