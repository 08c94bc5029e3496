#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "LoaderProbes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/ModelWriter.h"
#include "engine/scene/SceneAssets.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;
using namespace scenetest;

namespace {

namespace fs = std::filesystem;

// GoogleTest makes a new fixture for each test, so every test starts with an empty scene of its
// own. The member is constructed before SetUp runs and destroyed after the test body ends.
class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::ResetClock();
        Journal().clear();
    }

    // A fresh folder for files that include each other.
    fs::path Folder() {
        // The test name and process id make the folder unique, so test processes running side by
        // side do not share files. Leftovers are deleted first, which also means that a second
        // call within one test would wipe what the first call's folder holds.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        fs::path dir = fs::temp_directory_path() / (std::string("heelcraft_scene_") + info->name() +
                                                    "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        return dir;
    }
    static void Write(const fs::path& path, std::string_view text) {
        fs::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before a loader opens the file.
        std::ofstream(path) << text;
    }

    // Gives null both when the path leads nowhere and when the object has no probe. It also finds
    // inactive objects, unlike the plain Find used elsewhere.
    static LoaderProbe* ProbeAt(std::string_view path) {
        GameObject* go = GameObject::FindIncludingInactive(path);
        return go ? go->GetComponent<LoaderProbe>() : nullptr;
    }

    Scene scene;
};

TEST_F(SceneLoaderTest, FieldsOfEveryTypeReadTheirText) {
    struct Case {
        const char* attribute;
        std::function<bool(const LoaderProbe&)> holds;
    };
    // The rows cover the accepted spellings as well as the types: vector parts may be split by
    // spaces or by commas, and a colour may be four numbers or a hex code. "#00ff00" has no alpha
    // digits and reads as alpha 1.
    const Case cases[] = {
        {R"(count="7")", [](auto& p) { return p.count == 7; }},
        {R"(count="-3")", [](auto& p) { return p.count == -3; }},
        {R"(speed="1.5")", [](auto& p) { return p.speed == 1.5f; }},
        {R"(flag="true")", [](auto& p) { return p.flag; }},
        {R"(label="two words")", [](auto& p) { return p.label == "two words"; }},
        {R"(size="420 120")", [](auto& p) { return p.size == Vector2(420, 120); }},
        {R"(offset="1, 2, 3")", [](auto& p) { return p.offset == Vector3(1, 2, 3); }},
        {R"(tint="1 0 0 0.5")", [](auto& p) { return p.tint == Vector4(1, 0, 0, 0.5f); }},
        {R"(tint="#00ff00")", [](auto& p) { return p.tint == Vector4(0, 1, 0, 1); }},
        {R"(enabled="false")", [](auto& p) { return !p.enabled(); }},
    };
    for (const Case& c : cases) {
        // Every case names its object "A", so each needs a scene of its own. The test relies on
        // loading and lookup using this inner scene while it lives, not the fixture's.
        Scene local;
        const std::string xml = std::string("<scene><object name=\"A\"><LoaderProbe ") +
                                c.attribute + "/></object></scene>";
        LogCapture log;
        ASSERT_TRUE(SceneLoader::LoadText(xml)) << c.attribute;
        LoaderProbe* probe = ProbeAt("/A");
        ASSERT_NE(probe, nullptr) << c.attribute;
        EXPECT_TRUE(c.holds(*probe)) << c.attribute;
        // Stricter than the checks for "Scene:" in other tests: no line from any source may be
        // logged while a valid field is read.
        EXPECT_TRUE(log.lines().empty()) << c.attribute << ": " << log.texts().front();
    }
}

TEST_F(SceneLoaderTest, ObjectsNestWithNameLayerTagAndActiveState) {
    ASSERT_TRUE(SceneLoader::LoadText(R"(
        <scene>
          <object name="Canvas" layer="5" tag="UI">
            <object name="Menu" active="false">
              <object name="Button"/>
            </object>
          </object>
          <object name="Second"/>
        </scene>)"));
    ASSERT_EQ(scene.roots().size(), 2u);
    GameObject* canvas = scene.roots()[0]->gameObject();
    EXPECT_EQ(canvas->name(), "Canvas");
    EXPECT_EQ(canvas->layer(), 5);
    EXPECT_EQ(canvas->tag(), "UI");
    EXPECT_TRUE(canvas->activeInHierarchy());
    GameObject* menu = GameObject::FindIncludingInactive("/Canvas/Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->activeSelf());
    // Button is active itself but has an inactive parent, so activeSelf is true and
    // activeInHierarchy false. That is why the lookup must include inactive objects.
    GameObject* button = GameObject::FindIncludingInactive("/Canvas/Menu/Button");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_FALSE(button->activeInHierarchy());
    EXPECT_EQ(scene.roots()[1]->gameObject()->name(), "Second");
}

TEST_F(SceneLoaderTest, TransformElementsSetOrReplaceTheTransform) {
    ASSERT_TRUE(SceneLoader::LoadText(R"(
        <scene>
          <object name="Plain"><Transform localPosition="1 2 3" localScale="2"/></object>
          <object name="Panel">
            <LoaderRect anchor="0.5 0.3"/>
            <object name="Child"/>
          </object>
          <object name="Last"/>
        </scene>)"));
    GameObject* plain = GameObject::Find("/Plain");
    EXPECT_EQ(plain->components().size(), 1u) << "<Transform> sets the existing transform";
    EXPECT_EQ(plain->transform()->localPosition(), Vector3(1, 2, 3));
    // One number is enough for the scale: "2" is read as Vector3(2) and not refused for having too
    // few parts.
    EXPECT_EQ(plain->transform()->localScale(), Vector3(2));

    GameObject* panel = GameObject::Find("/Panel");
    // The cast is made on the object's transform, not on a component found by type, so it passes
    // only if LoaderRect took the place of the plain transform and was not added beside it.
    auto* rect = dynamic_cast<LoaderRect*>(panel->transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchor, Vector2(0.5f, 0.3f));
    EXPECT_NE(GameObject::Find("/Panel/Child"), nullptr);
    // The roots are Plain at 0, Panel at 1 and Last at 2.
    EXPECT_EQ(rect->GetSiblingIndex(), 1) << "a replaced root transform keeps its place";
}

TEST_F(SceneLoaderTest, ReferencesResolveByPathOnceTheWholeTreeExists) {
    struct Case {
        const char* path;
        const char* expected;  // path of the object the field ends up on
    };
    // Relative paths start at /Holder/Root, the object that carries the probe. For "../../Later"
    // the first step up gives Holder, the second reaches the level of the roots, and Later is
    // found there. It stands after the probe in the text, so resolving while the probe is being
    // built would miss it.
    const Case cases[] = {
        {"/Holder/Root/Child/Sub", "/Holder/Root/Child/Sub"},  // absolute
        {"Child/Sub", "/Holder/Root/Child/Sub"},               // relative to the probe's object
        {".", "/Holder/Root"},
        {"..", "/Holder"},
        {"../Sibling", "/Holder/Sibling"},
        {"../../Later", "/Later"},  // forward: defined after the probe
        {"/Later/Deep", "/Later/Deep"},
    };
    for (const Case& c : cases) {
        Scene local;
        const std::string xml = std::string(R"(
            <scene>
              <object name="Holder">
                <object name="Root">
                  <LoaderProbe other=")") +
                                c.path + R"("/>
                  <object name="Child"><object name="Sub"/></object>
                </object>
                <object name="Sibling"/>
              </object>
              <object name="Later"><object name="Deep"/></object>
            </scene>)";
        LogCapture log;
        ASSERT_TRUE(SceneLoader::LoadText(xml));
        LoaderProbe* probe = ProbeAt("/Holder/Root");
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->other.get(), GameObject::Find(c.expected)) << c.path;
        EXPECT_TRUE(probe->otherSetInAwake) << c.path << ": Awake runs after wiring";
        EXPECT_FALSE(log.Contains("Scene:")) << c.path;
    }
}

TEST_F(SceneLoaderTest, ComponentReferenceTakesTheComponentOfThatType) {
    LogCapture log;
    ASSERT_TRUE(SceneLoader::LoadText(R"(
        <scene>
          <object name="A"><LoaderProbe target="/B"/></object>
          <object name="B"><LoaderProbe/><LoaderTarget/></object>
          <object name="C"><LoaderProbe target="/A"/></object>
        </scene>)"));
    EXPECT_EQ(ProbeAt("/A")->target.get(), GameObject::Find("/B")->GetComponent<LoaderTarget>());
    EXPECT_FALSE(ProbeAt("/C")->target);
    EXPECT_TRUE(
        log.Contains("scene.xml:5: /C <LoaderProbe>: LoaderProbe.target: '/A' has no "
                     "component this field takes"))
        << log.texts().front();
}

TEST_F(SceneLoaderTest, ErrorsNameFileLineAndElementAndTheRestLoads) {
    LogCapture log;
    ASSERT_TRUE(SceneLoader::LoadText(R"(<scene>
  <object name="A">
    <NoSuchComponent/>
    <LoaderProbe colour="red" count="many" speed="2.5"/>
    <LoaderProbe other="/Nowhere" label="kept"/>
  </object>
  <object name="B" layer="40" bogus="1"/>
  <mystery/>
  <object name="C"><LoaderTarget/></object>
</scene>)",
                                      nullptr, "ui/broken.xml"));
    const char* expected[] = {
        "Scene: ui/broken.xml:3: /A <NoSuchComponent>: unknown component type 'NoSuchComponent'",
        "Scene: ui/broken.xml:4: /A <LoaderProbe>: LoaderProbe has no field 'colour'",
        "Scene: ui/broken.xml:4: /A <LoaderProbe>: count='many' is not a whole number",
        "Scene: ui/broken.xml:5: /A <LoaderProbe>: LoaderProbe.other: no object or asset "
        "'/Nowhere'",
        "Scene: ui/broken.xml:7: /B: layer='40' is not a layer 0..31",
        "Scene: ui/broken.xml:7: /B: unknown attribute 'bogus' on <object>",
        "Scene: ui/broken.xml:8: <mystery>: unknown element",
    };
    for (const char* line : expected) EXPECT_TRUE(log.Contains(line)) << line;
    // With each expected line found above, an equal total shows that there are no further
    // messages, such as a follow-up error for the same fault.
    EXPECT_EQ(log.Count("Scene:"), static_cast<int>(std::size(expected)));

    const auto probes = GameObject::Find("/A")->GetComponents<LoaderProbe>();
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[0]->speed, 2.5f) << "good fields of a faulty element are set";
    EXPECT_EQ(probes[1]->label, "kept");
    // The refused layer leaves the default in place, and the object is still created.
    EXPECT_EQ(GameObject::Find("/B")->layer(), 0);
    EXPECT_NE(GameObject::Find("/C")->GetComponent<LoaderTarget>(), nullptr);
}

TEST_F(SceneLoaderTest, UnreadableFilesFailWithoutBuildingAnything) {
    {
        LogCapture log;
        EXPECT_FALSE(
            SceneLoader::LoadText("<scene>\n<object name=\"A\">\n</scene>", nullptr, "bad.xml"));
        EXPECT_TRUE(log.Contains("Scene: bad.xml:3: malformed XML")) << log.texts().front();
    }
    {
        LogCapture log;
        EXPECT_FALSE(SceneLoader::LoadText("<objects/>", nullptr, "wrong.xml"));
        EXPECT_TRUE(log.Contains("wrong.xml:1: <objects>: the root element must be <scene>"));
    }
    {
        LogCapture log;
        EXPECT_FALSE(SceneLoader::LoadFile("/no/such/dir/scene.xml"));
        EXPECT_TRUE(log.Contains("cannot read scene file '/no/such/dir/scene.xml'"));
    }
    EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(SceneLoaderTest, IncludedFilesLandUnderTheirParentAndReferToEachOther) {
    const fs::path dir = Folder();
    // The same file is included three times, to cover under=, no parent at all, and nesting inside
    // an object. The probe on Canvas refers to "Menus/Options", which exists only once the first
    // include has been placed.
    Write(dir / "main.xml", R"(<scene>
  <object name="Canvas">
    <LoaderProbe other="Menus/Options"/>
  </object>
  <include file="ui/menus.xml" under="/Canvas"/>
  <include file="ui/menus.xml"/>
  <object name="Holder"><include file="ui/menus.xml"/></object>
</scene>)");
    // References cross files in both directions: "/Canvas" comes from the outer file. The include
    // of main.xml closes a loop that must be cut, or loading would never end. "/Nowhere" is wrong
    // on purpose, to see which file the error names.
    Write(dir / "ui/menus.xml", R"(<scene>
  <object name="Menus">
    <object name="Options"><LoaderProbe other="/Canvas" target="/Nowhere"/></object>
  </object>
  <include file="../main.xml"/>
</scene>)");
    LogCapture log;
    ASSERT_TRUE(SceneLoader::LoadFile((dir / "main.xml").string()));
    EXPECT_EQ(ProbeAt("/Canvas")->other.get(), GameObject::Find("/Canvas/Menus/Options"));
    EXPECT_EQ(ProbeAt("/Canvas/Menus/Options")->other.get(), GameObject::Find("/Canvas"));
    EXPECT_NE(GameObject::Find("/Menus/Options"), nullptr) << "no under: at the scene root";
    EXPECT_NE(GameObject::Find("/Holder/Menus/Options"), nullptr) << "inside an object: under it";
    const std::string menus = (dir / "ui/menus.xml").string();
    // The file lands in three places, yet its loop is expected in the log once, not once for each
    // place.
    EXPECT_EQ(log.Count(menus + ":5: <include>: '../main.xml' includes itself"), 1);
    // The prefix contains the object's path, so the copies at the root and under Holder do not add
    // to this count. For the copy under Canvas, other= resolves and the missing target= gives the
    // single message.
    EXPECT_EQ(log.Count(menus + ":3: /Canvas/Menus/Options <LoaderProbe>"), 1)
        << "an error inside an included file names that file";
}

TEST_F(SceneLoaderTest, LoadedTemplateInstantiatesWithReferencesAndCallsOnTheCopy) {
    ASSERT_TRUE(SceneLoader::LoadText(R"(
        <scene>
          <object name="Templates">
            <object name="Card" active="false">
              <LoaderProbe other="Label" target="Label">
                <onPing target="Label" component="LoaderTarget" method="Pick" object="."/>
              </LoaderProbe>
              <object name="Label"><LoaderTarget/></object>
            </object>
          </object>
          <object name="List"/>
        </scene>)"));
    // The template is inactive, so the plain lookup would not do.
    GameObject* card = GameObject::FindIncludingInactive("/Templates/Card");
    ASSERT_NE(card, nullptr);
    GameObject* copy = GameObject::Instantiate(card, GameObject::Find("/List")->transform());
    copy->SetActive(true);
    auto* probe = copy->GetComponent<LoaderProbe>();
    // Searched from the copy's own transform, because the template still has a child with the same
    // name.
    GameObject* label = copy->transform()->Find("Label")->gameObject();
    EXPECT_EQ(probe->other.get(), label);
    EXPECT_EQ(probe->target.get(), label->GetComponent<LoaderTarget>());
    probe->onPing.Invoke();
    // object="." meant Card in the template. After copying it must mean the copy, whose name shows
    // it: "Card(Clone)". The empty record on the original label then proves that the call did not
    // go to the template.
    EXPECT_EQ(label->GetComponent<LoaderTarget>()->last, "Pick Card(Clone)");
    GameObject* originalLabel = card->transform()->Find("Label")->gameObject();
    EXPECT_EQ(originalLabel->GetComponent<LoaderTarget>()->last, "");
}

TEST_F(SceneLoaderTest, StepsBuildAFewElementsAtATimeAndActivateAtTheEnd) {
    SceneLoader loader;
    ASSERT_TRUE(loader.OpenText(R"(
        <scene>
          <object name="A"><LoaderProbe other="/B"/></object>
          <object name="B"><LoaderProbe/></object>
          <object name="C"/>
        </scene>)"));
    // The first value is taken before any step, so it must be 0.
    std::vector<float> progress{loader.progress()};
    int steps = 0;
    // Step returns true once the scene is complete, so the body runs only after calls that left
    // work to do. The journal can therefore be required to stay empty in it, and the final
    // progress is checked separately after the loop.
    while (!loader.Step(2)) {
        ++steps;
        progress.push_back(loader.progress());
        EXPECT_TRUE(Journal().empty()) << "no Awake before the scene is complete";
    }
    EXPECT_GE(steps, 2);
    // Sorted allows equal neighbours: progress may stand still for a step but must not fall back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_EQ(loader.progress(), 1.0f);
    EXPECT_TRUE(loader.done());
    EXPECT_TRUE(Logged("Awake A"));
    EXPECT_TRUE(Logged("Awake B"));
    EXPECT_TRUE(ProbeAt("/A")->otherSetInAwake);
    // Start is looked for only after a frame has run, while Awake is already expected when the
    // last step returns.
    Runtime::Step(0.016f);
    EXPECT_TRUE(Logged("Start A"));
}

TEST_F(SceneLoaderTest, AssetElementsGoToTheScenesLibraryAndFieldsFindThemByName) {
    LogCapture log;
    // Document order is turned round on purpose: PanelCopy stands above the Panel it copies, and
    // both objects stand above the asset. Assets must therefore be made before fields are
    // resolved, and the two kinds in a fixed order, so that "show" exists when it becomes "show
    // copy".
    ASSERT_TRUE(SceneLoader::LoadText(R"(<scene>
  <loaderassetcopy name="PanelCopy" of="Panel"/>
  <object name="A"><LoaderAssetUser asset="Panel"/></object>
  <object name="B"><LoaderAssetUser asset="PanelCopy"/></object>
  <loaderasset name="Panel" value="show"/>
  <loaderasset value="nameless"/>
</scene>)"));
    auto* a = GameObject::Find("/A")->GetComponent<LoaderAssetUser>();
    auto* b = GameObject::Find("/B")->GetComponent<LoaderAssetUser>();
    ASSERT_TRUE(a->asset);
    EXPECT_EQ(a->asset->value, "show");
    ASSERT_TRUE(b->asset);
    EXPECT_EQ(b->asset->value, "show copy") << "a later handler order sees earlier assets";
    // Compares addresses, not values: the field shares the library's own asset.
    EXPECT_EQ(SceneAssets::Of(scene).Find<LoaderAsset>("Panel"), a->asset.get());
    EXPECT_TRUE(log.Contains("scene.xml:6: <loaderasset>: a loaderasset needs a name"));
}

TEST_F(SceneLoaderTest, AssetsComeFromResolversOnDemandAndGoWithTheirScene) {
    // A weak pointer watches the asset without keeping it alive. The local shared pointer ends
    // with the block, so the asset can outlive it only if something other than the scene's library
    // still holds it.
    std::weak_ptr<Object> kept;
    {
        Scene local;
        // No element here defines the asset, so its name has to be answered by a resolver.
        ASSERT_TRUE(SceneLoader::LoadText(R"(
            <scene>
              <object name="A"><LoaderAssetUser asset="Resources/Icons/Star"/></object>
              <object name="B"><LoaderAssetUser asset="Resources/Icons/Star"/></object>
            </scene>)"));
        auto* a = GameObject::Find("/A")->GetComponent<LoaderAssetUser>();
        ASSERT_TRUE(a->asset);
        EXPECT_EQ(a->asset->value, "loaded");
        EXPECT_EQ(GameObject::Find("/B")->GetComponent<LoaderAssetUser>()->asset.get(),
                  a->asset.get())
            << "asked once, then shared";
        auto asset = std::make_shared<LoaderAsset>("Extra");
        kept = asset;
        SceneAssets::Of(local).Add("Extra", asset);
    }
    EXPECT_TRUE(kept.expired()) << "the library goes with its scene";
    Scene next;
    EXPECT_EQ(SceneAssets::Of(next).Find<LoaderAsset>("Extra"), nullptr);
}

TEST_F(SceneLoaderTest, IncludedModelsWakeWithTheSceneAndCanBeReferredTo) {
    const fs::path dir = Folder();
    {
        // The model is built in a scene of its own that ends with this block, so the originals are
        // gone before the roots are counted below.
        Scene scratch;
        GameObject* shoe = GameObject::Create("Shoe");
        GameObject::Create("Heel", shoe->transform())->AddComponent<LoaderProbe>()->count = 4;
        fs::create_directories(dir / "models");
        SaveModel(*shoe, (dir / "models/shoe.glb").string());
    }
    // Building the model may have logged its own Awake, which would spoil both the check for an
    // empty journal and the count of two.
    Journal().clear();
    Write(dir / "main.xml", R"(<scene>
  <object name="Camera"><LoaderProbe other="/Shoe/Heel"/></object>
  <include file="models/shoe.glb" under="/"/>
  <object name="Stand"><include file="models/shoe.glb"/></object>
  <include file="models/missing.glb"/>
</scene>)");
    LogCapture log;
    SceneLoader loader;
    ASSERT_TRUE(loader.Open((dir / "main.xml").string()));
    // Set between Open and Finish, so that Finish builds everything but leaves waking to Activate.
    // This makes the state in between visible to the test.
    loader.SetDeferActivation(true);
    loader.Finish();
    EXPECT_TRUE(Journal().empty()) << "models sleep until the scene is activated";
    loader.Activate();

    // Camera, Shoe and Stand. The missing model adds no root and costs one message, and the rest
    // of the scene still loads.
    ASSERT_EQ(scene.roots().size(), 3u);
    EXPECT_EQ(scene.roots()[1]->gameObject()->name(), "Shoe") << "in document order";
    GameObject* heel = GameObject::Find("/Shoe/Heel");
    ASSERT_NE(heel, nullptr);
    EXPECT_EQ(heel->GetComponent<LoaderProbe>()->count, 4);
    EXPECT_EQ(ProbeAt("/Camera")->other.get(), heel);
    EXPECT_NE(GameObject::Find("/Stand/Shoe/Heel"), nullptr);
    // The model is included twice, at the root and under Stand, and each Heel wakes exactly once.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Awake Heel"), 2);
    EXPECT_EQ(log.Count("main.xml:5: <include>: "), 1);
    EXPECT_EQ(log.Count("Scene:"), 1);
}

}  // namespace

namespace {

// An object path= adds to what a model (here, an earlier file) built: its components and
// children join the existing object; a path to nothing is an error naming the path.
TEST_F(SceneLoaderTest, AnObjectPathAddsToAnObjectBuiltBefore) {
    const fs::path dir = Folder();
    Write(dir / "model.xml",
          R"(<scene><object name="Stand"><object name="Camera"/></object></scene>)");
    // The include has to come before the path= objects, since they can only add to something
    // already built. The last one names a path that does not exist.
    Write(dir / "game.xml", R"(<scene>
          <include file="model.xml"/>
          <object path="/Stand/Camera">
            <LoaderProbe count="7" other="/Stand"/>
            <object name="Lens"/>
          </object>
          <object path="/Stand/Nowhere"><LoaderProbe/></object>
        </scene>)");
    LogCapture log;
    ASSERT_TRUE(SceneLoader::LoadFile((dir / "game.xml").string()));
    EXPECT_EQ(scene.roots().size(), 1u) << "no second Stand";
    LoaderProbe* probe = ProbeAt("/Stand/Camera");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->count, 7);
    EXPECT_EQ(probe->other.get(), GameObject::Find("/Stand"));
    EXPECT_NE(GameObject::Find("/Stand/Camera/Lens"), nullptr);
    EXPECT_TRUE(log.Contains("/Stand/Nowhere")) << "the missing path is named";
    // Camera is the only child: the failed path must not create a Nowhere object under Stand.
    EXPECT_EQ(GameObject::Find("/Stand")->transform()->childCount(), 1);
}

}  // namespace
