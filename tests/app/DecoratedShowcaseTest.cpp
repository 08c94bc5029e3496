// The showcase with decorations stuck on the shoe the way the placement code does it: a
// ray from the camera against the model's layer, a clone of the catalogue template at the
// hit, its back on the surface, its renderer switched on.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "content/studio/ShoeShowcase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/Parser.h"
#include "game/store/SaveMenager.h"
#include "support/HeadlessGame.h"

namespace {

using namespace engine;

constexpr int kModelMask = 1 << 11;

// Mean colour difference of the two pictures in a small square round a screen point.
float ChangeAround(const Texture2D& a, const Texture2D& b, Vector2 at, int half = 4) {
    float sum = 0;
    int n = 0;
    for (int y = int(at.y) - half; y <= int(at.y) + half; ++y)
        for (int x = int(at.x) - half; x <= int(at.x) + half; ++x) {
            const Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            ++n;
        }
    return sum / n;
}

Color MeanAround(const Texture2D& t, Vector2 at, int half = 2) {
    Color sum{0, 0, 0, 0};
    for (int y = int(at.y) - half; y <= int(at.y) + half; ++y)
        for (int x = int(at.x) - half; x <= int(at.x) + half; ++x) sum += t.GetPixel(x, y);
    return sum / float((2 * half + 1) * (2 * half + 1));
}

TEST(DecoratedShowcase, GemsAndABowSitOnTheShoeInTheirOwnLooks) {
    HEADLESS_GAME(game, 960, 640);
    Scene scene("Showcase");
    // As the game starts: the player, then the whole catalogue.
    game::GlobalVariables::Reset();
    game::SaveMenager::Reset();
    game::SaveMenager::SetPlayer();
    game::Parser::ParseXMLS();
    studio::BuildShoeShowcase("regular/HighHeels", studio::ShoeView::ThreeQuarter);
    GameObject* stand = GameObject::Find("ShoeStandScene");
    ASSERT_NE(stand, nullptr);
    // The model assembly switches on the colliders of the parts it shows.
    for (MeshCollider* c : stand->GetComponentsInChildren<MeshCollider>(true))
        if (auto* r = c->gameObject()->GetComponent<MeshRenderer>(); r && r->enabled())
            c->SetEnabled(true);
    const auto before = game.Screenshot();
    ASSERT_TRUE(before);

    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    Transform* created = stand->transform()->Find("RotationHolder/Decorations/Created");
    ASSERT_NE(created, nullptr);
    struct Placement {
        const char* name;
        Vector2 screen;  // fractions of the picture, y up
    };
    // The vamp, the outer side, the counter.
    const Placement placements[] = {
        {"RhinestoneHeart", {0.56f, 0.36f}},
        {"RhinestoneRound", {0.47f, 0.45f}},
        {"RibbonBow", {0.37f, 0.62f}},
    };
    std::vector<Vector2> shown;
    std::vector<std::shared_ptr<Material>> looks;
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.name);
        const Vector2 pixel(p.screen.x * before->width(), p.screen.y * before->height());
        RaycastHit hit;
        ASSERT_TRUE(
            Physics::Raycast(camera->ScreenPointToRay(pixel), hit, Physics::Infinity, kModelMask));
        Transform* tmpl =
            stand->transform()->Find(std::string("RotationHolder/Decorations/") + p.name);
        ASSERT_NE(tmpl, nullptr);
        GameObject* copy = GameObject::Instantiate(tmpl->gameObject(), created);
        copy->SetName(std::string(p.name) + "_" + std::to_string(shown.size() + 1));
        // Its +z into the surface, the back just clear of it.
        copy->transform()->SetPosition(hit.point + hit.smoothNormal * 0.005f);
        copy->transform()->SetRotation(LookRotation(-hit.smoothNormal));
        auto* renderer = copy->transform()->GetChild(0)->gameObject()->GetComponent<MeshRenderer>();
        renderer->SetEnabled(true);
        looks.push_back(renderer->sharedMaterial());
        const Vector3 s = camera->WorldToScreenPoint(copy->transform()->position());
        shown.emplace_back(s.x, s.y);
    }
    const auto after = game.Screenshot();
    ASSERT_TRUE(after);
    const std::string picture = testing::TempDir() + "decorated_shoe.png";
    const auto png = after->EncodeToPNG();
    std::ofstream(picture, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), png.size());
    RecordProperty("picture", picture);

    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_GT(ChangeAround(*before, *after, shown[i]), 0.15f)
            << placements[i].name << " does not show";
    // Each stone in its catalogue colour: against the same stones in white, the red
    // heart is redder and the black round one darker, wherever on the shoe they landed.
    const Color colours[] = {looks[0]->GetColor("_BaseColor"), looks[1]->GetColor("_BaseColor")};
    for (int i : {0, 1}) looks[i]->SetColor("_BaseColor", {1, 1, 1, 1});
    const auto white = game.Screenshot();
    for (int i : {0, 1}) looks[i]->SetColor("_BaseColor", colours[i]);
    ASSERT_TRUE(white);
    auto redness = [](const Color& c) { return c.r - (c.g + c.b) / 2; };
    auto brightness = [](const Color& c) { return c.r + c.g + c.b; };
    EXPECT_GT(redness(MeanAround(*after, shown[0])) - redness(MeanAround(*white, shown[0])), 0.1f)
        << "heart";
    EXPECT_LT(brightness(MeanAround(*after, shown[1])),
              brightness(MeanAround(*white, shown[1])) - 0.3f)
        << "round";
    EXPECT_FALSE(game.log().Contains("no clip named"));

    // A close look at the three, for whoever checks the picture.
    Bounds placed =
        created->GetChild(0)->gameObject()->GetComponentInChildren<MeshRenderer>()->bounds();
    for (MeshRenderer* r : created->gameObject()->GetComponentsInChildren<MeshRenderer>())
        placed.Encapsulate(r->bounds());
    studio::FrameBounds(*camera, placed, camera->transform()->position() - placed.center, 0.8f);
    const auto close = game.Screenshot();
    ASSERT_TRUE(close);
    const auto closePng = close->EncodeToPNG();
    std::ofstream(testing::TempDir() + "decorated_shoe_close.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(closePng.data()), closePng.size());
}

}  // namespace
