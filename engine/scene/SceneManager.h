// SceneManager: named scenes and switching between them.
//
// A scene named "Game" is the file <assets>/scenes/Game.xml. LoadScene builds it at
// once; LoadSceneAsync builds it a few elements per frame (in the render phase) while
// the current scene keeps running, then switches. Switching destroys the old scene
// (OnDisable, OnDestroy) and makes the new one current; its objects are activated then,
// so Awake and OnEnable run in the new scene and Start before its first Update.
// Scenes can also be loaded by number through the build list the app sets. A root object
// marked DontDestroyOnLoad is carried over into every scene switched to, as it stands.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Task.h"

namespace engine {

class GameObject;
class Scene;
class SceneLoader;

// The running load of a scene; `co_await *operation` waits until it is done.
class SceneLoadOperation : public AsyncOperation {
public:
    ~SceneLoadOperation() override;

    bool isDone() const override { return done_; }
    // Building goes from 0 to 0.9; 1 once the scene has been switched to.
    float progress() const override;
    // While false the built scene waits at 0.9 and the current one keeps running.
    bool allowSceneActivation = true;
    // The file was missing or not well-formed: nothing was switched.
    bool failed() const { return failed_; }
    const std::string& sceneName() const { return name_; }

private:
    friend class SceneManager;
    friend class SceneManagerDriver;
    std::string name_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<SceneLoader> loader_;
    bool done_ = false;
    bool failed_ = false;
};

class SceneManager {
public:
    // <assets>/scenes/<name>.xml, the assets folder being Resources::assetsPath().
    static std::string PathOf(std::string_view sceneName);

    // Scene names by number, for loads by index (the loading scene is 0, the game 1).
    static void SetBuildList(std::vector<std::string> names);
    static const std::vector<std::string>& buildList();

    // Elements built per frame by asynchronous loads.
    static void SetElementsPerFrame(int count);
    static int elementsPerFrame();
    // With a budget, an asynchronous load builds batches of elementsPerFrame until that
    // much of the frame is spent (one batch at least); 0 (the default) is one batch.
    static void SetFrameBudget(double seconds);

    // Builds the scene now. Between frames it becomes current at once; called from
    // inside a frame (a button, a task) the switch waits for that frame's render phase,
    // so the caller is not destroyed under its own feet. False when the file is missing
    // or malformed; the current scene then stays.
    static bool LoadScene(std::string_view name);
    static bool LoadScene(int buildIndex);
    // Starts building the scene over the next frames. Loads run one after another.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);

    // Keeps a root object (with its children) alive across scene switches: it moves into
    // each new scene, without a second Awake or Start. A child object is refused with a
    // warning, since its parent would go with the old scene.
    static void DontDestroyOnLoad(GameObject* root);

    // The current scene.
    static Scene* activeScene();
    // Ends every load and destroys the scenes the manager made (app exit, tests); kept
    // objects go with their scene.
    static void UnloadAll();
    // What an app's exit leaves, for a new start in the same process: every load ended,
    // the manager's scenes destroyed, every object of whatever scene is still current
    // destroyed (OnDisable, OnDestroy), and a new empty scene current, which the next
    // load replaces. Between frames only; false (nothing done) inside one.
    static bool TearDown();
};

}  // namespace engine
