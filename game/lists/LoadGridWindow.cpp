#include "game/lists/LoadGridWindow.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/lists/ScrollItem.h"

namespace game {

namespace {

constexpr const char* kTemplate = "LoadButtonEmpty";
constexpr int kSpareRows = 1;  // either side of the rows in view

float WorldTop(const engine::RectTransform& rect) {
    engine::Vector3 c[4];
    rect.GetWorldCorners(c);
    return std::max(c[0].y, c[1].y);
}

float WorldHeight(const engine::RectTransform& rect) {
    engine::Vector3 c[4];
    rect.GetWorldCorners(c);
    return std::abs(c[1].y - c[0].y);
}

}  // namespace

LoadGridWindow& LoadGridWindow::On(engine::GameObject& grid) {
    if (auto* window = grid.GetComponent<LoadGridWindow>()) return *window;
    return *grid.AddComponent<LoadGridWindow>();
}

void LoadGridWindow::RowsInView(int rows, int& first, int& last) const {
    const auto* layout = GetComponent<engine::GridLayoutGroup>();
    const auto* content = GetComponent<engine::RectTransform>();
    const engine::ScrollRect* scroll =
        transform()->parent()
            ? transform()->parent()->gameObject()->GetComponent<engine::ScrollRect>()
            : nullptr;
    const engine::RectTransform* view = scroll && scroll->viewport ? scroll->viewport.get()
                                        : scroll ? scroll->GetComponent<engine::RectTransform>()
                                                 : nullptr;
    const float step = layout ? layout->cellSize.y + layout->spacing.y : 0;
    const float viewHeight = view ? view->rect().height : 0;
    if (!content || !view || step <= 0 || viewHeight <= 0) {
        first = 0;
        last = rows - 1;
        return;
    }
    // World units to the grid's: the view's height is the same in both.
    const float worldHeight = WorldHeight(*view);
    const float scale = worldHeight > 0 ? worldHeight / viewHeight : 1;
    const float scrolled = (WorldTop(*content) - WorldTop(*view)) / scale - basePadding_.top;
    first = static_cast<int>(std::floor(scrolled / step)) - kSpareRows;
    last = static_cast<int>(std::floor((scrolled + viewHeight) / step)) + kSpareRows;
    first = std::clamp(first, 0, rows - 1);
    last = std::clamp(last, first, rows - 1);
}

void LoadGridWindow::Refill() {
    for (engine::Transform* child : transform()->children()) {
        if (child->gameObject()->name() == kTemplate) continue;
        child->gameObject()->SetActive(false);
        engine::GameObject::Destroy(child->gameObject());
    }
    first_ = last_ = -1;
    Follow();
}

bool LoadGridWindow::Follow() {
    auto* layout = GetComponent<engine::GridLayoutGroup>();
    engine::Transform* tmpl = transform()->Find(kTemplate);
    if (!layout || !tmpl) return false;
    if (!based_) {
        basePadding_ = layout->padding;
        based_ = true;
    }
    static const List<SaveItem> kNone;
    const List<SaveItem>& saves =
        GlobalVariables::listSaveItem ? *GlobalVariables::listSaveItem : kNone;
    const int columns = layout->constraint == engine::GridLayoutGroup::Constraint::FixedColumnCount
                            ? std::max(1, layout->constraintCount)
                            : 1;
    const int count = static_cast<int>(saves.size());
    const int rows = (count + columns - 1) / columns;
    int first = -1, last = -1;
    if (rows > 0) RowsInView(rows, first, last);
    const std::size_t from = first < 0 ? 0 : static_cast<std::size_t>(first * columns);
    const std::size_t to =
        last < 0 ? 0 : std::min(saves.size(), static_cast<std::size_t>((last + 1) * columns));

    // The buttons there now, by the design they show; those outside the window go.
    std::unordered_map<const SaveItem*, engine::GameObject*> shown;
    bool changed = false;
    for (engine::Transform* child : transform()->children()) {
        engine::GameObject* go = child->gameObject();
        if (child == tmpl || go->destroyRequested() || !go->activeSelf()) continue;
        const auto* item = go->GetComponent<ScrollItem>();
        const SaveItem* design = item ? item->saveItem.get() : nullptr;
        const auto at = std::find_if(saves.begin() + from, saves.begin() + to,
                                     [&](const auto& s) { return s.get() == design; });
        if (design && at != saves.begin() + to && !shown.count(design)) {
            shown[design] = go;
            continue;
        }
        go->SetActive(false);
        engine::GameObject::Destroy(go);
        changed = true;
    }
    // In list order at the end, so the grid lays them out as the list runs.
    for (std::size_t i = from; i < to; ++i) {
        const auto& item = saves[i];
        engine::GameObject* button = shown.count(item.get()) ? shown[item.get()] : nullptr;
        if (!button) {
            engine::Log::Info("LOAD ITEM " + std::to_string(item->indexName));
            button = engine::GameObject::Instantiate(tmpl->gameObject(), transform());
            button->SetActive(true);
            if (auto* s = button->GetComponent<ScrollItem>()) s->SetSaveItem(item);
            button->SetName("Button_" + std::to_string(item->indexName));
            changed = true;
        }
        button->transform()->SetSiblingIndex(static_cast<int>(transform()->childCount()) - 1);
    }
    const float step = layout->cellSize.y + layout->spacing.y;
    layout->padding = basePadding_;
    if (rows > 0) {
        layout->padding.top += static_cast<float>(first) * step;
        layout->padding.bottom += static_cast<float>(rows - 1 - last) * step;
    }
    first_ = first;
    last_ = last;
    return changed;
}

ENGINE_REGISTER_COMPONENT(LoadGridWindow, engine::Component) {}

}  // namespace game
