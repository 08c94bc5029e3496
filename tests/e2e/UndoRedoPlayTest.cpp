// Undo and redo played on the game's stand: thirty random design steps (kind and height,
// parts, slot materials, colour combinations and swaps, decorations placed, moved,
// turned, scaled, copied, removed, all removed) from a fresh design, undone back to the
// fresh design and redone to the last step, compared through the design file text and
// the objects the stand shows; then the rule that a new step drops the redo steps, and
// the buttons and keys of a build screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>

#include "app/GameStart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/InputState.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/decorations/AccessoriesMenager.h"
#include "game/materials/MaterialMenager.h"
#include "game/model/DesignHistory.h"
#include "game/model/ModelMenager.h"
#include "game/model/Shoe.h"
#include "game/shell/Menu.h"
#include "game/shell/MenuManager.h"
#include "game/store/SaveMenager.h"
#include "support/DesignMaker.h"
#include "support/GamePlays.h"
#include "support/HeadlessGame.h"

namespace {

using namespace engine;
using game::DesignHistory;
using game::GlobalVariables;

// Records a State after each random step and compares it with what undo and redo bring back.
// Player makes the steps directly on the game's managers, while the UndoRedoPlay fixture undoes
// and redoes by key or button. After a frame has run, DesignHistory::size tells whether a step was
// recorded. Player and fixture draw from one generator with a fixed seed, so one draw more or less
// anywhere changes all the steps after it. The states list starts with the fresh design and is
// therefore one longer than the list of steps.
bool ModelBuilt() { return std::filesystem::exists(HEELCRAFT_ASSETS_DIR "/models/shoe.glb"); }

// Jumps to a screen through the MenuManager, so the test does not depend on the taps that normally
// lead there.
void Show(const char* screen) {
    auto* canvas = GameObject::Find("UiCanvasMainMenu");
    auto* menu = GameObject::FindIncludingInactive(std::string("UiCanvasMainMenu/") + screen);
    canvas->GetComponent<game::MenuManager>()->ShowMenu(menu->GetComponent<game::Menu>());
}

// What the stand shows: the part objects drawn, and each decoration with its transform
// (rounded: a restored turn reads back through a quaternion).
std::multiset<std::string> Shown() {
    // A multiset, so two identical decorations count as two and the loss of one of them shows up.
    std::multiset<std::string> shown;
    GameObject* shoes = GameObject::FindIncludingInactive("ShoeStandScene/RotationHolder/Shoes");
    for (Renderer* r : shoes->GetComponentsInChildren<Renderer>(true))
        if (r->enabled() && r->gameObject()->activeInHierarchy())
            shown.insert(r->gameObject()->name());
    // Writes thousandths as a whole number: 0.12345 becomes "123", so smaller differences mostly
    // drop out of the text.
    const auto round = [](float v) { return std::to_string(std::lround(v * 1000)); };
    for (const auto& [go, mesh] : GlobalVariables::currentShoe->accessories) {
        if (!go) continue;
        const Transform* t = go->transform();
        const Vector3 p = t->localPosition(), s = t->localScale();
        // q and -q are the same turn, so the sign is chosen to make w non-negative; (0, 0, 0, -1)
        // then reads the same as (0, 0, 0, 1).
        const Quaternion q = t->localRotation() * (t->localRotation().w < 0 ? -1.0f : 1.0f);
        // A line has the form "A@M 120,0,35 0,0,0,1000 800": the name without its tail, the mesh,
        // position, turn and scale. Of the scale only x is written.
        shown.insert(go->name().substr(0, go->name().find('_')) + "@" + mesh + " " + round(p.x) +
                     "," + round(p.y) + "," + round(p.z) + " " + round(q.x) + "," + round(q.y) +
                     "," + round(q.z) + "," + round(q.w) + " " + round(s.x));
    }
    return shown;
}

// Keeps the design's text and the drawn objects side by side, because an undo could restore one
// and leave the other behind.
struct State {
    std::string text;
    std::multiset<std::string> shown;
};

// Two design file texts alike but for their numbers, which may differ by 1e-3: a turn
// put back reads back through a rotation, which may move its last bits.
bool SameText(const std::string& a, const std::string& b) {
    // Matches forms such as 12, -0.5 and 1.2e-05. Digits inside names and ids are caught as well,
    // but as those are whole numbers the tolerance of 1e-3 still requires them to be equal.
    static const std::regex number(R"(-?\d+(\.\d+)?(e-?\d+)?)");
    std::vector<double> na, nb;
    const auto split = [](const std::string& text, std::vector<double>& numbers) {
        for (std::sregex_iterator it(text.begin(), text.end(), number), end; it != end; ++it)
            numbers.push_back(std::stod(it->str()));
        // Puts "#" in place of each number, so texts that differ only in 0.5 and 0.5001 leave the
        // same frame, while tags, names and their order must match exactly.
        return std::regex_replace(text, number, "#");
    };
    // Equal counts are also what allows the loop below to read nb at the index of na.
    if (split(a, na) != split(b, nb) || na.size() != nb.size()) return false;
    for (std::size_t i = 0; i < na.size(); ++i)
        if (std::abs(na[i] - nb[i]) > 1e-3) return false;
    return true;
}

State Now() { return {DesignHistory::Snapshot(), Shown()}; }

// Uses EXPECT, so a step that comes back wrong is reported by name and the walk goes on to the
// next.
void ExpectSame(const State& want, const State& got, const std::string& what) {
    EXPECT_TRUE(SameText(want.text, got.text)) << what << "\n" << want.text << "\n" << got.text;
    EXPECT_EQ(want.shown, got.shown) << what;
}

template <class T>
std::shared_ptr<T> Pick(const game::List<T>& list, std::mt19937& rng) {
    // An empty list gives null and takes no draw from rng. The part steps pass that null on to the
    // model, while the colour step reads through the result and so needs a list with entries.
    return list.empty() ? nullptr : list[rng() % list.size()];
}

// One random step as the game's own controls make it.
class Player {
public:
    // Takes the three managers from the scene camera once, so a Player must be made after the
    // scene is loaded and used while that scene lives. ok() has to be checked before the first
    // Step.
    explicit Player(std::mt19937& rng) : rng_(rng) {
        GameObject* camera = GameObject::Find("ShoeStandScene/HolderCamera/SceneCamera");
        model_ = camera->GetComponent<game::ModelMenager>();
        decor_ = camera->GetComponent<game::AccessoriesMenager>();
        materials_ = camera->GetComponent<game::MaterialMenager>();
    }
    bool ok() const { return model_ && decor_ && materials_; }

    // Changes the design and returns a label for the messages. A draw may pick what the shoe
    // already has, so a returned label does not mean that anything changed; the caller learns that
    // from the history's size.
    std::string Step() {
        game::Shoe& shoe = *GlobalVariables::currentShoe;
        const std::string kind = shoe.typeOfShoes.value_or("regular");
        const bool decorated = !shoe.accessories.empty();
        // Cases 6 and up need a placed decoration, so a bare shoe draws from 0 to 5 only.
        // Otherwise Select would take a remainder by zero.
        switch (rng_() % (decorated ? 10 : 6)) {
            case 0: {
                static const char* kinds[] = {"boots", "regular", "sandals"};
                static const char* heights[] = {"HighHeels", "MediumHeels", "KittenHeels"};
                // Three calls, but one step: the test requires that whatever they change within a
                // frame adds a single entry to the history.
                model_->SetTypeOfShoes(kinds[rng_() % 3]);
                model_->SetHeightOfHeels(heights[rng_() % 3]);
                model_->ResetSelection();
                return "kind and height";
            }
            case 1:
                model_->SetBackShoeOnModel(Pick((*GlobalVariables::dicBackShoes)[kind], rng_));
                return "back upper";
            case 2: {
                const auto part = Pick((*GlobalVariables::dicFrontShoes)[kind], rng_);
                if (kind == "boots") model_->SetFrontShoeBootOnModel(part);
                else model_->SetFrontShoeOnModel(part, false);
                return "front upper";
            }
            case 3: {
                static const char* slots[] = {"Outside", "Inside", "Sole", "Heel", "InSole"};
                // The slot stays current after this step, so a later colours step works on the
                // same one.
                shoe.currentMaterialName = std::string(slots[rng_() % 5]);
                auto& all = *GlobalVariables::dicOfAllMaterials;
                // The catalogue is walked with an iterator for lack of an index. m below is a
                // copy, so SetMaterial is not handed the catalogue's own entry.
                auto at = all.begin();
                std::advance(at, rng_() % all.size());
                game::SubstanceMaterial m = *at->second;
                materials_->SetMaterial(m, false);
                return "material";
            }
            case 4: {
                const auto comb = Pick(*GlobalVariables::listOfColorCombinations, rng_);
                // Half of the draws flip the swap first, so that ChangeColor puts on a new
                // combination and a swap as one step.
                if (rng_() % 2)
                    shoe.ReturnMaterial(shoe.currentMaterialName.value_or(""))->reverseColorsComb ^=
                        true;  // the swap
                materials_->ChangeColor(*comb);
                return "colours";
            }
            case 5: return Place();
            case 6: {
                // Comes before the manager calls here and in the next two cases, because it
                // decides which placed decoration is the selected one.
                Select();
                // Sets the turn slider from 0 to 0.99 and the scale slider from 0.6 to 1.39,
                // through the sliders themselves so that the game's own handling makes the change.
                decor_->rotateSlider->SetValue(static_cast<float>(rng_() % 100) / 100.0f);
                decor_->scaleSlider->SetValue(0.6f + static_cast<float>(rng_() % 80) / 100.0f);
                return "turned and scaled";
            }
            case 7:
                Select();
                decor_->CopyCurrentAccessory();
                return "copied";
            case 8:
                Select();
                decor_->RemoveLastAccessory();
                return "removed";
            default:
                // Two draws in three place a decoration instead. Clearing thus comes up in about
                // one of thirty steps on a decorated shoe, which lets decorations gather for the
                // other cases.
                if (rng_() % 3) return Place();
                decor_->RemoveAllAccessFromModel();
                return "all removed";
        }
    }

private:
    std::string Place() {
        testing_support::DesignRecipe recipe;
        recipe.kind = GlobalVariables::currentShoe->typeOfShoes.value_or("regular");
        recipe.height = GlobalVariables::currentShoe->heightOfHeels.value_or("HighHeels");
        // Draws a decoration from 1 to 9 and a spot from 0.40 to 0.59 and from 0.35 to 0.59.
        // Braces evaluate their entries from left to right, so the order of the three draws is
        // fixed.
        recipe.decorations = {{static_cast<int>(1 + rng_() % 9),
                               0.4f + static_cast<float>(rng_() % 20) / 100.0f,
                               0.35f + static_cast<float>(rng_() % 25) / 100.0f}};
        PlaceOnly(recipe);
        return "placed";
    }
    // The decoration of a tap, without building the rest of the design again.
    void PlaceOnly(const testing_support::DesignRecipe& recipe) {
        game::Shoe& shoe = *GlobalVariables::currentShoe;
        // Must be a copy, because PlaceDecorations changes the shoe's own map. The loop then
        // selects the entry that is not in the copy; if nothing was placed, the selection stays as
        // it was.
        const auto before = shoe.accessories;
        testing_support::PlaceDecorations(recipe);
        for (const auto& [go, mesh] : shoe.accessories)
            if (!before.count(go)) decor_->lastSelectedAccess = go;
    }
    // Picks any placed decoration, not just the newest. At least one must exist, which the range
    // drawn in Step ensures.
    void Select() {
        const auto& placed = GlobalVariables::currentShoe->accessories;
        auto at = placed.begin();
        std::advance(at, rng_() % placed.size());
        decor_->lastSelectedAccess = at->first;
    }

    // A reference to the fixture's generator. A copy would run through the same numbers a second
    // time instead of sharing one sequence.
    std::mt19937& rng_;
    game::ModelMenager* model_ = nullptr;
    game::AccessoriesMenager* decor_ = nullptr;
    game::MaterialMenager* materials_ = nullptr;
};

class UndoRedoPlay : public testing::Test {
protected:
    void Undo() { DoKey("Z", false); }
    // Redo has two shortcuts and one is drawn here; the draw is spent even when DoKey then decides
    // for the button.
    void Redo() { DoKey(rng_() % 2 ? "Y" : "Z", true); }
    void DoKey(const char* key, bool redo) {
        // Ctrl+Z, Ctrl+Shift+Z or Ctrl+Y through the keyboard, or the screen's button.
        if (rng_() % 2) {
            // The buttons are looked up under BuildMode2, so the test must have that screen open
            // before it calls Undo or Redo.
            Transform* t = GameObject::Find("UiCanvasMainMenu/BuildMode2")
                               ->transform()
                               ->Find(redo ? "RedoButton" : "UndoButton");
            t->gameObject()->GetComponent<Button>()->Press();
            game_->Step(1);
            return;
        }
        // Shift is what tells redo from undo on Z. Redo by Y is sent with Ctrl alone.
        const bool shift = redo && std::string(key) == "Z";
        InputState::SetKey(KeyCode::LeftControl, true);
        InputState::SetKey(KeyCode::LeftShift, shift);
        InputState::SetKey(std::string(key) == "Z" ? KeyCode::Z : KeyCode::Y, true);
        // One frame sees the keys down and the next sees them up, so a following call with the
        // same key counts as a new press and not as one still held.
        game_->Step(1);
        for (KeyCode k : {KeyCode::LeftControl, KeyCode::LeftShift, KeyCode::Z, KeyCode::Y})
            InputState::SetKey(k, false);
        game_->Step(1);
    }
    // The fixed seed makes a failing run repeatable. std::mt19937 gives the same numbers with
    // every standard library, and taking remainders avoids the distributions, whose results may
    // differ between libraries.
    std::mt19937 rng_{20240516};
    // Points at the game that lives in the test body, so the test has to set it before the first
    // Undo or Redo.
    testing_support::HeadlessGame* game_ = nullptr;
};

TEST_F(UndoRedoPlay, ThirtyRandomStepsUndoToTheFreshDesignAndRedoToTheLast) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, 1280, 720);
    game_ = &game;
    ASSERT_TRUE(app::StartGame());
    ASSERT_TRUE(game.Play("wait-for /UiCanvasMainMenu/MainMenu 20\n"
                          "tap-object /UiCanvasMainMenu/MainMenu/NewDesignButton\nseconds 1\n")
                    .ok);
    Show("BuildMode2");
    game.StepSeconds(1);
    const State fresh = Now();
    ASSERT_FALSE(DesignHistory::CanUndo()) << "a new design starts a fresh history";

    Player player(rng_);
    ASSERT_TRUE(player.ok());
    std::vector<State> states{fresh};
    std::vector<std::string> steps;
    while (steps.size() < 30) {
        const std::string step = player.Step();
        game.Step(1);
        // The history counts the fresh design as an entry, as states does, so equal sizes mean
        // that the step recorded nothing. Such a step is dropped and another one drawn, until
        // thirty have been recorded.
        if (DesignHistory::size() == states.size()) continue;  // changed nothing
        ASSERT_EQ(DesignHistory::size(), states.size() + 1) << step << ": one step";
        steps.push_back(step);
        states.push_back(Now());
    }
    const int coins = game::SaveMenager::myMoney;

    // The test compares i before lowering it, so the unsigned i runs from 29 down to 0 without
    // wrapping. Undoing step 30 has i = 29 and must give states[29], the design after step 29.
    for (std::size_t i = steps.size(); i-- > 0;) {
        ASSERT_TRUE(DesignHistory::CanUndo());
        Undo();
        ExpectSame(states[i], Now(), "undo of step " + std::to_string(i + 1) + " " + steps[i]);
    }
    EXPECT_FALSE(DesignHistory::CanUndo());
    ExpectSame(fresh, Now(), "all undone");
    for (std::size_t i = 0; i < steps.size(); ++i) {
        ASSERT_TRUE(DesignHistory::CanRedo());
        Redo();
        ExpectSame(states[i + 1], Now(), "redo of step " + std::to_string(i + 1) + " " + steps[i]);
    }
    EXPECT_FALSE(DesignHistory::CanRedo());
    EXPECT_EQ(game::SaveMenager::myMoney, coins) << "undo and redo never touch the coins";

    // A new step after three undos drops the three redo steps.
    for (int i = 0; i < 3; ++i) Undo();
    // With 30 steps this is states[27], the design after step 27.
    ExpectSame(states[steps.size() - 3], Now(), "three undone");
    ASSERT_TRUE(DesignHistory::CanRedo());
    std::string step;
    // Draws until a step is recorded. The size leaves redo steps out: 31 entries less three undone
    // are 28, and the new step makes 29, which is steps.size() - 1.
    do {
        step = player.Step();
        game.Step(1);
    } while (DesignHistory::size() == steps.size() - 2);
    const State after = Now();
    EXPECT_EQ(DesignHistory::size(), steps.size() - 1) << step;
    EXPECT_FALSE(DesignHistory::CanRedo());
    // With the redo steps dropped, the shortcut or button must leave the design as it is.
    Redo();
    ExpectSame(after, Now(), "nothing to redo");
    Undo();
    ExpectSame(states[steps.size() - 3], Now(), "the new step undone");
}

}  // namespace

namespace {

// Keys typed faster than a frame: each press counts, with the Ctrl held when it came.
TEST(UndoRedoKeys, ShortcutsTypedWithinOneFrameAreEachTaken) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, 1280, 720);
    ASSERT_TRUE(app::StartGame());
    ASSERT_TRUE(game.Play(testing_support::kToThePartsScreen).ok);
    ASSERT_TRUE(game.Play("tap-object /UiCanvasMainMenu/BuildMode2/FrontShoe\nseconds 0.6\n"
                          "tap-object /UiCanvasMainMenu/BuildMode2/SCROLLholder/ScrollMesh/"
                          "Scroll/Button_31\nseconds 0.5\n"
                          "tap-object /UiCanvasMainMenu/BuildMode2/SCROLLholder/ScrollMesh/"
                          "Scroll/Button_30\nseconds 0.5\n")
                    .ok);
    const std::string last = DesignHistory::Snapshot();
    ASSERT_EQ(DesignHistory::size(), 3u) << "two steps after the fresh design";
    const auto type = [&](std::initializer_list<std::pair<KeyCode, bool>> keys) {
        for (const auto& [key, down] : keys) InputState::SetKey(key, down);
        game.Step(1);
        game.Step(1);
    };
    // Ctrl+Z twice, every key down and up again before the frame reads them.
    type({{KeyCode::LeftControl, true},
          {KeyCode::Z, true},
          {KeyCode::Z, false},
          {KeyCode::Z, true},
          {KeyCode::Z, false},
          {KeyCode::LeftControl, false}});
    EXPECT_FALSE(DesignHistory::CanUndo()) << "both undos taken";
    type({{KeyCode::RightControl, true},
          {KeyCode::Y, true},
          {KeyCode::Y, false},
          {KeyCode::RightControl, false}});
    type({{KeyCode::LeftControl, true},
          {KeyCode::LeftShift, true},
          {KeyCode::Z, true},
          {KeyCode::Z, false},
          {KeyCode::LeftShift, false},
          {KeyCode::LeftControl, false}});
    EXPECT_FALSE(DesignHistory::CanRedo()) << "Ctrl+Y and Ctrl+Shift+Z each redid one";
    EXPECT_TRUE(SameText(DesignHistory::Snapshot(), last));
    // Z without Ctrl, and Ctrl let go before Z, are no shortcut.
    type({{KeyCode::Z, true}, {KeyCode::Z, false}});
    type({{KeyCode::LeftControl, true},
          {KeyCode::LeftControl, false},
          {KeyCode::Z, true},
          {KeyCode::Z, false}});
    EXPECT_FALSE(DesignHistory::CanRedo()) << "nothing was undone";
}

}  // namespace
