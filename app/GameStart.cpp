#include "app/GameStart.h"

#include <string>

#include "app/LargeBlocks.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/shell/Input.h"
#include "game/store/SaveMenager.h"

namespace app {

bool StartGame() {
    GiveBackTheHeapAfterTheStart();
    game::GlobalVariables::Reset();
    game::SaveMenager::Reset();
    game::Input::Reset();
    // The player record and the catalogue are read by the game scene's model component.
    engine::SceneManager::SetBuildList({kLoadingScene, kGameScene});
    // The game scene builds in as few frames as keep the loading bar moving (about 30 a
    // second), each a frame of the loading screen the game need not draw otherwise.
    engine::SceneManager::SetFrameBudget(1.0 / 30);
    if (engine::SceneManager::LoadScene(kLoadingScene)) return true;
    engine::Log::Error(std::string("cannot load the scene ") + kLoadingScene);
    return false;
}

}  // namespace app
