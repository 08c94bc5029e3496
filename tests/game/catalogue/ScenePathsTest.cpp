// Every scene path the C++ names is an object of the game's scene: a renamed or moved
// object in content/scenes/ fails here, not in a player's game.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "game/catalogue/ScenePaths.h"
#include "support/HeadlessGame.h"

TEST(ScenePaths, EveryPathTheCodeNamesIsInTheGameScene) {
    if (!std::filesystem::exists(HEELCRAFT_ASSETS_DIR "/models/shoe.glb"))
        GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, 1280, 720);
    ASSERT_TRUE(game.LoadScene("Game"));
    using namespace game::scene;
    for (const char* path : {kSceneCamera,
                             kRotationHolder,
                             kShoes,
                             kShoesLeftCopy,
                             kShoesRightCopy,
                             kShadow,
                             kGlow,
                             kCenters,
                             kDecorations,
                             kCreatedDecorations,
                             kGlitter,
                             kPartsScreen,
                             kColoursScreen,
                             kDecorationsScreen,
                             kDailyReward,
                             kExportProgress,
                             kPartsList,
                             kPartsScrollHolder,
                             kColourList,
                             kDecorationsList,
                             kDecorationsScrollHolder})
        EXPECT_NE(engine::GameObject::FindIncludingInactive(path), nullptr) << path;
}
