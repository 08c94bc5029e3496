/*
 * Pins down the life of game objects and components: when their calls run, when destroyed ones
 * vanish, how they are found and what a copy keeps. The tests build small trees, move time on with
 * Runtime::Step and mostly read the result from the list that Journal components write to. That
 * list is static and outlives a test, so the fixture empties it before each one. The last tests
 * change the tree from inside Awake and Start, while the runtime is still working through it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// Records its life-cycle calls into a shared journal.
class Journal : public Component {
public:
    // One list for all journals, subclasses included, so the order of calls across objects can be
    // read from it.
    static inline std::vector<std::string> calls;
    // Read at the moment of each call. Awake and OnEnable already run inside AddComponent on an
    // active object, so a name set on the returned component shows only from Start on.
    std::string tagName = "J";
    void Awake() override { calls.push_back(tagName + ".Awake"); }
    void OnEnable() override { calls.push_back(tagName + ".OnEnable"); }
    void Start() override { calls.push_back(tagName + ".Start"); }
    void Update() override { calls.push_back(tagName + ".Update"); }
    void LateUpdate() override { calls.push_back(tagName + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(tagName + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tagName + ".OnDestroy"); }
};

class Holder : public Component {
public:
    Ref<GameObject> target;
    Ref<Holder> peer;
};

// Registers both references by name; these are the fields the Instantiate test follows into the
// copy.
ENGINE_REGISTER_COMPONENT(Holder, engine::Component) {
    type.Field("target", &Holder::target);
    type.Field("peer", &Holder::peer);
}

class LifetimeTest : public testing::Test {
protected:
    void SetUp() override {
        Runtime::ResetClock();
        Journal::calls.clear();
    }
    // The test framework builds a new fixture for each test, so each starts with a scene of its
    // own.
    Scene scene;
};

}  // namespace

TEST_F(LifetimeTest, RefReadsNoneFromTheEndOfTheFrameOfDestroy) {
    GameObject* go = GameObject::Create("A");
    GameObject* child = GameObject::Create("Child", go->transform());
    Ref<GameObject> ref(go);
    Ref<GameObject> childRef(child);
    Ref<Transform> transformRef(child->transform());
    Object::Destroy(go);
    EXPECT_TRUE(ref) << "still alive until the end of the frame";
    // Destroy only marks the object; the end of this step removes it together with its child,
    // which takes the scene from two objects to none.
    Runtime::Step(0.016f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(LifetimeTest, LifeCycleOrderWithinFrames) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Journal>();
    // No frame has run yet: both calls are made inside AddComponent.
    EXPECT_EQ(Journal::calls, (std::vector<std::string>{"J.Awake", "J.OnEnable"}));
    Runtime::Step(0.016f);
    Runtime::Step(0.016f);
    Object::Destroy(go);
    Runtime::Step(0.016f);
    // Destroy comes before the third step, yet that frame still gives Update and LateUpdate before
    // OnDisable and OnDestroy. Start appears once, ahead of the first Update.
    EXPECT_EQ(Journal::calls,
              (std::vector<std::string>{"J.Awake", "J.OnEnable", "J.Start", "J.Update",
                                        "J.LateUpdate", "J.Update", "J.LateUpdate", "J.Update",
                                        "J.LateUpdate", "J.OnDisable", "J.OnDestroy"}));
}

TEST_F(LifetimeTest, InactiveObjectsWaitForActivation) {
    GameObject* parent = GameObject::Create("P");
    // Must come before the journal is added; under an active parent it would wake inside
    // AddComponent.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", parent->transform());
    child->AddComponent<Journal>();
    Runtime::Step(0.016f);
    EXPECT_TRUE(Journal::calls.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own switch is still on. Only the parent keeps it inactive, so switching on the
    // parent is enough to wake it.
    EXPECT_TRUE(child->activeSelf());

    parent->SetActive(true);
    // The late Awake runs within SetActive itself, not in the next frame.
    EXPECT_EQ(Journal::calls, (std::vector<std::string>{"J.Awake", "J.OnEnable"}));
    Runtime::Step(0.016f);
    parent->SetActive(false);
    EXPECT_EQ(Journal::calls.back(), "J.OnDisable");
    const auto before = Journal::calls.size();
    Runtime::Step(0.016f);
    EXPECT_EQ(Journal::calls.size(), before) << "no Update while inactive";
}

TEST_F(LifetimeTest, DisabledComponentGetsNoUpdateAndStartsWhenEnabled) {
    GameObject* go = GameObject::Create("A");
    Journal* j = go->AddComponent<Journal>();
    j->SetEnabled(false);
    Runtime::Step(0.016f);
    // OnEnable ran when the component was added, before it could be disabled, so an OnDisable
    // answers it. Start is missing although a frame has passed.
    EXPECT_EQ(Journal::calls, (std::vector<std::string>{"J.Awake", "J.OnEnable", "J.OnDisable"}));
    j->SetEnabled(true);
    Runtime::Step(0.016f);
    EXPECT_EQ(Journal::calls.back(), "J.LateUpdate");
    EXPECT_NE(std::find(Journal::calls.begin(), Journal::calls.end(), "J.Start"),
              Journal::calls.end());
}

TEST_F(LifetimeTest, FindByNameAndPath) {
    GameObject* stand = GameObject::Create("ShoeStandScene");
    GameObject* holder = GameObject::Create("RotationHolder", stand->transform());
    GameObject* shoes = GameObject::Create("Shoes", holder->transform());
    GameObject* hidden = GameObject::Create("Hidden", shoes->transform());
    hidden->SetActive(false);

    EXPECT_EQ(GameObject::Find("Shoes"), shoes);
    EXPECT_EQ(GameObject::Find("ShoeStandScene/RotationHolder/Shoes"), shoes);
    EXPECT_EQ(GameObject::Find("/ShoeStandScene/RotationHolder"), holder);
    EXPECT_EQ(GameObject::Find("RotationHolder/Shoes"), shoes) << "a path may start anywhere";
    EXPECT_EQ(GameObject::Find("/RotationHolder/Shoes"), nullptr) << "a leading / starts at a root";
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr) << "Find sees active objects only";
    EXPECT_EQ(GameObject::FindIncludingInactive("Hidden"), hidden);
    // A search from a transform takes a path relative to it and, unlike GameObject::Find, also
    // returns the inactive object.
    EXPECT_EQ(stand->transform()->Find("RotationHolder/Shoes/Hidden"), hidden->transform());
    EXPECT_EQ(stand->transform()->Find("RotationHolder/Nope"), nullptr);
}

TEST_F(LifetimeTest, InstantiateCopiesTheTreeAndRepointsInnerReferences) {
    GameObject* root = GameObject::Create("Template");
    root->SetLayer(10);
    GameObject* child = GameObject::Create("Mesh", root->transform());
    child->transform()->SetLocalPosition({0, 1, 0});
    GameObject* outside = GameObject::Create("Outside");
    Holder* h = root->AddComponent<Holder>();
    // One reference points into the tree to be copied and the other out of it, so the copy has to
    // treat them differently.
    h->target = child;
    h->peer = outside->AddComponent<Holder>();
    root->transform()->SetPosition({5, 0, 0});

    GameObject* copy = GameObject::Instantiate(root);
    EXPECT_EQ(copy->name(), "Template(Clone)");
    EXPECT_EQ(copy->layer(), 10);
    ASSERT_EQ(copy->transform()->childCount(), 1);
    GameObject* copiedChild = copy->transform()->GetChild(0)->gameObject();
    EXPECT_NE(copiedChild, child);
    EXPECT_EQ(copiedChild->name(), "Mesh");
    EXPECT_FLOAT_EQ(copy->transform()->position().x, 5.0f);
    // The child's local height of 1 is added to the root's height of 0, which shows that the local
    // position was copied and the new parent applied.
    EXPECT_FLOAT_EQ(copiedChild->transform()->position().y, 1.0f);

    Holder* ch = copy->GetComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->target.get(), copiedChild) << "a reference inside the tree follows the copy";
    EXPECT_EQ(ch->peer.get(), outside->GetComponent<Holder>()) << "one outside stays";

    // Copying a part on its own hangs it under the given parent and keeps its local position.
    GameObject* under = GameObject::Instantiate(child, outside->transform());
    EXPECT_EQ(under->transform()->parent(), outside->transform());
    EXPECT_FLOAT_EQ(under->transform()->localPosition().y, 1.0f);
}

TEST_F(LifetimeTest, InstantiatedComponentsStartTheirOwnLife) {
    GameObject* original = GameObject::Create("A");
    original->AddComponent<Journal>()->tagName = "orig";
    Runtime::Step(0.016f);
    Journal::calls.clear();
    GameObject* copy = GameObject::Instantiate(original);
    // The copy's very first call already reads "orig", so its fields are filled in before it
    // wakes.
    EXPECT_EQ(Journal::calls, (std::vector<std::string>{"orig.Awake", "orig.OnEnable"}));
    Journal::calls.clear();
    Runtime::Step(0.016f);
    // The original had its Start in the earlier step. This one belongs to the copy, and a second
    // would mean the original had started again.
    EXPECT_EQ(std::count(Journal::calls.begin(), Journal::calls.end(), "orig.Start"), 1);
    EXPECT_NE(copy->GetComponent<Journal>(), original->GetComponent<Journal>());
}

TEST_F(LifetimeTest, ExceptionsAreLoggedWithObjectAndMethodAndTheFrameGoesOn) {
    struct Thrower : Component {
        int updates = 0;
        void Update() override {
            // Counted before the throw, so a total of 2 shows that the component is still called
            // in the frame after its first exception.
            ++updates;
            throw std::runtime_error("boom");
        }
    };
    GameObject* bad = GameObject::Create("Bad");
    Thrower* t = bad->AddComponent<Thrower>();
    GameObject* good = GameObject::Create("Good");
    good->AddComponent<Journal>();
    LogCapture log;
    Runtime::StepFrames(2);
    EXPECT_EQ(t->updates, 2);
    EXPECT_EQ(log.Count("Exception in Bad.Thrower.Update: boom"), 2);
    // The good object gets both of its updates, so an exception ends only the call that threw it.
    EXPECT_EQ(std::count(Journal::calls.begin(), Journal::calls.end(), "J.Update"), 2);
}

TEST_F(LifetimeTest, DestroyComponentAlone) {
    GameObject* go = GameObject::Create("A");
    Journal* j = go->AddComponent<Journal>();
    Ref<Journal> ref(j);
    Object::Destroy(j);
    EXPECT_EQ(go->GetComponent<Journal>(), nullptr) << "a destroyed component is not found";
    Runtime::Step(0.016f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Journal::calls.back(), "J.OnDestroy");
    // Only the transform is left on the object.
    EXPECT_EQ(go->components().size(), 1u);
}

namespace {

class Part : public Journal {
public:
    // Set in the constructor because Awake runs inside AddComponent, too early for a name given
    // afterwards.
    Part() { tagName = "part"; }
};

// Builds children of its own object when it wakes, as a UI component laying out its parts.
class MakesChildren : public Component {
public:
    // Adds 40 children to the very object being woken, so the tree grows while SetActive is still
    // walking it.
    void Awake() override {
        for (int i = 0; i < 40; ++i)
            GameObject::Create("Part" + std::to_string(i), transform())->AddComponent<Part>();
    }
};

TEST_F(LifetimeTest, ChildrenMadeWhileTheTreeWakesWakeOnceAndTheRestStillWake) {
    GameObject* root = GameObject::Create("Root");
    // Holds back the maker's Awake until the whole tree stands; otherwise the parts would be made
    // inside AddComponent, with no walk going on.
    root->SetActive(false);
    GameObject* maker = GameObject::Create("Maker", root->transform());
    maker->AddComponent<MakesChildren>();
    GameObject* after = GameObject::Create("After", root->transform());
    after->AddComponent<Journal>()->tagName = "after";
    Journal::calls.clear();
    root->SetActive(true);
    const auto count = [](const std::string& call) {
        return std::count(Journal::calls.begin(), Journal::calls.end(), call);
    };
    // A part can wake when it is added and again when the walk reaches it; waking both ways would
    // give 80.
    EXPECT_EQ(count("part.Awake"), 40) << "each new child wakes once";
    EXPECT_EQ(count("after.Awake"), 1) << "the siblings after the maker still wake";
    EXPECT_EQ(maker->transform()->childCount(), 40);
}

}  // namespace

namespace {

// Destroys another component at once from its Start, as a loader replacing a placeholder.
class RemovesOnStart : public Component {
public:
    Component* victim = nullptr;
    // Takes effect at once, while the runtime is still handing out Start calls, and not at the end
    // of the frame as Destroy does.
    void Start() override { Object::DestroyImmediate(victim); }
};

TEST_F(LifetimeTest, ComponentWaitingForStartAndDestroyedByAnotherStartIsForgotten) {
    GameObject* go = GameObject::Create("A");
    Journal* waiting = go->AddComponent<Journal>();
    // Disabled before its first frame, so it is still waiting for Start when the other component
    // destroys it.
    waiting->SetEnabled(false);
    go->AddComponent<RemovesOnStart>()->victim = waiting;
    // The first frame destroys the waiting component; the two after it show that the runtime no
    // longer reaches for it.
    Runtime::StepFrames(3);
    EXPECT_EQ(go->GetComponent<Journal>(), nullptr);
    EXPECT_EQ(std::count(Journal::calls.begin(), Journal::calls.end(), "J.Start"), 0);
    // A waiting component that is enabled later still starts.
    Journal* later = go->AddComponent<Journal>();
    // A name of its own keeps its Start apart from the "J.Start" that must stay at 0.
    later->tagName = "later";
    later->SetEnabled(false);
    Runtime::StepFrames(2);
    later->SetEnabled(true);
    Runtime::Step(0.016f);
    // Two frames passed while it was disabled, and it still gets exactly one Start once it is
    // enabled.
    EXPECT_EQ(std::count(Journal::calls.begin(), Journal::calls.end(), "later.Start"), 1);
}

}  // namespace
