// The game scene for a benchmark: a throw-away data folder, optionally an offscreen display,
// the scene loaded and a few frames stepped so its components have started. Everything goes
// again when it does.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/Display.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Resources.h"
#include "engine/render/Graphics.h"
#include "engine/scene/SceneLoader.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/store/SaveMenager.h"

namespace bench {

class BenchGame {
public:
    // `folder` names the data folder under the temporary one; width 0 draws nothing.
    explicit BenchGame(const std::string& folder, int frames, int width = 0, int height = 0)
        : folder_(std::filesystem::temp_directory_path() / folder) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        engine::Application::SetPersistentDataPath(folder_.string());
        engine::Log::SetConsoleEnabled(false);
        if (width > 0) {
            display_ = engine::Display::CreateHeadless(width, height);
            engine::Graphics::Attach();
        }
        game::GlobalVariables::Reset();
        game::SaveMenager::Reset();
        scene_ = std::make_unique<engine::Scene>("Game");
        loaded_ =
            engine::SceneLoader::LoadFile(engine::Resources::assetsPath() + "/scenes/Game.xml");
        if (loaded_) engine::Runtime::StepFrames(frames);
    }
    ~BenchGame() {
        scene_.reset();
        if (display_) engine::Graphics::Detach();
        engine::PlayerPrefs::Close();
        std::filesystem::remove_all(folder_);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    bool loaded() const { return loaded_; }
    // The stand's camera, which carries the game's managers.
    engine::GameObject* camera() const {
        return engine::GameObject::Find("ShoeStandScene/HolderCamera/SceneCamera");
    }

private:
    std::filesystem::path folder_;
    std::unique_ptr<engine::Display> display_;
    std::unique_ptr<engine::Scene> scene_;
    bool loaded_ = false;
};

}  // namespace bench
