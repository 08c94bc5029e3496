// A play script's `restart` through the app's hook: the game ends and starts again in
// this process on the same data folder.
#include <gtest/gtest.h>

#include "app/Restart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "support/HeadlessGame.h"

namespace {

using namespace engine;

TEST(Restart, TheInstalledStartRunsAgainOnTheSameDataFolder) {
    HEADLESS_GAME(game);
    ASSERT_TRUE(game.LoadScene("gallery"));
    const Scene* first = Scene::Current();
    const std::size_t objects = first->objectCount();
    int starts = 0;
    app::InstallRestart(game.driver(), [&] {
        ++starts;
        ASSERT_TRUE(game.LoadScene("gallery"));
    });
    PlayerPrefs::SetString("user", "guest");  // never saved: the quit commits it
    const std::string folder = Application::persistentDataPath();
    const ScriptResult r = game.Play(
        "frames 2\nrestart\nframes 2\nexpect-pref user guest\n"
        "expect-log Restart: the data folder is " +
        folder);
    EXPECT_TRUE(r.ok) << r.line << ": " << r.message;
    EXPECT_EQ(starts, 1);
    EXPECT_NE(Scene::Current(), first);
    EXPECT_EQ(Scene::Current()->objectCount(), objects) << "the same scene, built afresh";

    // The fixture's own way to the same hook.
    game.SetRestart([] { throw std::runtime_error("no scene"); });
    EXPECT_EQ(game.Restart(), "the game did not start again: no scene");
}

}  // namespace
