/*
 * Runs the loading screen against two small scene files written to a temporary folder: one with a
 * LoadLevelMenager and its bar, the other with forty empty objects. The tests follow the
 * component's own background load, the bar that copies its progress, the activation that replaces
 * the loading scene, and a load asked for through LoadALevel. Asset path, build list and elements
 * per frame are global, so the fixture sets them before loading and sets them again afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/shell/LoadLevelMenager.h"
#include "support/TempFolder.h"

using namespace engine;
using game::LoadLevelMenager;

namespace {

class LoadingScene : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::ResetClock();
        std::filesystem::create_directories(assets_.path() / "scenes");
        Write("Loading", R"(<scene>
  <object name="Loader"><LoadLevelMenager progressBar="Bar"/>
    <object name="Bar"><Image fillAmount="0"/></object>
  </object>
</scene>)");
        std::string game = "<scene>\n";
        for (int i = 0; i < 40; ++i) game += "<object name=\"Piece" + std::to_string(i) + "\"/>\n";
        Write("Game", game + "</scene>");
        saved_ = Resources::assetsPath();
        Resources::SetAssetsPath(assets_.path().string());
        // The order gives the scenes their numbers: Loading is 0 and Game is 1, which the loader
        // picks by itself and the button test passes as "1".
        SceneManager::SetBuildList({"Loading", "Game"});
        // Four objects a frame spread the forty pieces over about ten frames, enough to see the
        // bar at values in between.
        SceneManager::SetElementsPerFrame(4);
        ASSERT_TRUE(SceneManager::LoadScene("Loading"));
        loader = GameObject::Find("Loader")->GetComponent<LoadLevelMenager>();
        bar = GameObject::Find("Loader/Bar")->GetComponent<Image>();
        ASSERT_TRUE(loader && bar);
    }
    void TearDown() override {
        // The scenes go first, before the build list and asset path they were loaded with change.
        SceneManager::UnloadAll();
        SceneManager::SetBuildList({});
        SceneManager::SetElementsPerFrame(32);
        Resources::SetAssetsPath(saved_);
    }
    void Write(const std::string& name, const std::string& xml) {
        std::ofstream(assets_.path() / "scenes" / (name + ".xml")) << xml;
    }

    testing_support::TempFolder assets_;
    std::string saved_;
    LoadLevelMenager* loader = nullptr;
    Image* bar = nullptr;
};

}  // namespace

TEST_F(LoadingScene, LoadsSceneOneAfterAFrameWithTheBarFollowing) {
    Runtime::Step(1.0f / 60);
    EXPECT_FALSE(loader->async) << "the load waits one frame";
    Runtime::Step(1.0f / 60);
    ASSERT_TRUE(loader->async);
    EXPECT_EQ(loader->async->sceneName(), "Game");
    // Holds the finished load at progress 0.9, so the loading scene and its bar stay alive while
    // the test watches them.
    loader->async->allowSceneActivation = false;

    std::vector<float> fills;
    for (int frame = 0; frame < 30 && loader->async->progress() < 0.9f; ++frame) {
        // The load builds in the render phase, after the bar was brought to the progress.
        const float before = loader->async->progress();
        Runtime::Step(1.0f / 60);
        fills.push_back(bar->fillAmount);
        EXPECT_EQ(bar->fillAmount, before) << "frame " << frame;
    }
    ASSERT_GT(fills.size(), 3u) << "forty objects at four a frame take frames";
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    EXPECT_LT(fills.front(), 0.5f);

    // Progress 0.9 with the bar behind, and with the bar ahead: both end on the progress.
    for (float start : {0.2f, 1.0f}) {
        bar->fillAmount = start;
        Runtime::Step(1.0f / 60);
        EXPECT_FLOAT_EQ(bar->fillAmount, 0.9f) << "from " << start;
    }

    // Activation destroys the loader together with its async member; this copy of the shared
    // pointer keeps the operation readable afterwards.
    std::shared_ptr<SceneLoadOperation> op = loader->async;
    op->allowSceneActivation = true;
    Runtime::Step(1.0f / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::activeScene()->name(), "Game");
    EXPECT_NE(GameObject::Find("Piece39"), nullptr);
    EXPECT_EQ(GameObject::Find("Loader"), nullptr) << "the loading scene is gone";
}

TEST_F(LoadingScene, LoadALevelByNameOrNumberFromAButton) {
    for (const char* arg : {"Game", "1"}) {
        ASSERT_TRUE(SceneManager::LoadScene("Loading"));
        auto* m = GameObject::Find("Loader")->GetComponent<LoadLevelMenager>();
        // Stops the component's own load before a frame can begin it, so the change of scene has
        // to come from LoadALevel.
        m->SetEnabled(false);
        m->StopAllCoroutines();
        // The argument is text in both cases: "Game" must be taken as a scene name and "1" as a
        // build number.
        ASSERT_TRUE(Registry::Call(*m, "LoadALevel", Value(arg)));
        Runtime::StepFrames(30);
        EXPECT_EQ(SceneManager::activeScene()->name(), "Game") << arg;
    }
}
