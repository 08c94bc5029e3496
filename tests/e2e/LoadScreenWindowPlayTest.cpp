// The Load screen with ten thousand saved designs: only the rows in view (and one either
// side) have buttons, the list keeps its whole length, and scrolling brings the buttons of
// the rows it reaches, down to the last design, and deleting one moves the next up.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameStart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/SavedDesignFiles.h"
#include "game/lists/LazyLoadMenuLoad.h"
#include "game/lists/LoadGridWindow.h"
#include "game/lists/ScrollItem.h"
#include "game/model/ModelMenager.h"
#include "game/shell/Menu.h"
#include "game/shell/MenuManager.h"
#include "support/HeadlessGame.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

constexpr const char* kGrid =
    "UiCanvasMainMenu/Load/GRID/VerticalGrid/LoadHolder/Image/Panel/Panel";

void Show(const char* screen) {
    auto* canvas = GameObject::Find("UiCanvasMainMenu");
    auto* menu = GameObject::FindIncludingInactive(std::string("UiCanvasMainMenu/") + screen);
    canvas->GetComponent<game::MenuManager>()->ShowMenu(menu->GetComponent<game::Menu>());
}

// The numbers of the designs that have a button now, in the grid's order.
std::vector<int> Buttons() {
    std::vector<int> numbers;
    for (Transform* c : GameObject::Find(kGrid)->transform()->children()) {
        GameObject* go = c->gameObject();
        if (!go->activeSelf() || go->destroyRequested()) continue;
        if (auto* item = go->GetComponent<game::ScrollItem>(); item && item->saveItem)
            numbers.push_back(item->saveItem->indexName);
    }
    return numbers;
}

TEST(LoadScreenWindowPlay, TenThousandDesignsMakeAScreenfulOfButtons) {
    if (!fs::exists(HEELCRAFT_ASSETS_DIR "/models/shoe.glb")) GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, 1280, 720);
    ASSERT_TRUE(app::StartGame());
    ASSERT_TRUE(game.Play("wait-for /UiCanvasMainMenu/MainMenu 20").ok);
    auto& saves = *game::GlobalVariables::listSaveItem;
    saves.clear();
    constexpr int kDesigns = 10000;
    for (int n = 1; n <= kDesigns; ++n)
        saves.push_back(
            std::make_shared<game::SaveItem>(n, "guest", game::SavedDesignFiles::Now()));

    Show("Load");
    GameObject::Find("ShoeStandScene/HolderCamera/SceneCamera")
        ->GetComponent<game::ModelMenager>()
        ->RefreshLoad();
    game.StepSeconds(1);
    GameObject* grid = GameObject::Find(kGrid);
    auto* layout = grid->GetComponent<GridLayoutGroup>();
    const float step = layout->cellSize.y + layout->spacing.y;
    const int columns = layout->constraintCount;
    // Two rows in view at 1280 x 720, and one below.
    std::vector<int> first = Buttons();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), 1);
    EXPECT_LE(first.size(), 4u * columns) << "buttons for rows far out of view";
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], static_cast<int>(i) + 1);
    // The list is as long as all its rows.
    const float rows = static_cast<float>((kDesigns + columns - 1) / columns);
    EXPECT_NEAR(grid->GetComponent<RectTransform>()->rect().height, rows * step - layout->spacing.y,
                step * 0.01f);

    // Down to the end: the last rows' buttons, and the first gone.
    auto* scroll = grid->transform()->parent()->gameObject()->GetComponent<ScrollRect>();
    scroll->SetVerticalNormalizedPosition(0);
    game.StepSeconds(1);
    const std::vector<int> last = Buttons();
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back(), kDesigns);
    EXPECT_LE(last.size(), 4u * columns);
    EXPECT_GT(last.front(), kDesigns - 4 * columns);
    int inView = 0;
    for (Transform* c : grid->transform()->children())
        if (auto* lazy = c->gameObject()->GetComponent<game::LazyLoadMenuLoad>())
            inView += c->gameObject()->activeSelf() && lazy->loadImage;
    EXPECT_GT(inView, 0) << "the buttons now in view are marked to load their pictures";
    EXPECT_LE(game::LazyLoadMenuLoad::TexturesHeld(), inView);

    // Half-way: the rows around the middle.
    scroll->SetVerticalNormalizedPosition(0.5f);
    game.StepSeconds(1);
    const std::vector<int> middle = Buttons();
    ASSERT_FALSE(middle.empty());
    EXPECT_LT(middle.front(), kDesigns / 2 + 4 * columns);
    EXPECT_GT(middle.back(), kDesigns / 2 - 4 * columns);
    EXPECT_EQ(middle.back() - middle.front() + 1, static_cast<int>(middle.size()))
        << "a run of the list without gaps";

    // Deleting the first design in the window moves the rest up one place.
    Transform* doomed = grid->transform()->Find("Button_" + std::to_string(middle.front()));
    ASSERT_TRUE(doomed);
    doomed->gameObject()->GetComponent<game::ScrollItem>()->DeleteSavedItem();
    game.Step(2);
    const std::vector<int> after = Buttons();
    ASSERT_EQ(after.size(), middle.size());
    EXPECT_EQ(after.front(), middle.front() + 1);
    EXPECT_EQ(after.back(), middle.back() + 1);
}

}  // namespace
