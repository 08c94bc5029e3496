#include "app/GameStart.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/Parser.h"
#include "game/shell/Input.h"
#include "game/store/SaveMenager.h"

namespace app {

bool StartGame() {
    game::GlobalVariables::Reset();
    game::SaveMenager::Reset();
    game::Input::Reset();
    // A broken catalogue is logged and play goes on with what was read.
    try {
        game::SaveMenager::SetPlayer();
        game::Parser::ParseXMLS();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Start-up load stopped: ") + e.what());
    }
    engine::SceneManager::SetBuildList({kLoadingScene, kGameScene});
    if (engine::SceneManager::LoadScene(kLoadingScene)) return true;
    engine::Log::Error(std::string("cannot load the scene ") + kLoadingScene);
    return false;
}

}  // namespace app
