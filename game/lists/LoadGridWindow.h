// LoadGridWindow: the Load screen's grid holds buttons only for the rows in view and one
// row either side; the rows above and below the window are the grid's padding, so the list
// keeps its whole length and scrolls as before. Ten thousand designs make a screenful of
// buttons, not ten thousand. It sits on the grid (the scroll view's content), beside its
// GridLayoutGroup, and follows every move of the list (LazyLoadMenuLoad on the scroll view
// calls Follow) and every change of the list of saved designs (RefreshLoad, a delete).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/LayoutGroup.h"

namespace game {

class LoadGridWindow : public engine::Component {
public:
    // Every button goes; the window's buttons are made afresh from the list.
    void Refill();
    // Makes the buttons of the rows that came into the window, drops the ones that left,
    // and sets the padding for the rows outside; true when a button was made or dropped.
    bool Follow();

    // The rows of the window now, first and last (-1, -1 with no designs).
    int firstRow() const { return first_; }
    int lastRow() const { return last_; }

    // The window on `grid`, made the first time.
    static LoadGridWindow& On(engine::GameObject& grid);

private:
    // The first and last row to hold buttons, from the scroll position.
    void RowsInView(int rows, int& first, int& last) const;

    engine::RectOffset basePadding_;  // the grid's own padding, from the scene
    bool based_ = false;
    int first_ = -1, last_ = -1;
};

}  // namespace game
