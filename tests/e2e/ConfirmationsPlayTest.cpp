// Questions before anything is lost or left, and the list marks after undo and redo,
// played through the game (plays/confirmations.play): the exit runs once, on the one OK,
// and the category button shows the part the stand wears after the last undo.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameStart.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/model/PartPictures.h"
#include "support/GamePlays.h"
#include "support/HeadlessGame.h"

namespace {

using namespace engine;
using testing_support::ReadPlay;

bool ModelBuilt() { return std::filesystem::exists(HEELCRAFT_ASSETS_DIR "/models/shoe.glb"); }

TEST(ConfirmationsPlay, OnlyOkDeletesOrExitsAndUndoMovesTheMarks) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, 1280, 720);
    ASSERT_TRUE(app::StartGame());
    const ScriptResult r = game.Play(ReadPlay("confirmations.play"));
    ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.message;
    EXPECT_EQ(game.log().Count("StartCMSAction za Exit"), 1)
        << "two questions cancelled, one answered OK";
    EXPECT_EQ(game.log().Count("Exception in"), 0);

    // The round pump was undone: its category button shows the pointed pump again.
    GameObject* button = GameObject::FindIncludingInactive(
        "UiCanvasMainMenu/BuildMode2/FrontShoe/Circle/Mask/Image");
    ASSERT_TRUE(button);
    const Image* picture = button->GetComponent<Image>();
    ASSERT_TRUE(picture && picture->sprite);
    const auto pointed =
        Resources::LoadTexture(game::PartPicturePath("frontShoes", "regular", "HighHeels", 30));
    ASSERT_TRUE(pointed);
    EXPECT_EQ(picture->sprite->texture(), pointed);
}

}  // namespace
