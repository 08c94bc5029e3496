/*
 * Drives SceneManager through immediate loads, loads spread over frames, failed loads and objects
 * kept across a switch. Each test gets its own temporary folder with two scene files, First
 * holding the object One and Second holding Two0 to Two9, and Resources is pointed at that folder.
 * A test then asks for a load, advances time by hand with Runtime::Step, and compares the active
 * scene, the objects found by name and the logged component calls. Scene, path and loading
 * settings are static and outlive a test, so they are put back afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "LoaderProbes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Resources.h"
#include "engine/scene/SceneManager.h"

using namespace engine;
using namespace scenetest;

namespace {

namespace fs = std::filesystem;

// Loads the scene "Second" from its Update, as a button handler would.
class LoaderSwitcher : public Component {
public:
    void Update() override {
        // Keeps what LoadScene returned, so an accepted request is made once, while a refused one
        // would be repeated on the next Update.
        if (!asked) asked = SceneManager::LoadScene("Second");
    }
    bool asked = false;
};

// Counts its frames three ways: Update, a task, and a repeating delayed call.
class Keeper : public Component {
public:
    void Awake() override { ++awakes; }
    void Start() override {
        ++starts;
        StartCoroutine(CountFrames(), "CountFrames");
        // The kept-root test expects three ticks in three frames, so an interval long enough to
        // skip a frame would break its sums.
        InvokeRepeating("Tick", 0, 0.001f);
    }
    void Update() override { ++updates; }
    Task CountFrames() {
        for (;;) {
            // Waiting comes before counting, so starting the task adds nothing; each resume adds
            // one.
            co_await NextFrame();
            ++taskFrames;
        }
    }
    void Tick() { ++ticks; }
    int awakes = 0, starts = 0, updates = 0, taskFrames = 0, ticks = 0;
};

// InvokeRepeating finds Tick by this string, so the two spellings must agree.
ENGINE_REGISTER_COMPONENT(Keeper, Component) { type.Method("Tick", &Keeper::Tick); }

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::ResetClock();
        Journal().clear();
        // Test name and process id together keep tests running in parallel processes out of each
        // other's folders.
        dir_ = fs::temp_directory_path() /
               ("heelcraft_scenes_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "scenes");
        Write("First", R"(<scene><object name="One"><LoaderProbe/></object></scene>)");
        std::string many = "<scene>\n";
        // Ten objects at four elements a frame need at least three frames (4 + 4 + 2), which makes
        // a load in progress observable.
        for (int i = 0; i < 10; ++i)
            many += "<object name=\"Two" + std::to_string(i) + "\"><LoaderProbe/></object>\n";
        Write("Second", many + "</scene>");
        saved_ = Resources::assetsPath();
        Resources::SetAssetsPath(dir_.string());
        SceneManager::SetElementsPerFrame(4);
    }
    void TearDown() override {
        SceneManager::UnloadAll();
        Resources::SetAssetsPath(saved_);
        // The earlier value is not read first, unlike the assets path: 32 is set whatever it was
        // before.
        SceneManager::SetElementsPerFrame(32);
        fs::remove_all(dir_);
    }
    void Write(const std::string& name, const std::string& xml) {
        // The stream is a temporary, so the file is flushed and closed before Write returns and a
        // load can read it.
        std::ofstream(dir_ / "scenes" / (name + ".xml")) << xml;
    }

    fs::path dir_;
    std::string saved_;
};

// No frame is running here, so the switch and the Awake calls happen inside LoadScene itself;
// Start still waits for the next Step.
TEST_F(SceneManagerTest, LoadSceneBetweenFramesSwitchesAtOnce) {
    ASSERT_TRUE(SceneManager::LoadScene("First"));
    Scene* first = SceneManager::activeScene();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "First");
    EXPECT_TRUE(Logged("Awake One"));
    Runtime::Step(0.016f);
    EXPECT_TRUE(Logged("Start One"));

    ASSERT_TRUE(SceneManager::LoadScene("Second"));
    EXPECT_EQ(SceneManager::activeScene()->name(), "Second");
    EXPECT_TRUE(Logged("OnDestroy One"));
    EXPECT_EQ(GameObject::Find("One"), nullptr);
    // Two9 is the last object in the file, so finding it shows the whole scene was built, not just
    // a first batch of four.
    EXPECT_NE(GameObject::Find("Two9"), nullptr);
}

TEST_F(SceneManagerTest, MissingSceneFailsAndKeepsTheCurrentOne) {
    ASSERT_TRUE(SceneManager::LoadScene("First"));
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    // A failed load is done without any Step, so a loop waiting on isDone ends; failed() tells it
    // apart from success.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_EQ(SceneManager::activeScene()->name(), "First");
    EXPECT_TRUE(log.Contains("scene 'Nowhere' could not be loaded"));
    EXPECT_TRUE(log.Contains("scenes/Nowhere.xml"));
}

TEST_F(SceneManagerTest, AsyncLoadProgressesOverFramesWhileTheOldSceneRuns) {
    ASSERT_TRUE(SceneManager::LoadScene("First"));
    Runtime::Step(0.016f);
    LoaderProbe* old = GameObject::Find("One")->GetComponent<LoaderProbe>();

    auto op = SceneManager::LoadSceneAsync("Second");
    // Must be set before the first Step that could finish the build, or the scene would switch in
    // and progress would not rest at 0.9.
    op->allowSceneActivation = false;
    std::vector<float> progress;
    for (int frame = 0; frame < 8; ++frame) {
        Runtime::Step(0.016f);
        progress.push_back(op->progress());
    }
    // One frame before the request plus eight during it give nine updates, so a single skipped
    // frame fails this.
    EXPECT_GT(old->updates, 8) << "the current scene keeps running";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress[0], 0.0f);
    EXPECT_LT(progress[0], 0.5f) << "ten objects at four elements a frame take frames";
    EXPECT_EQ(progress.back(), 0.9f) << "built, waiting for activation";
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::activeScene()->name(), "First");
    EXPECT_FALSE(Logged("Awake Two0")) << "nothing wakes before the switch";

    op->allowSceneActivation = true;
    // This step destroys One and its probe, so the pointer old must not be used from here on.
    Runtime::Step(0.016f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::activeScene()->name(), "Second");
    EXPECT_TRUE(Logged("OnDestroy One"));
    EXPECT_TRUE(Logged("Awake Two0"));
    EXPECT_FALSE(Logged("Start Two0"));
    Runtime::Step(0.016f);
    EXPECT_TRUE(Logged("Start Two9"));
}

TEST_F(SceneManagerTest, AwaitedLoadByBuildIndexCompletes) {
    // An index is a position in this list: 0 is First, 1 is Second, and 5 lies past the end.
    SceneManager::SetBuildList({"First", "Second"});
    ASSERT_TRUE(SceneManager::LoadScene(0));
    auto op = SceneManager::LoadSceneAsync(1);
    int frames = 0;
    // The limit of 100 turns a load that never finishes into a failed check instead of a hang.
    while (!op->isDone() && frames < 100) {
        Runtime::Step(0.016f);
        ++frames;
    }
    EXPECT_GT(frames, 1);
    EXPECT_EQ(SceneManager::activeScene()->name(), "Second");
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene(5));
    EXPECT_TRUE(log.Contains("no scene number 5"));
    SceneManager::SetBuildList({});
}

TEST_F(SceneManagerTest, LoadFromInsideAFrameSwitchesAfterTheCallerIsDone) {
    // A scene owned by the test: the objects created next land in it, and it can still be asked
    // for its count after the switch has emptied it.
    Scene boot("Boot");
    GameObject::Create("Switch")->AddComponent<LoaderSwitcher>();
    GameObject::Create("Stay")->AddComponent<LoaderProbe>();
    Runtime::Step(0.016f);
    EXPECT_EQ(SceneManager::activeScene()->name(), "Second")
        << "switched in the render phase of the frame that asked";
    EXPECT_TRUE(Logged("OnDestroy Stay")) << "the scene it replaced is emptied";
    EXPECT_EQ(boot.objectCount(), 0u);
    Runtime::Step(0.016f);
    EXPECT_TRUE(Logged("Start Two0"));
}

TEST_F(SceneManagerTest, KeptRootMovesIntoTheNextSceneAndGoesOnRunning) {
    ASSERT_TRUE(SceneManager::LoadScene("First"));
    GameObject* root = GameObject::Create("Keep");
    GameObject* child = GameObject::Create("Child", root->transform());
    auto* keeper = child->AddComponent<Keeper>();
    GameObject* lone = GameObject::Create("Lone", GameObject::Create("Parent")->transform());
    SceneManager::DontDestroyOnLoad(root);
    {
        LogCapture log;
        SceneManager::DontDestroyOnLoad(lone);
        EXPECT_TRUE(log.Contains("'Lone' is not a root object"));
    }
    // Unlike the raw pointer, the Ref can be tested after the object is destroyed.
    Ref<GameObject> loneRef(lone);
    Runtime::StepFrames(2);
    // Baselines taken after the first frames, so the sums below don't depend on how many counts
    // starting up produced.
    const int updates = keeper->updates, taskFrames = keeper->taskFrames, ticks = keeper->ticks;

    ASSERT_TRUE(SceneManager::LoadScene("Second"));
    Scene* second = SceneManager::activeScene();
    EXPECT_EQ(root->scene(), second);
    EXPECT_EQ(child->scene(), second);
    EXPECT_EQ(GameObject::Find("Keep/Child"), child);
    EXPECT_FALSE(loneRef) << "a refused child goes with its scene";
    Runtime::StepFrames(3);
    // Still one Awake and one Start: the object was moved, not built again.
    EXPECT_EQ(keeper->awakes, 1);
    EXPECT_EQ(keeper->starts, 1);
    EXPECT_EQ(keeper->updates, updates + 3);
    EXPECT_EQ(keeper->taskFrames, taskFrames + 3) << "its task came along";
    EXPECT_EQ(keeper->ticks, ticks + 3) << "its delayed call came along";

    ASSERT_TRUE(SceneManager::LoadScene("First"));
    EXPECT_EQ(GameObject::Find("Keep/Child"), child) << "kept through every switch";
    Runtime::Step(0.016f);
    // Three frames in Second plus one in First make four, though DontDestroyOnLoad was called only
    // once.
    EXPECT_EQ(keeper->taskFrames, taskFrames + 4);
}

}  // namespace
