#include "game/shell/LoadLevelMenager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Registry.h"
#include "engine/core/TextValues.h"
#include "engine/ui/Image.h"

namespace game {

engine::Task LoadLevelMenager::LoadALevel(int index) {
    co_await engine::NextFrame();
    async = engine::SceneManager::LoadSceneAsync(index);
}

engine::Task LoadLevelMenager::LoadALevel(std::string levelName) {
    co_await engine::NextFrame();
    // Buttons can pass only text: a whole number is a build index.
    int index = 0;
    const bool byIndex = !levelName.empty() &&
                         std::all_of(levelName.begin(), levelName.end(),
                                     [](unsigned char c) { return std::isdigit(c); }) &&
                         engine::ReadInt(levelName, index);
    async = byIndex ? engine::SceneManager::LoadSceneAsync(index)
                    : engine::SceneManager::LoadSceneAsync(levelName);
}

void LoadLevelMenager::Start() { StartCoroutine(LoadALevel(1), "LoadALevel"); }

void LoadLevelMenager::LateUpdate() {
    if (!async || !progressBar) return;
    // The bar never runs ahead of the load: a fill past the progress is set back.
    progressBar->fillAmount = async->progress();
}

ENGINE_REGISTER_COMPONENT(LoadLevelMenager, engine::Component) {
    type.Field("progressBar", &LoadLevelMenager::progressBar);
    type.Method("LoadALevel", static_cast<engine::Task (LoadLevelMenager::*)(std::string)>(
                                  &LoadLevelMenager::LoadALevel));
}

}  // namespace game
