// The studio's backdrop fills the picture behind the shoe whichever way it is turned and
// whatever the picture's shape: no corner of the wall, no edge of the floor, no sky.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/studio/ShoeShowcase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/Parser.h"
#include "game/store/SaveMenager.h"
#include "support/HeadlessGame.h"

namespace {

using namespace engine;

TEST(StudioCoverage, TheBackdropFillsEveryViewAtEveryShape) {
    struct Size {
        int width, height;
    };
    const Size sizes[] = {{1280, 720}, {1024, 768}, {2400, 1080}};
    std::vector<std::pair<std::string, studio::ShoeView>> views = {
        {"side", studio::ShoeView::Side},
        {"three-quarter", studio::ShoeView::ThreeQuarter},
        {"front", studio::ShoeView::Front},
        {"top", studio::ShoeView::Top}};
    for (int degrees = 0; degrees < 360; degrees += 45)
        views.emplace_back(std::to_string(degrees), studio::TurnedFromToe(degrees));
    for (const Size& size : sizes) {
        HEADLESS_GAME(game, size.width, size.height);
        Scene scene("Studio");
        game::GlobalVariables::Reset();
        game::SaveMenager::Reset();
        game::SaveMenager::SetPlayer();
        game::Parser::ParseXMLS();
        // The tallest shoe, framed the widest.
        studio::BuildShoeShowcase("boots/HighHeels", studio::ShoeView::Side);
        GameObject* stand = GameObject::Find("ShoeStandScene");
        ASSERT_NE(stand, nullptr);
        Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        // Whatever the backdrop leaves uncovered shows as pure green.
        camera->backgroundColor = {0, 1, 0, 1};
        for (const auto& [name, view] : views) {
            studio::TurnToView(*stand, *camera, view);
            const auto shot = game.Screenshot();
            ASSERT_TRUE(shot);
            int uncovered = 0;
            for (const Color32& p : shot->GetPixels32())
                uncovered += p.r < 3 && p.g > 252 && p.b < 3;
            EXPECT_EQ(uncovered, 0)
                << "--view " << name << " at " << size.width << "x" << size.height;
        }
    }
}

}  // namespace
