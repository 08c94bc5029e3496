#include <gtest/gtest.h>

#include "engine/automation/Driver.h"
#include "engine/automation/Script.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "support/UiFixture.h"

using namespace engine;

namespace {

// Counts what a play does to it.
class Watcher : public Component {
public:
    int escapes = 0;
    std::vector<std::string> said;
    // The key is polled once a frame, so a press is counted only if the play runs a frame while
    // the key still reads as just pressed.
    void Update() override {
        if (InputState::GetKeyDown(KeyCode::Escape)) ++escapes;
    }
    void Say(std::string text) { said.push_back(text); }
};

// Registering Say by name is what lets a script line such as "send Native Say hello there" call
// it.
ENGINE_REGISTER_COMPONENT(Watcher, engine::Component) { type.Method("Say", &Watcher::Say); }

class ScriptTest : public testing_ui::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        RectTransform* button = Element("Play", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 100});
        button->gameObject()->AddComponent<Image>();
        button->gameObject()->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
        // This object is created outside the canvas and has no place on screen; scripts reach it
        // by its name.
        watcher = GameObject::Create("Native")->AddComponent<Watcher>();
        // Brings the canvas up to date with the new button before a test taps it by position.
        Canvas::UpdateAll();
    }

    ScriptResult Play(std::string_view text) {
        std::string error;
        std::optional<Script> script = Script::Parse(text, error);
        EXPECT_TRUE(script) << error;
        Driver driver;
        return script ? script->Run(driver) : ScriptResult{false, 0, error};
    }

    int clicks = 0;
    Watcher* watcher = nullptr;
};

}  // namespace

TEST(ScriptParse, BadLinesAreRefusedWithTheirLineBeforeAnythingRuns) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"jump 1 2", "line 1: unknown command 'jump'"},
        {"# fine\n\ntap 1", "line 3: tap takes 2 numbers"},
        {"tap 1 two", "line 1: 'two' is no number"},
        {"drag 1 2 3", "line 1: drag takes 4 or 5 numbers"},
        {"pinch 1 2 3", "line 1: pinch takes 4 or 5 numbers"},
        {"pinch 1 2 3 4 2.5", "line 1: pinch takes a whole number of frames up to 1000000"},
        {"key Esc", "line 1: unknown key 'Esc'"},
        {"tap-object", "line 1: tap-object takes one name"},
        {"tap-object A B", "line 1: tap-object takes one name"},
        {"screenshot", "line 1: screenshot needs a text"},
        {"send Native", "line 1: send takes OBJECT METHOD [TEXT]"},
        {"frames", "line 1: frames takes 1 number"},
        {"expect-inactive", "line 1: expect-inactive takes one name"},
        {"expect-inactive A B", "line 1: expect-inactive takes one name"},
        {"expect-no-object", "line 1: expect-no-object takes one name"},
        {"expect-text Title", "line 1: expect-text takes PATH TEXT"},
        {"expect-pref myMoney", "line 1: expect-pref takes KEY VALUE"},
        {"expect-saved-pref myMoney", "line 1: expect-saved-pref takes KEY VALUE"},
        {"expect-file", "line 1: expect-file takes one path"},
        {"expect-file my designs", "line 1: expect-file takes one path"},
        {"expect-file /etc/passwd", "line 1: '/etc/passwd' is not relative to the data folder"},
        {"expect-no-file ../prefs.sqlite", "line 1: '../prefs.sqlite' leaves the data folder"},
        {"expect-file a/./../../b", "line 1: 'a/./../../b' leaves the data folder"},
        {"wait-for", "line 1: wait-for takes PATH [SECONDS]"},
        {"wait-for Menu 1 2", "line 1: wait-for takes PATH [SECONDS]"},
        {"wait-for Menu soon", "line 1: 'soon' is no number"},
        {"wait-for Menu -1", "line 1: wait-for takes a time from 0 to 10000 s"},
        {"seconds 1e9", "line 1: seconds takes a time from 0 to 10000 s"},
        {"frames 2.5", "line 1: frames takes a whole number of frames up to 1000000"},
        {"frames -1", "line 1: frames takes a whole number of frames up to 1000000"},
        {"frames 1e12", "line 1: frames takes a whole number of frames up to 1000000"},
        {"drag 1 2 3 4 0.5", "line 1: drag takes a whole number of frames up to 1000000"},
        {"advance-clock", "line 1: advance-clock takes 1 number"},
        {"advance-clock inf", "line 1: 'inf' is no number"},
        {"advance-clock 1 day", "line 1: 'day' is no number"},
        {"pause now", "line 1: pause takes nothing"},
        {"restart please", "line 1: restart takes nothing"},
        {"drag-object", "line 1: drag-object takes PATH DX DY [FRAMES]"},
        {"tap-near Stone 10", "line 1: tap-near takes 2 numbers"},
        {"tap-near Stone 10 0 5", "line 1: tap-near takes 2 numbers"},
        {"drag-object Handle 40", "line 1: drag-object takes 2 or 3 numbers"},
        {"drag-object Handle 40 0 5 6", "line 1: drag-object takes 2 or 3 numbers"},
        {"drag-object Handle right 0", "line 1: 'right' is no number"},
        {"drag-object Handle 40 0 0.5",
         "line 1: drag-object takes a whole number of frames up to 1000000"},
        {"expect-field Slider", "line 1: expect-field takes PATH TYPE.FIELD VALUE"},
        {"expect-field Slider Slider.value", "line 1: expect-field takes PATH TYPE.FIELD VALUE"},
        {"expect-field Slider value 0.5", "line 1: expect-field takes PATH TYPE.FIELD VALUE"},
        {"expect-field Slider .value 0.5", "line 1: expect-field takes PATH TYPE.FIELD VALUE"},
        {"expect-field Slider Slider. 0.5", "line 1: expect-field takes PATH TYPE.FIELD VALUE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(Script::Parse(c.text, error));
        EXPECT_EQ(error, c.error);
    }
    // A clock line names a real date and time of day, in that one form.
    for (const char* bad : {"2025-02-29 10:00:00", "2024-13-01 10:00:00", "2024-00-10 10:00:00",
                            "2024-01-01 24:00:00", "2024-01-01 10:60:00", "2024-01-01 10:00:60",
                            "2024-1-01 10:00:00", "2024-01-01 10:00", "2024-01-01",
                            "2024-01-01T10:00:00", "2024-01-01 10:00:00 UTC", "now"}) {
        SCOPED_TRACE(bad);
        std::string error;
        EXPECT_FALSE(Script::Parse(std::string("clock ") + bad, error));
        EXPECT_EQ(error, "line 1: clock takes YYYY-MM-DD HH:MM:SS, a real date and time");
    }
    std::string error;
    const auto ok = Script::Parse(
        "  # comment\nframes 3\n\tseconds 0.5\nkey Escape\n"
        "clock 2024-02-29 23:59:59\nadvance-clock -86400.5\nwait-for Menu\nwait-for Menu 0\n"
        "expect-file designs/../prefs.sqlite\nexpect-no-file .\nexpect-text A  two  words \n"
        "expect-pref user guest\nexpect-inactive A/B\npause\nresume\nrestart\n",
        error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->size(), 15u);
    EXPECT_FALSE(Script::Parse("frames 1\nrestart\nfly", error))
        << "nothing runs from a bad script";
    EXPECT_EQ(error, "line 3: unknown command 'fly'");
}

TEST_F(ScriptTest, TapsObjectsAndPointsPressesKeysAndCallsByName) {
    const ScriptResult r = Play(
        "tap-object Play\n"
        "tap 960 540\n"
        "tap 10 10\n"
        "drag 960 540 960 900 5\n"
        "key Escape\n"
        "send Native Say hello there\n"
        "expect-object Play\n");
    EXPECT_TRUE(r.ok) << r.line << ": " << r.message;
    // The button spans 760 to 1160 across and 490 to 590 up. The tap at 10, 10 misses it, and the
    // drag starts on it but is released at y 900, so it is no click.
    EXPECT_EQ(clicks, 2) << "the object tap and the point tap on the button; not the corner, "
                            "not the drag off it";
    EXPECT_EQ(watcher->escapes, 1);
    // Everything after the method name is passed as one text, with the space inside it kept.
    EXPECT_EQ(watcher->said, (std::vector<std::string>{"hello there"}));
}

TEST_F(ScriptTest, FailedChecksStopThePlayAtTheirLine) {
    // Each text parses, so the failure comes from running it. In the log row the first two lines
    // succeed and only the third fails, which shows that the reported line is the one that failed.
    const struct {
        const char* text;
        int line;
        const char* message;
    } cases[] = {
        {"frames 1\ntap-object Nowhere\ntap-object Play", 2,
         "no active object 'Nowhere' on screen"},
        {"expect-object Ghost", 1, "no active object 'Ghost'"},
        {"log one\nexpect-log one\nexpect-log two", 3, "the log has no line with 'two'"},
        {"send Nobody Say x", 1, "send Nobody Say reached nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ScriptResult r = Play(c.text);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.line, c.line);
        EXPECT_EQ(r.message, c.message);
    }
    // The fixture is shared by all rows, so one check at the end covers them. The first row would
    // have clicked the button on its third line had the play gone on.
    EXPECT_EQ(clicks, 0) << "nothing after a failed line runs";
}

// The browser's loop returns to the page between frames: a play there goes a command at a
// time, each with its frames, and sees the log from the play's start on.
TEST_F(ScriptTest, APlayACommandAtATimeRunsEachWithItsFramesAndStopsAtAFailure) {
    std::string error;
    const std::optional<Script> script = Script::Parse(
        "frames 3\nlog stepped\ntap-object Play\nexpect-log stepped\nexpect-object Ghost\n"
        "tap-object Play\n",
        error);
    ASSERT_TRUE(script) << error;
    Driver driver;
    Script::Play play(*script, driver);
    const long long start = Time::frameCount();
    const struct {
        bool more;
        long long frames;  // since the start, after the command
        int clicks;
    } steps[] = {{true, 3, 0}, {true, 3, 0}, {true, 5, 1}, {true, 5, 1}, {false, 5, 1}};
    for (const auto& step : steps) {
        EXPECT_EQ(play.Next(), step.more);
        EXPECT_EQ(Time::frameCount() - start, step.frames);
        EXPECT_EQ(clicks, step.clicks);
    }
    EXPECT_FALSE(play.result().ok);
    EXPECT_EQ(play.result().line, 5);
    EXPECT_FALSE(play.Next()) << "a failed play stays over";
    EXPECT_EQ(clicks, 1) << "nothing after the failed line runs";
}

TEST_F(ScriptTest, SecondsRunWholeFramesOfTheFixedLength) {
    Driver driver(0.1f);
    const long long before = Time::frameCount();
    // 0.95 s at 0.1 s a frame is 9.5 frames. A frame is not cut short, so the half left over costs
    // a whole one and the count is 10.
    driver.StepSeconds(0.95f);
    EXPECT_EQ(Time::frameCount() - before, 10);
}

TEST_F(ScriptTest, DragObjectStartsOnTheObjectAndEndsTheOffsetAway) {
    std::vector<std::string> events;
    // A quarter of 1920 by 1080 puts the middle at 480, 270, and the pad spans 380 to 580 across.
    // The drag ends at 780, 230, well off the pad, and the pad must still get the end of the drag.
    RectTransform* pad = Element("Pad", nullptr, {0.25f, 0.25f}, {0, 0}, {200, 200});
    pad->gameObject()->AddComponent<Image>();
    pad->gameObject()->AddComponent<testing_ui::EventRecorder>()->log = &events;
    Canvas::UpdateAll();
    const ScriptResult r = Play("drag-object Pad 300 -40 6");
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "Pad:down") << "the press lands on the object";
    EXPECT_EQ(events.back(), "Pad:endDrag");
    // The move is spread over 6 frames, but the drag may begin only once.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Pad:beginDrag"), 1);
    EXPECT_EQ(InputState::mousePosition(), Vector2(480 + 300, 270 - 40));
    EXPECT_EQ(Play("drag-object Nowhere 1 1").message, "no active object 'Nowhere' on screen");
}

TEST_F(ScriptTest, TapNearTapsTheOffsetFromTheObjectsPoint) {
    // The button spans 760..1160 by 490..590; "Play" is its middle.
    const struct {
        // From the middle at 960, 540 the first row taps 1150, 580, just inside the button. The
        // third taps x 1170, past the edge at 1160, and the fourth y 480, below the edge at 490.
        const char* script;
        int clicks;
    } cases[] = {
        {"tap-near Play 190 40", 1},
        {"tap-near Play -190 -40", 1},
        {"tap-near Play 210 0", 0},
        {"tap-near Play 0 -60", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Each row expects its own count, so the clicks of the row before must go.
        clicks = 0;
        const ScriptResult r = Play(c.script);
        // The rows that miss the button must pass too: a tap that hits nothing is not a failed
        // line.
        EXPECT_TRUE(r.ok) << r.message;
        EXPECT_EQ(clicks, c.clicks);
    }
    EXPECT_EQ(Play("tap-near Nowhere 1 1").message, "no active object 'Nowhere' on screen");
}

// A 3D object drawn by an overlay camera (a card ring's) is tapped where that camera
// shows it, not where the main camera would.
TEST_F(ScriptTest, ObjectsAreFoundOnScreenThroughTheCameraThatDrawsTheirLayer) {
    auto* mainCamera = GameObject::Create("Main")->AddComponent<Camera>();
    mainCamera->transform()->SetPosition({0, 0, -10});
    auto* overlay = GameObject::Create("Overlay")->AddComponent<Camera>();
    overlay->depth = 1;
    // Only bit 12 is set, so this camera draws layer 12 and nothing else.
    overlay->cullingMask = 1 << 12;
    // Three units to the side of the main camera, so one world point shows at two different screen
    // points and the test can tell which camera was used.
    overlay->transform()->SetPosition({3, 0, -10});
    GameObject* card = GameObject::Create("Card");
    card->transform()->SetPosition({1, 0.5f, 0});
    GameObject* stone = GameObject::Create("Stone");
    // The stone stands exactly where the card does, so only the layer can make their screen points
    // differ.
    stone->transform()->SetPosition({1, 0.5f, 0});
    card->SetLayer(12);
    const auto seen = [](const Camera* c, const GameObject* go) {
        const Vector3 p = c->WorldToScreenPoint(go->transform()->position());
        return Vector2(p.x, p.y);
    };
    EXPECT_EQ(Driver::ScreenPointOf("Card"), seen(overlay, card));
    EXPECT_EQ(Driver::ScreenPointOf("Stone"), seen(mainCamera, stone));
    // Guards the checks above: if both cameras showed the card at one point, they would prove
    // nothing.
    EXPECT_NE(seen(overlay, card), seen(mainCamera, card));
    overlay->SetEnabled(false);
    EXPECT_EQ(Driver::ScreenPointOf("Card"), seen(mainCamera, card)) << "a camera switched off";
}
