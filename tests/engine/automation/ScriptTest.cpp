#include <gtest/gtest.h>

#include "engine/automation/Driver.h"
#include "engine/automation/Script.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "support/UiFixture.h"

using namespace engine;

namespace {

// Counts what a play does to it.
class Watcher : public Component {
public:
    int escapes = 0;
    std::vector<std::string> said;
    void Update() override {
        if (InputState::GetKeyDown(KeyCode::Escape)) ++escapes;
    }
    void Say(std::string text) { said.push_back(text); }
};

ENGINE_REGISTER_COMPONENT(Watcher, engine::Component) { type.Method("Say", &Watcher::Say); }

class ScriptTest : public testing_ui::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        RectTransform* button = Element("Play", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 100});
        button->gameObject()->AddComponent<Image>();
        button->gameObject()->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
        watcher = GameObject::Create("Native")->AddComponent<Watcher>();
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
        {"key Esc", "line 1: unknown key 'Esc'"},
        {"tap-object", "line 1: tap-object takes one name"},
        {"tap-object A B", "line 1: tap-object takes one name"},
        {"screenshot", "line 1: screenshot needs a text"},
        {"send Native", "line 1: send takes OBJECT METHOD [TEXT]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(Script::Parse(c.text, error));
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    const auto ok = Script::Parse("  # comment\nframes 3\n\tseconds 0.5\nkey Escape\n", error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->size(), 3u);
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
    EXPECT_EQ(clicks, 2) << "the object tap and the point tap on the button; not the corner, "
                            "not the drag off it";
    EXPECT_EQ(watcher->escapes, 1);
    EXPECT_EQ(watcher->said, (std::vector<std::string>{"hello there"}));
}

TEST_F(ScriptTest, FailedChecksStopThePlayAtTheirLine) {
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
    EXPECT_EQ(clicks, 0) << "nothing after a failed line runs";
}

TEST_F(ScriptTest, SecondsRunWholeFramesOfTheFixedLength) {
    Driver driver(0.1f);
    const long long before = Time::frameCount();
    driver.StepSeconds(0.95f);
    EXPECT_EQ(Time::frameCount() - before, 10);
}
