/*
 * Builds scenes beside the running one and swaps them in, with the load queue, the kept roots and
 * the owned scene in one shared Manager. LoadScene builds the whole scene at once; LoadSceneAsync
 * queues it, and a render hook builds the front of the queue in batches. Both end in SwitchTo,
 * which moves kept roots across, destroys or empties the old scene, then makes the new one current
 * and activates it. A load whose file fails to open never reaches the queue, so the running scene
 * is untouched.
 */
#include "engine/scene/SceneManager.h"

#include <chrono>
#include <deque>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Resources.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

namespace {

struct Manager {
    std::vector<std::string> buildList;
    int elementsPerFrame = 32;
    double frameBudgetSeconds = 0;  // 0: one batch of elementsPerFrame a frame
    // Null until the first switch; until then the current scene, if any, belongs to someone else.
    std::unique_ptr<Scene> owned;   // the scene the manager switched to last
    std::deque<std::shared_ptr<SceneLoadOperation>> queue;
    std::vector<Ref<GameObject>> kept;  // DontDestroyOnLoad roots
    int hook = 0;
};

Manager& State() {
    static Manager m;
    return m;
}

// Destroys the objects of a scene someone else owns (the app's first scene, a test's).
void ClearObjects(Scene& scene) {
    Scene* saved = Scene::Current();
    // The scene is current while its objects are destroyed, and the previous one is restored
    // afterwards. The loop reads roots() afresh each time, as destroying a root changes the list.
    scene.MakeCurrent();
    while (!scene.roots().empty()) scene.DestroyNow(scene.roots().back()->gameObject());
    if (saved) saved->MakeCurrent();
}

// On a bad index, name is left as it was. With two scenes listed, 0 and 1 pass while -1 and 2 are
// logged and refused.
bool NameFromIndex(int index, std::string& name) {
    const auto& list = State().buildList;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        Log::Error("SceneManager: no scene number " + std::to_string(index) +
                   " in the build list (" + std::to_string(list.size()) + " scenes)");
        return false;
    }
    name = list[static_cast<std::size_t>(index)];
    return true;
}

}  // namespace

// Defined here, where Scene and SceneLoader are complete types, as the unique_ptr members need.
// Reverse declaration order destroys the loader before the scene it builds into.
SceneLoadOperation::~SceneLoadOperation() = default;

float SceneLoadOperation::progress() const {
    if (done_) return 1.0f;
    if (!loader_) return 0.0f;
    // The last tenth is held back for the switch: a loader halfway through shows 0.45, a built one
    // 0.9.
    return loader_->built() ? 0.9f : 0.9f * loader_->progress();
}

// The manager's steps, reached from the per-frame hook.
class SceneManagerDriver {
public:
    static std::shared_ptr<SceneLoadOperation> Begin(std::string_view name) {
        auto op = std::make_shared<SceneLoadOperation>();
        op->name_ = std::string(name);
        // Read before the new Scene is constructed, because construction changes which scene is
        // current.
        Scene* current = Scene::Current();
        op->scene_ = std::make_unique<Scene>(op->name_);
        // The new scene is built beside the running one, which stays current.
        if (current) current->MakeCurrent();
        op->loader_ = std::make_unique<SceneLoader>(op->scene_.get());
        op->loader_->SetDeferActivation(true);
        if (!op->loader_->Open(SceneManager::PathOf(name))) {
            Log::Error("SceneManager: scene '" + op->name_ + "' could not be loaded");
            op->loader_.reset();
            op->scene_.reset();
            op->failed_ = true;
            // Done as well as failed, so code waiting on the operation is released.
            op->done_ = true;
        }
        return op;
    }

    // Needs a built operation. The order matters: kept roots leave the old scene before it is
    // destroyed, and the new scene is current before Activate runs its objects' Awake.
    static void SwitchTo(SceneLoadOperation& op) {
        Manager& m = State();
        std::unique_ptr<Scene> next = std::move(op.scene_);
        Scene* old = Scene::Current();
        if (old && old != next.get()) {
            std::erase_if(m.kept, [](const Ref<GameObject>& go) { return !go; });
            for (const Ref<GameObject>& go : m.kept)
                if (go->scene() == old) old->MoveRoot(go.get(), *next);
            if (m.owned.get() == old) m.owned.reset();
            else ClearObjects(*old);
        }
        m.owned = std::move(next);
        m.owned->MakeCurrent();
        op.loader_->Activate();
        op.loader_.reset();
        op.done_ = true;
    }

    // Batches of elements until the frame's budget is spent (at least one batch), so a
    // load takes as few frames as the frame rate allows. True once built.
    static bool StepWithinBudget(SceneLoader& loader, const Manager& m) {
        using Clock = std::chrono::steady_clock;
        // With a budget of 4 ms and batches of 1.5 ms, the clock is checked at 1.5, 3 and 4.5 ms,
        // so three batches run and the last overshoots. A budget of 0 ends after one.
        const auto end = Clock::now() + std::chrono::duration<double>(m.frameBudgetSeconds);
        do {
            if (loader.Step(m.elementsPerFrame)) return true;
        } while (Clock::now() < end);
        return false;
    }

    // Loads run strictly from the front: one that is unfinished, or built but not allowed to
    // activate, holds back those behind it. A load whose last batch completes here can switch in
    // the same frame.
    static void Tick() {
        Manager& m = State();
        while (!m.queue.empty()) {
            std::shared_ptr<SceneLoadOperation> op = m.queue.front();
            if (op->done_) {
                m.queue.pop_front();
                continue;
            }
            if (!op->loader_->built() && !StepWithinBudget(*op->loader_, m)) break;
            if (!op->allowSceneActivation) break;
            // Popped before the switch, since activation runs scene code that may itself call
            // LoadScene and push a new front. The local shared_ptr keeps the operation alive.
            m.queue.pop_front();
            SwitchTo(*op);
            break;  // one switch per frame
        }
    }

    // Stays once added: a hook that removed itself mid-phase would make the runtime
    // skip the next render hook for that frame.
    static void StartHook() {
        Manager& m = State();
        if (!m.hook) m.hook = Runtime::AddHook(Runtime::Phase::Render, [] { Tick(); });
    }

    static void StopHook() {
        Manager& m = State();
        if (m.hook) Runtime::RemoveHook(m.hook);
        m.hook = 0;
    }
};

std::string SceneManager::PathOf(std::string_view sceneName) {
    return Resources::assetsPath() + "/scenes/" + std::string(sceneName) + ".xml";
}

void SceneManager::SetBuildList(std::vector<std::string> names) {
    State().buildList = std::move(names);
}
const std::vector<std::string>& SceneManager::buildList() { return State().buildList; }

// At least 1, as a batch of 0 elements would build nothing and the load would not advance.
void SceneManager::SetElementsPerFrame(int count) { State().elementsPerFrame = std::max(1, count); }
int SceneManager::elementsPerFrame() { return State().elementsPerFrame; }

void SceneManager::SetFrameBudget(double seconds) {
    State().frameBudgetSeconds = std::max(0.0, seconds);
}

// True means the scene is built, not that it is current yet: inside a frame the switch is still to
// come.
bool SceneManager::LoadScene(std::string_view name) {
    std::shared_ptr<SceneLoadOperation> op = SceneManagerDriver::Begin(name);
    if (op->failed()) return false;
    op->loader_->Finish();
    if (!Runtime::frameInProgress()) {
        SceneManagerDriver::SwitchTo(*op);
        return true;
    }
    // Goes ahead of waiting asynchronous loads; being built already, it needs no stepping in Tick.
    State().queue.push_front(op);
    SceneManagerDriver::StartHook();
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    std::string name;
    return NameFromIndex(buildIndex, name) && LoadScene(name);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    std::shared_ptr<SceneLoadOperation> op = SceneManagerDriver::Begin(name);
    if (!op->failed()) {
        State().queue.push_back(op);
        SceneManagerDriver::StartHook();
    }
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    std::string name;
    if (NameFromIndex(buildIndex, name)) return LoadSceneAsync(name);
    // A bad index still yields an operation, already done and failed, so callers need no null
    // check.
    auto op = std::make_shared<SceneLoadOperation>();
    op->failed_ = true;
    op->done_ = true;
    return op;
}

void SceneManager::DontDestroyOnLoad(GameObject* root) {
    if (!root) return;
    if (root->transform()->parent()) {
        Log::Warning("DontDestroyOnLoad: '" + root->name() +
                     "' is not a root object; it goes with its scene");
        return;
    }
    for (const Ref<GameObject>& go : State().kept)
        if (go.get() == root) return;
    State().kept.emplace_back(root);
}

Scene* SceneManager::activeScene() { return Scene::Current(); }

// The hook goes first, then each pending load is ended as failed so that holders of the operation
// stop waiting. Loaders are released before the scenes they point into. The build list and the
// pacing settings survive.
void SceneManager::UnloadAll() {
    Manager& m = State();
    SceneManagerDriver::StopHook();
    for (auto& op : m.queue) {
        op->loader_.reset();
        op->scene_.reset();
        op->failed_ = true;
        op->done_ = true;
    }
    m.queue.clear();
    m.kept.clear();
    m.owned.reset();
}

bool SceneManager::TearDown() {
    if (Runtime::frameInProgress()) {
        Log::Error("SceneManager: the scene cannot be torn down inside a frame");
        return false;
    }
    UnloadAll();
    // A scene the app or a test owns stays alive, empty, under the new one.
    if (Scene* current = Scene::Current()) ClearObjects(*current);
    // Constructing the Scene also makes it current, so no MakeCurrent is needed; being owned, it
    // is destroyed by the next switch.
    State().owned = std::make_unique<Scene>("Empty");
    return true;
}

}  // namespace engine
