/*
 * Loads small scenes in which a button's event element names a target, a component, a method and
 * at most one argument, then fires the event and reads what the target recorded. Good bindings
 * must add one persistent call and log nothing from the loader. Faulty ones must be logged with
 * file, line and element and add no call, while the load itself still succeeds. The tables build
 * their scenes through one helper, and the lookups go through the scene that is alive at that
 * moment, so a scene has to be loaded before they are used.
 */
#include <gtest/gtest.h>

#include "LoaderProbes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;
using namespace scenetest;

namespace {

// A probe on "/Button" whose onPing carries the binding under test, and a target on
// "/Target" (with a child "Child") that records the calls it gets.
std::string SceneWith(const std::string& binding, const std::string& event = "onPing") {
    return "<scene>\n"
           "  <object name=\"Button\"><LoaderProbe>\n"
           "    <" +
           event + " " + binding +
           "/>\n"
           "  </LoaderProbe></object>\n"
           "  <object name=\"Target\"><LoaderTarget/><object name=\"Child\"/></object>\n"
           "</scene>";
}

// Both helpers use the result of Find without a null check, so the object has to exist by then.
// They search again on each call and keep no pointer, which lets the loops replace the scene for
// every case.
LoaderProbe* Button() { return GameObject::Find("/Button")->GetComponent<LoaderProbe>(); }
LoaderTarget* Target() { return GameObject::Find("/Target")->GetComponent<LoaderTarget>(); }

TEST(SceneBinding, EachArgumentKindReachesTheRegisteredMethod) {
    struct Case {
        const char* binding;
        const char* call;
    };
    // Paths are read from the object that holds the binding. In the last row "../Target" steps up
    // from Button and down to Target, and "." is Button itself, hence "Pick Button". The
    // "/not/a/path" row shows that string= stays plain text even when it looks like a path.
    const Case cases[] = {
        {R"(target="/Target" component="LoaderTarget" method="Hit")", "Hit"},
        {R"(target="/Target" component="LoaderTarget" method="Say" arg="hello")", "Say hello"},
        {R"(target="/Target" component="LoaderTarget" method="Say" string="/not/a/path")",
         "Say /not/a/path"},
        {R"(target="/Target" component="LoaderTarget" method="Count" number="3")",
         "Count 3.000000"},
        {R"(target="/Target" component="LoaderTarget" method="Toggle" bool="false")", "Toggle off"},
        {R"(target="/Target" component="LoaderTarget" method="Pick" object="/Target/Child")",
         "Pick Child"},
        {R"(target="../Target" component="LoaderTarget" method="Pick" object=".")", "Pick Button"},
    };
    for (const Case& c : cases) {
        Scene scene;
        LogCapture log;
        ASSERT_TRUE(SceneLoader::LoadText(SceneWith(c.binding)));
        // GoogleTest evaluates the streamed message only when the check fails. Here that means the
        // log has a text, so front() is not called on an empty list.
        EXPECT_FALSE(log.Contains("Scene:")) << c.binding << ": " << log.texts().front();
        ASSERT_EQ(Button()->onPing.persistentCallCount(), 1) << c.binding;
        Button()->onPing.Invoke();
        EXPECT_EQ(Target()->last, c.call) << c.binding;
    }
}

TEST(SceneBinding, CallWithoutArgumentPassesTheEventsValue) {
    Scene scene;
    ASSERT_TRUE(SceneLoader::LoadText(
        SceneWith(R"(target="/Target" component="LoaderTarget" method="Count")", "onValue")));
    // The binding has no argument of its own, so the 2.5 given to Invoke is what reaches Count.
    Button()->onValue.Invoke(2.5f);
    EXPECT_EQ(Target()->last, "Count 2.500000");
}

TEST(SceneBinding, SeveralBindingsRunInDocumentOrder) {
    Scene scene;
    ASSERT_TRUE(SceneLoader::LoadText(R"(
        <scene>
          <object name="Button"><LoaderProbe>
            <onPing target="/Target" component="LoaderTarget" method="Say" arg="first"/>
            <onPing target="/Target" component="LoaderTarget" method="Say" arg="second"/>
          </LoaderProbe></object>
          <object name="Target"><LoaderTarget/></object>
        </scene>)"));
    // The comparison below is exact, so anything written to the journal before Invoke, by loading
    // or by an earlier test, would break it.
    Journal().clear();
    Button()->onPing.Invoke();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Say first", "Say second"}));
}

TEST(SceneBinding, FaultyBindingsAreReportedWithTheirLineAndLeftOut) {
    struct Case {
        const char* binding;
        const char* message;
    };
    // Each row breaks one rule. The Pick row with arg= has a path that does exist, which shows
    // that the argument's kind is checked and text is not turned into an object.
    const Case cases[] = {
        {R"(target="/Target" component="LoaderTarget" method="Jump")",
         "LoaderTarget has no method 'Jump'"},
        {R"(target="/Target" component="Nope" method="Hit")", "unknown component type 'Nope'"},
        {R"(target="/Target" component="LoaderTarget" method="Pick" arg="/Target/Child")",
         "LoaderTarget.Pick takes an object (object=), not a text (arg= or string=)"},
        {R"(target="/Target" component="LoaderTarget" method="Hit" number="1")",
         "LoaderTarget.Hit takes no argument, not a number (number=)"},
        {R"(target="/Target" component="LoaderTarget" method="Count" number="three")",
         "number='three' is not a number"},
        {R"(target="/Target" component="LoaderTarget" method="Say" arg="a" bool="true")",
         "a binding takes at most one of arg=, string=, number=, bool=, object="},
        {R"(component="LoaderTarget" method="Hit")",
         "a binding needs target=, component= and method="},
        {R"(target="/Gone" component="LoaderTarget" method="Hit")",
         "target='/Gone': no such object"},
        {R"(target="/Button" component="LoaderTarget" method="Hit")",
         "target '/Button' has no LoaderTarget"},
        {R"(target="/Target" component="LoaderTarget" method="Pick" object="Nowhere")",
         "object='Nowhere': no such object"},
    };
    for (const Case& c : cases) {
        Scene scene;
        LogCapture log;
        ASSERT_TRUE(SceneLoader::LoadText(SceneWith(c.binding), nullptr, "menus.xml"));
        const std::string where = "Scene: menus.xml:3: /Button <LoaderProbe>/<onPing>: ";
        // This check can also fail because nothing was logged, so the message tests for an empty
        // list before it calls front().
        EXPECT_TRUE(log.Contains(where + c.message))
            << c.binding << "\n  got: " << (log.texts().empty() ? "nothing" : log.texts().front());
        EXPECT_EQ(Button()->onPing.persistentCallCount(), 0) << c.binding;
    }
    Scene scene;
    LogCapture log;
    // An unknown event is tested apart from the table because the element name itself changes. No
    // file name is passed either, and the message then says scene.xml.
    ASSERT_TRUE(SceneLoader::LoadText(SceneWith(R"(target="/Target")", "onShout")));
    EXPECT_TRUE(
        log.Contains("scene.xml:3: /Button <LoaderProbe>/<onShout>: LoaderProbe has no "
                     "event 'onShout'"));
}

TEST(SceneBinding, BoundObjectArgumentDestroyedLaterReadsAsNone) {
    Runtime::ResetClock();
    Scene scene;
    ASSERT_TRUE(SceneLoader::LoadText(SceneWith(
        R"(target="/Target" component="LoaderTarget" method="Pick" object="/Target/Child")")));
    Object::Destroy(GameObject::Find("/Target/Child"));
    // A frame runs between Destroy and Invoke. The binding must survive the loss of its argument:
    // the method is still called, but with no object, so last reads "Pick none".
    Runtime::Step(0.016f);
    Button()->onPing.Invoke();
    EXPECT_EQ(Target()->last, "Pick none");
}

}  // namespace
