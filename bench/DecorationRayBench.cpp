// Placing and dragging a decoration on the real game scene (no drawing): one placement
// ray against the whole model with its surface test, and one drag frame (the ray, the
// surface test, the move onto the hit and the ray that keeps the shoe still). Each must
// stay far below a 60 fps frame.
#include <benchmark/benchmark.h>

#include "bench/support/BenchGame.h"

#include <filesystem>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneLoader.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/decorations/AccessoriesMenager.h"
#include "game/model/Shoe.h"
#include "game/store/SaveMenager.h"

namespace {

constexpr int kModelMask = 1 << 11;

// The game scene on a throw-away data folder, its default pump on the stand.
class GameScene {
public:
    GameScene() : game_("heelcraft_decoration_bench", 2) {
        if (!game_.loaded()) return;
        engine::GameObject* camera = game_.camera();
        menager_ = camera->GetComponent<game::AccessoriesMenager>();
        // Rays from the camera to the vamp's triangles, the first that lands on it.
        for (engine::Collider* c : engine::Physics::colliders()) {
            if (c->gameObject()->name().find("FrontVamp") == std::string::npos) continue;
            const auto mesh = static_cast<engine::MeshCollider*>(c)->sharedMesh();
            const auto& v = mesh->vertices();
            const auto& t = mesh->GetTriangles(0);
            for (std::size_t i = 0; i + 2 < t.size() && !ok_; i += 3) {
                const engine::Vector3 at =
                    c->transform()->TransformPoint((v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f);
                const engine::Vector3 from = camera->transform()->position();
                ray_ = {from, glm::normalize(at - from)};
                engine::RaycastHit hit;
                ok_ = engine::Physics::Raycast(ray_, hit, engine::Physics::Infinity, kModelMask) &&
                      menager_->CanSetAccessories(hit);
            }
        }
    }
    bool ok() const { return ok_ && menager_; }
    game::AccessoriesMenager& menager() { return *menager_; }
    const engine::Ray& ray() const { return ray_; }

private:
    bench::BenchGame game_;
    game::AccessoriesMenager* menager_ = nullptr;
    engine::Ray ray_;
    bool ok_ = false;
};

void BM_PlacementRay(benchmark::State& state) {
    GameScene game;
    if (!game.ok()) return state.SkipWithError("no vamp under a camera ray");
    engine::RaycastHit hit;
    for (auto _ : state) {
        const bool on =
            engine::Physics::Raycast(game.ray(), hit, engine::Physics::Infinity, kModelMask) &&
            game.menager().CanSetAccessories(hit);
        benchmark::DoNotOptimize(on);
    }
}
BENCHMARK(BM_PlacementRay)->Unit(benchmark::kMicrosecond);

void BM_DragFrame(benchmark::State& state) {
    GameScene game;
    if (!game.ok()) return state.SkipWithError("no vamp under a camera ray");
    game::AccessoriesMenager& m = game.menager();
    m.typeOfAccessories.clear();
    m.currentAccessories = m.CreateAccessories(7);
    if (!m.currentAccessories) return state.SkipWithError("no rhinestone 7");
    engine::RaycastHit hit;
    for (auto _ : state) {
        if (engine::Physics::Raycast(game.ray(), hit, engine::Physics::Infinity, kModelMask) &&
            m.CanSetAccessories(hit))
            m.ChangeAccesoriesPosition(hit);
        benchmark::DoNotOptimize(
            engine::Physics::Raycast(game.ray(), engine::Physics::Infinity, kModelMask));
    }
    if (game::GlobalVariables::currentShoe->accessories.size() != 1)
        state.SkipWithError("the drag did not keep the stone on the model");
}
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
