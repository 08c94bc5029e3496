#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationXml.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "tests/engine/anim/AnimFixtures.h"

using namespace engine;
using animtest::Fader;

namespace {

// The document is returned whole because pugixml nodes are only handles into it: callers must keep
// it alive while they use a node. EXPECT is used since ASSERT cannot return from a function that
// yields a value.
pugi::xml_document Parse(const char* text) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(text)) << text;
    return doc;
}

// The tests below depend on the order and number of these elements: states, parameters, curves and
// transitions are checked by index, and the load count is one controller plus three clips, with
// the clip nested in "Spare" not counted. The controller stands before the clips it names, so
// loading must not rely on the order in the file.
constexpr const char* kScene = R"(
<scene>
  <controller name="Panel" default="Closed">
    <param name="IsOpen" type="bool"/>
    <param name="Kick" type="trigger"/>
    <param name="Level" type="float" default="0.25"/>
    <state name="Open" clip="PanelShow"/>
    <state name="Closed" clip="PanelHide" speed="2"/>
    <state name="Spare"><clip length="1"><curve component="Fader" property="alpha" keys="0:7"/></clip></state>
    <transition from="Closed" to="Open" when="IsOpen" duration="0.2"/>
    <transition from="Open" to="Closed" unless="IsOpen" duration="0.2"/>
    <transition from="any" to="Spare" when="Kick">
      <condition param="Level" greater="0.5"/>
    </transition>
    <transition from="Spare" to="Closed"/>
  </controller>
  <clip name="PanelShow" length="0.25">
    <curve component="Fader" property="alpha" keys="0:0 0.25:1"/>
    <curve path="Icon" property="localScale" interpolation="smooth" keys="0:0,0,0 0.25:1,1,1"/>
    <event time="0.25" method="Note" arg="shown"/>
  </clip>
  <clip name="PanelHide" wrap="clamp">
    <curve component="Fader" property="alpha" keys="0:1 0.25:0"/>
    <curve path="Icon" property="active" keys="0:1 0.25:0"/>
  </clip>
  <clip name="Spin" wrap="loop">
    <curve property="localEulerAngles.y" keys="0:0 2:360"/>
    <curve component="Fader" property="color" interpolation="step" keys="0:1,0,0,1 1:0,1,0,1"/>
  </clip>
</scene>)";

}  // namespace

TEST(AnimationXml, ParsesAClipWithCurvesAndEvents) {
    const auto doc = Parse(kScene);
    const AnimationClip show =
        ParseClip(doc.child("scene").find_child_by_attribute("clip", "name", "PanelShow"));
    EXPECT_EQ(show.name, "PanelShow");
    EXPECT_FLOAT_EQ(show.length, 0.25f);
    EXPECT_EQ(show.wrapMode, WrapMode::Once);
    ASSERT_EQ(show.curves.size(), 2u);
    EXPECT_EQ(show.curves[0].target, CurveTarget::Field);
    EXPECT_EQ(show.curves[1].binding.path, "Icon");
    EXPECT_EQ(show.curves[1].interpolation, Interpolation::Smooth);
    ASSERT_EQ(show.events.size(), 1u);
    EXPECT_EQ(show.events[0].method, "Note");
    EXPECT_EQ(show.events[0].argument, "shown");

    const AnimationClip spin =
        ParseClip(doc.child("scene").find_child_by_attribute("clip", "name", "Spin"));
    EXPECT_EQ(spin.wrapMode, WrapMode::Loop);
    // The two curves end at 2 s and 1 s, and the longer one decides the length.
    EXPECT_FLOAT_EQ(spin.length, 2) << "length defaults to the last key";
    EXPECT_EQ(spin.curves[0].channelOffset, 1);
    float v[4];
    // Step interpolation holds the first colour until the key at 1 s, so 0.9 s is still red with
    // no green mixed in.
    spin.curves[1].Evaluate(0.9f, v);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 0);
}

TEST(AnimationXml, ParsesAControllerAgainstItsClips) {
    const auto doc = Parse(kScene);
    const pugi::xml_node scene = doc.child("scene");
    const AnimationClip show =
        ParseClip(scene.find_child_by_attribute("clip", "name", "PanelShow"));
    const AnimationClip hide =
        ParseClip(scene.find_child_by_attribute("clip", "name", "PanelHide"));
    // Stands in for the library. The return type is spelled out because the branches give a
    // mutable pointer and nullptr, from which no common type could be deduced. "Spare" is unknown
    // here, so its clip can come only from the element nested in the state.
    const auto find = [&](std::string_view name) -> std::shared_ptr<const AnimationClip> {
        if (name == "PanelShow") return std::make_shared<AnimationClip>(show);
        if (name == "PanelHide") return std::make_shared<AnimationClip>(hide);
        return nullptr;
    };
    const AnimatorController c = ParseController(scene.child("controller"), find);
    EXPECT_EQ(c.name, "Panel");
    ASSERT_EQ(c.states.size(), 3u);
    // The default is found by name and stored as an index: "Closed" is declared second, so the
    // first state would be wrong.
    EXPECT_EQ(c.states[c.defaultState].name, "Closed");
    EXPECT_FLOAT_EQ(c.states[1].speed, 2);
    EXPECT_EQ(c.states[2].clip->name, "Spare") << "a nested clip is named after its state";
    EXPECT_FLOAT_EQ(c.parameters[2].defaultValue, 0.25f);

    ASSERT_EQ(c.transitions.size(), 4u);
    const AnimatorTransition& open = c.transitions[0];
    EXPECT_EQ(c.states[open.from].name, "Closed");
    EXPECT_EQ(c.states[open.to].name, "Open");
    EXPECT_FLOAT_EQ(open.duration, 0.2f);
    EXPECT_FALSE(open.hasExitTime);
    EXPECT_EQ(c.transitions[1].conditions[0].mode, AnimatorConditionMode::IfNot);
    const AnimatorTransition& kick = c.transitions[2];
    // -1 stands for "any", since a transition from any state has no source index. Its conditions
    // are the "when" attribute first, then the nested element, and both must be present.
    EXPECT_EQ(kick.from, -1);
    ASSERT_EQ(kick.conditions.size(), 2u);
    EXPECT_EQ(kick.conditions[1].mode, AnimatorConditionMode::Greater);
    EXPECT_FLOAT_EQ(kick.conditions[1].threshold, 0.5f);
    EXPECT_TRUE(c.transitions[3].hasExitTime) << "no condition: waits for the end";
    EXPECT_FLOAT_EQ(c.transitions[3].exitTime, 1);
}

TEST(AnimationXml, ReportsWhatIsWrongAndWhere) {
    struct Case {
        const char* xml;
        const char* message;
    };
    // Each message is a fragment that the error text must contain. Curves are counted from 1 in
    // these messages. A state without a clip is legal, which lets the later controller cases get
    // past their states to the mistake being tested. In the key list "0:0 1" the second key has no
    // time, and a float parameter cannot be used with "when".
    const Case cases[] = {
        {R"(<clip><curve property="localPosition" keys="0:0,0,0"/></clip>)", "no name"},
        {R"(<clip name="A" wrap="bounce"/>)", "clip 'A': unknown wrap mode"},
        {R"(<clip name="A"><curve property="localPosition" keys="0:0,0"/></clip>)",
         "has 2 values, the property takes 3"},
        {R"(<clip name="A"><curve property="localPosition.x" keys="0:0 1"/></clip>)",
         "bad key \"1\""},
        {R"(<clip name="A"><curve property="localPosition.x" keys="0:1,5x"/></clip>)", "bad key"},
        {R"(<clip name="A"><curve property="scale" keys="0:1"/></clip>)",
         "curve 1: cannot animate 'scale'"},
        {R"(<clip name="A"><curve component="Fader" property="alpha"/></clip>)", "no keys"},
        {R"(<clip name="A"><curve property="active" keys="0:1" interpolation="cubic"/></clip>)",
         "unknown interpolation"},
        {R"(<clip name="A" length="-1"/>)", "negative length"},
        {R"(<clip name="A"><event time="0.5"/></clip>)", "event without a method"},
        {R"(<clip name="A"><key/></clip>)", "unknown element <key>"},
        {R"(<controller name="C"/>)", "controller 'C': no states"},
        {R"(<controller name="C"><state name="S" clip="Missing"/></controller>)",
         "state 'S': no clip 'Missing'"},
        {R"(<controller name="C"><state name="S"/><state name="S"/></controller>)",
         "declared twice"},
        {R"(<controller name="C" default="T"><state name="S"/></controller>)",
         "no default state 'T'"},
        {R"(<controller name="C"><state name="S"/><transition from="S" to="T"/></controller>)",
         "transition S -> T: no state 'T'"},
        {R"(<controller name="C"><state name="S"/><transition to="S" when="Go"/></controller>)",
         "no parameter 'Go'"},
        {R"(<controller name="C"><param name="N" type="float"/><state name="S"/>
            <transition to="S" when="N"/></controller>)",
         "'N' cannot be tested that way"},
        {R"(<controller name="C"><param name="N" type="double"/><state name="S"/></controller>)",
         "unknown parameter type"},
        {R"(<controller name="C"><param name="N" type="float"/><state name="S"/>
            <transition to="S"><condition param="N" above="1"/></transition></controller>)",
         "condition without greater"},
    };
    for (const Case& c : cases) {
        const auto doc = Parse(c.xml);
        const pugi::xml_node node = doc.first_child();
        try {
            if (std::string_view(node.name()) == "clip") ParseClip(node);
            else ParseController(node, [](std::string_view) { return nullptr; });
            ADD_FAILURE() << "no error for " << c.xml;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << e.what() << "\n  wanted: " << c.message;
        }
    }
}

TEST(AnimationXml, LoadsASceneIntoTheLibraryAndSkipsBadElements) {
    AnimationLibrary::Clear();
    const auto doc = Parse(R"(
        <scene>
          <controller name="Broken"><state name="S" clip="Nowhere"/></controller>
          <clip name="Good" length="1"><curve property="localPosition.x" keys="0:0 1:1"/></clip>
          <clip name="Bad"><curve property="nothing" keys="0:0"/></clip>
        </scene>)");
    LogCapture log;
    // Only "Good" counts. The broken controller comes first and must not keep the clips after it
    // from loading.
    EXPECT_EQ(LoadAnimations(doc.child("scene"), "scenes/Test.xml"), 1);
    EXPECT_NE(AnimationLibrary::FindClip("Good"), nullptr);
    EXPECT_EQ(AnimationLibrary::FindClip("Bad"), nullptr);
    EXPECT_TRUE(log.Contains("scenes/Test.xml: clip 'Bad', curve 1"));
    EXPECT_TRUE(log.Contains("scenes/Test.xml: controller 'Broken', state 'S': no clip 'Nowhere'"));
    AnimationLibrary::Clear();
}

// Fills the library from kScene for tests that build components by name, and empties it afterwards
// so no clip or controller leaks into another test.
class AnimationXmlScene : public animtest::AnimFixture {
protected:
    AnimationXmlScene() {
        AnimationLibrary::Clear();
        // The document ends with this constructor, so whatever the library keeps must not point
        // into it.
        const auto doc = Parse(kScene);
        EXPECT_EQ(LoadAnimations(doc.child("scene"), "test"), 4);
    }
    ~AnimationXmlScene() override { AnimationLibrary::Clear(); }
};

TEST_F(AnimationXmlScene, APanelNamedInASceneFileOpensAndCloses) {
    GameObject* panel = GameObject::Create("MainMenu");
    GameObject* icon = GameObject::Create("Icon", panel->transform());
    auto* fader = panel->AddComponent<Fader>();
    // The component is added by type name and its controller set from text, the way a scene file
    // would supply them.
    Component* animator = panel->AddComponent("Animator");
    ASSERT_TRUE(
        Registry::Of(*animator)->FindField("controller")->SetFromString(*animator, "Panel"));
    auto* a = static_cast<Animator*>(animator);

    // "Closed" plays the 0.25 s hide clip at speed 2, so it is done after 0.125 s; ten frames are
    // about 0.167 s.
    Runtime::StepFrames(10, 1.0f / 60);
    EXPECT_FALSE(icon->activeSelf()) << "closed: the hide clip switched the icon off";
    a->SetBool("IsOpen", true);
    // The show clip has no curve for active, so the test has to switch the icon back on itself.
    icon->SetActive(true);
    // Half a second covers the 0.2 s transition and the 0.25 s clip even if they ran one after the
    // other. The event on the clip's last key must have fired exactly once.
    Runtime::StepFrames(30, 1.0f / 60);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Open"));
    EXPECT_FLOAT_EQ(fader->alpha, 1);
    EXPECT_FLOAT_EQ(icon->transform()->localScale().x, 1);
    EXPECT_EQ(fader->notes, "shown;");

    // "Level" starts at 0.25, and the transition needs more than 0.5 as well as the trigger;
    // "Kick" alone would change nothing.
    a->SetFloat("Level", 1);
    Registry::Call(*a, "SetTrigger", Value("Kick"));
    // This transition has no duration, so a single frame must show the full 7 with nothing of the
    // old alpha blended in.
    Runtime::Step(1.0f / 60);
    EXPECT_EQ(fader->alpha, 7);
    // "Spare" lasts 1 s and then leaves for "Closed". IsOpen is still true, so "Closed" can at
    // once begin its 0.2 s transition to "Open"; 1.1 s falls inside it, while "Closed" is still
    // the current state. A longer wait could find "Open".
    Runtime::StepSeconds(1.1f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Closed")) << "Spare plays through";
}

TEST_F(AnimationXmlScene, ALegacyAnimationNamesItsClips) {
    GameObject* part = GameObject::Create("Part");
    part->AddComponent<Fader>();
    Component* c = part->AddComponent("Animation");
    const TypeInfo* type = Registry::Of(*c);
    // Automatic play is turned off first, so the explicit Play below is what starts the clip.
    ASSERT_TRUE(type->FindField("playAutomatically")->SetFromString(*c, "false"));
    ASSERT_TRUE(type->FindField("clips")->SetFromString(*c, "Spin PanelShow"));
    ASSERT_TRUE(type->FindField("clip")->SetFromString(*c, "Spin"));
    auto* animation = static_cast<Animation*>(c);
    // "Spin" is named both in the list and as the default clip but must count once.
    EXPECT_EQ(animation->GetClipCount(), 2);
    EXPECT_EQ(type->FindField("clips")->GetAsString(*c), "Spin PanelShow");
    EXPECT_TRUE(Registry::Call(*c, "Play", Value("Spin")));
    // The curve turns 360 degrees in 2 s, so 0.5 s gives 90.
    Runtime::StepSeconds(0.5f, 0.25f);
    EXPECT_NEAR(part->transform()->localEulerAngles().y, 90, 1e-3f);
}

namespace {

// In a scene file the fault is told at the line of the curve or state that is wrong,
// not of the clip or controller around it.
TEST(AnimationXml, ASceneFileTellsTheLineOfTheFaultInsideAClipOrController) {
    AnimationLibrary::Clear();
    engine::Scene scene;
    LogCapture log;
    SceneLoader::LoadText(
        "<scene>\n"
        "<clip name=\"Bad\">\n"
        "  <curve property=\"localPosition.x\" keys=\"0:0\"/>\n"
        "  <curve property=\"nothing\" keys=\"0:0\"/>\n"
        "</clip>\n"
        "<controller name=\"C\">\n"
        "  <state name=\"S\"/>\n"
        "  <state name=\"T\" clip=\"Nowhere\"/>\n"
        "</controller>\n"
        "</scene>",
        &scene, "anim.xml");
    EXPECT_TRUE(log.Contains("Scene: anim.xml:4: <clip>: clip 'Bad', curve 2: cannot animate"))
        << ::testing::PrintToString(log.texts());
    EXPECT_TRUE(log.Contains(
        "Scene: anim.xml:8: <controller>: controller 'C', state 'T': no clip 'Nowhere'"))
        << ::testing::PrintToString(log.texts());
    AnimationLibrary::Clear();
}

}  // namespace
