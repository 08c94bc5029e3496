// The model assembly's CPU cost on the real game scene (no drawing): a tap on a parts
// card until the new part is shown, and a change of kind and heel height with the
// default design put on. A part change must stay well under one 60 fps frame.
#include <benchmark/benchmark.h>

#include "bench/support/BenchGame.h"

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/lists/ScrollItem.h"
#include "game/model/ModelMenager.h"
#include "game/model/Shoe.h"
#include "game/store/SaveMenager.h"

namespace {

// The game scene on a throw-away data folder, the front-upper list of a regular pump open.
class GameScene {
public:
    GameScene() : game_("heelcraft_model_bench", 2) {
        if (!game_.loaded()) return;
        model_ = game_.camera()->GetComponent<game::ModelMenager>();
        model_->RefreshScrollHolderForParts("frontShoes");
        engine::Runtime::StepFrames(1);
    }
    bool ok() const { return game_.loaded() && model_; }
    game::ModelMenager& model() { return *model_; }
    // The first two owned cards of the open list.
    std::vector<game::ScrollItem*> OwnedCards() const {
        std::vector<game::ScrollItem*> cards;
        for (engine::Transform* c : game::ModelMenager::PartsList()->children()) {
            auto* item = c->gameObject()->GetComponent<game::ScrollItem>();
            if (c->gameObject()->activeSelf() && item && item->Part() &&
                game::SaveMenager::IsOwned("mod", item->Part()->id, item->Part()->price))
                cards.push_back(item);
        }
        return cards;
    }

private:
    bench::BenchGame game_;
    game::ModelMenager* model_ = nullptr;
};

void BM_PartChange(benchmark::State& state) {
    GameScene game;
    if (!game.ok()) return state.SkipWithError("the game scene did not load");
    const auto cards = game.OwnedCards();
    if (cards.size() < 2) return state.SkipWithError("fewer than two owned front uppers");
    int i = 0;
    for (auto _ : state) cards[++i % 2]->onClick();
    // Holds the measurement to a real change: the design wears the last card's part.
    if (game::GlobalVariables::currentShoe->frontShoe.get() != cards[i % 2]->Part())
        state.SkipWithError("a tap did not put the part on");
}
BENCHMARK(BM_PartChange)->Unit(benchmark::kMillisecond);

void BM_KindAndHeightChange(benchmark::State& state) {
    GameScene game;
    if (!game.ok()) return state.SkipWithError("the game scene did not load");
    const char* kinds[] = {"boots", "regular", "sandals"};
    const char* heights[] = {"HighHeels", "MediumHeels", "KittenHeels"};
    int i = 0;
    for (auto _ : state) {
        ++i;
        game.model().SetTypeOfShoes(kinds[i % 3]);
        game.model().SetHeightOfHeels(heights[(i / 3) % 3]);
        game.model().ResetSelection();
    }
}
BENCHMARK(BM_KindAndHeightChange)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
