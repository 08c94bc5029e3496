/*
 * Plays pointer gestures against a small UI tree and checks which events come out, and in what
 * order. SetUp builds a scroll view with one item and a separate button. The tests then drive the
 * pointer with Press, MoveTo, Release and Drag, and the event recorders and click listeners append
 * to one shared log. Comparing that log with an expected list covers missing events, extra events
 * and wrong order at once. Some tests also read the event system's or the scroll view's state in
 * the middle of a gesture.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "support/UiFixture.h"

using namespace engine;
using testing_ui::UiFixture;

namespace {

// A button inside a scroll view, and a free-standing button beside it:
//   List (scroll view, 400 x 400 at the screen centre) / Content (400 x 1200) / Item
//   Button (200 x 100, at the left of the screen)
class Gestures : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        list = Target("List", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 400});
        scroll = list->gameObject()->AddComponent<ScrollRect>();
        content = Element("Content", list, {0, 1}, {0, 0}, {400, 1200});
        content->SetPivot({0, 1});
        // The anchors now span the list's width, so sizeDelta x is added to that width and must be
        // 0 for a 400 wide content. Vertically the anchors still meet at the top, so 1200 is the
        // height itself.
        content->SetAnchorMax({1, 1});
        content->SetSizeDelta({0, 1200});
        scroll->content = content;
        scroll->horizontal = false;
        item = Target("Item", content, {0.5f, 1}, {0, -100}, {300, 100});
        button = Target("Button", nullptr, {0, 0.5f}, {200, 0}, {200, 100});
        // The listener writes to the same log as the button's recorder, so the tables can also
        // check that "Button:click" comes before "onClick".
        button->gameObject()->AddComponent<Button>()->onClick.AddListener(
            [this] { log.push_back("onClick"); });
        Canvas::UpdateAll();
    }

    RectTransform* list = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    RectTransform* item = nullptr;
    RectTransform* button = nullptr;
};

// Runs of "drag" collapse into one, so the tables stay readable.
std::vector<std::string> Squeeze(const std::vector<std::string>& in) {
    // An entry is dropped only when it equals the last one kept and contains ":drag". A repeated
    // "Item:down" therefore stays, and "Item:beginDrag" does not match because of its capital D.
    std::vector<std::string> out;
    for (const std::string& s : in)
        if (out.empty() || out.back() != s || s.find(":drag") == std::string::npos)
            out.push_back(s);
    return out;
}

struct GestureCase {
    const char* name;
    std::function<void(Gestures&)> play;
    std::vector<std::string> events;
};

// The button hangs 200 from the middle of the left edge, 1080 / 2 = 540 up, so it covers x
// 100..300 and y 490..590.
const Vector2 kButton{200, 540};
const Vector2 kItem{960, 540 + 200 - 100};  // the item's centre

}  // namespace

TEST_F(Gestures, EachGestureDeliversItsEventsInOrder) {
    // The small slide moves (6, 5), about 7.8 pixels, and must still end in a click. The item drag
    // moves 120, so it ends with up and endDrag and no click.
    const GestureCase cases[] = {
        {"tap on a button",
         [](Gestures& g) {
             g.Press(kButton);
             g.Release(kButton);
         },
         {"Button:down", "Button:up", "Button:click", "onClick"}},
        {"small slide under the threshold is still a tap",
         [](Gestures& g) { g.Drag(kButton, kButton + Vector2(6, 5), 3); },
         {"Button:down", "Button:up", "Button:click", "onClick"}},
        {"press on a button, release outside",
         [](Gestures& g) {
             g.Press(kButton);
             // This point is outside both the button and the list. The up still goes to the object
             // that was pressed, but the click is withheld.
             g.Release({900, 100});
         },
         {"Button:down", "Button:up"}},
        {"press-drag past the threshold on a plain target",
         [](Gestures& g) { g.Drag(kButton + Vector2(-300, 300), kButton + Vector2(-250, 300), 5); },
         {}},
        {"drag on an item inside the scroll view that handles drags itself",
         [](Gestures& g) { g.Drag(kItem, kItem + Vector2(0, 120), 6); },
         {"Item:down", "Item:beginDrag", "Item:drag", "Item:up", "Item:endDrag"}},
        {"tap on the list item",
         [](Gestures& g) {
             g.Press(kItem);
             g.Release(kItem);
         },
         {"Item:down", "Item:up", "Item:click"}},
    };
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All the cases share one fixture, so the log is emptied before each gesture. This also
        // discards whatever the settling frames after the previous case have logged.
        log.clear();
        c.play(*this);
        EXPECT_EQ(Squeeze(log), c.events);
        for (int i = 0; i < 120; ++i) Frame();  // let the list settle
    }
}

TEST_F(Gestures, DragInsideTheListGoesToTheScrollViewWhenTheItemDoesNotDrag) {
    // Without its own drag handler the item passes the drag up to the list.
    item->gameObject()->GetComponent<testing_ui::EventRecorder>()->SetEnabled(false);
    // The button would log "itemClick" if the release counted as a click, so the exact comparison
    // at the end also shows that the drag cancelled it.
    item->gameObject()->AddComponent<Button>()->onClick.AddListener(
        [this] { log.push_back("itemClick"); });
    const float before = content->anchoredPosition().y;
    Press(kItem);
    MoveTo(kItem + Vector2(0, 5));
    EXPECT_FALSE(eventSystem->IsDragging());
    MoveTo(kItem + Vector2(0, 60));
    EXPECT_TRUE(eventSystem->IsDragging());
    EXPECT_TRUE(scroll->isDragging());
    // The pointer is now 100 above the press, but the drag was recognised at 60, so the content
    // has moved only 100 - 60 = 40.
    MoveTo(kItem + Vector2(0, 100));
    // The content follows the pointer from where the drag began.
    EXPECT_NEAR(content->anchoredPosition().y - before, 40, 0.01f);
    // The release is at the last pointer position, so it adds no pointer movement of its own to
    // the 40 already measured.
    Release(kItem + Vector2(0, 100));
    EXPECT_FALSE(eventSystem->IsDragging());
    // No click on the item; the list glides on after the release.
    EXPECT_GT(content->anchoredPosition().y - before, 40);
    EXPECT_EQ(Squeeze(log),
              (std::vector<std::string>{"List:beginDrag", "List:drag", "List:endDrag"}));
}

TEST_F(Gestures, EnterAndExitFollowThePointerUpAndDownTheTree) {
    for (auto* r : content->gameObject()->GetComponentsInChildren<testing_ui::EventRecorder>())
        r->hover = true;
    // The loop above starts at the content and goes down, so the list, being its parent, has to be
    // switched on separately.
    list->gameObject()->GetComponent<testing_ui::EventRecorder>()->hover = true;
    MoveTo({960, 400});  // the list, below the item
    MoveTo(kItem);       // into the item: the list stays entered
    // Leaving both at once reports the inner object first: the item exits before the list that
    // holds it.
    MoveTo({100, 100});  // off everything
    EXPECT_EQ(log,
              (std::vector<std::string>{"List:enter", "Item:enter", "Item:exit", "List:exit"}));
}

TEST_F(Gestures, DisabledEventSystemDeliversNothingAndReleasesWhatItHeld) {
    Press(kButton);
    // Disabling in the middle of a press sends the pending up at once, without a click. The later
    // release must not send a second one.
    eventSystem->SetEnabled(false);
    EXPECT_EQ(log, (std::vector<std::string>{"Button:down", "Button:up"}));
    Release(kButton);
    Press(kButton);
    Release(kButton);
    // Still the two entries from before: the release and the whole tap made while disabled added
    // nothing.
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(EventSystem::current(), nullptr);
    eventSystem->SetEnabled(true);
    Press(kButton);
    Release(kButton);
    EXPECT_EQ(log.back(), "onClick");
}

TEST_F(Gestures, ButtonsThatAreNotInteractableDoNotClick) {
    auto* b = button->gameObject()->GetComponent<Button>();
    b->SetInteractable(false);
    Press(kButton);
    Release(kButton);
    // Only "onClick" is counted, because the recorder on the same object may log the pointer
    // events whatever the button's state.
    EXPECT_EQ(std::count(log.begin(), log.end(), "onClick"), 0);
    // The button's own flag is restored first, so that the second tap is blocked by the canvas
    // group alone.
    b->SetInteractable(true);
    button->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    Press(kButton);
    Release(kButton);
    EXPECT_EQ(std::count(log.begin(), log.end(), "onClick"), 0);
}

TEST_F(Gestures, QuickSecondTapCountsAsADoubleClick) {
    Press(kButton);
    Release(kButton);
    Press(kButton);
    // The count is read while the button is held: the second press itself already raises it to 2.
    EXPECT_EQ(eventSystem->pointer().clickCount, 2);
    Release(kButton);
    // Thirty frames are enough to end the run of clicks, so the next press counts from 1 again.
    for (int i = 0; i < 30; ++i) Frame();
    Press(kButton);
    EXPECT_EQ(eventSystem->pointer().clickCount, 1);
}
