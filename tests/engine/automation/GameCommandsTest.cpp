// The script commands that read the game's state and drive the app's life: checks of
// objects, texts, preferences and files, waits, the wall clock, the background, restarts.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <stdexcept>

#include "engine/automation/Driver.h"
#include "engine/automation/Script.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/InputState.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "support/TempDataFolder.h"

using namespace engine;
using namespace std::chrono;

namespace {

// Writes what the app's life does to it; on its way out it leaves preferences unsaved,
// as a game does, so a restart shows whether they were committed.
class LifeRecorder : public Component {
public:
    // Scene loading creates the component, so it cannot be handed a list and finds it here. It
    // does not own the list, which must be set before a scene with a recorder loads and must
    // outlive that scene.
    static inline std::vector<std::string>* events = nullptr;
    void OnApplicationPause(bool paused) override {
        events->push_back(paused ? "pause" : "resume");
    }
    void OnApplicationQuit() override {
        events->push_back("quit");
        // Set without a Save, so it reaches the database only if whoever ends the game commits it
        // afterwards.
        PlayerPrefs::SetInt("quitSeen", 1);
    }
    void OnDestroy() override {
        events->push_back("destroy");
        // Written later than the quit value, so a commit made between quitting and teardown would
        // miss it.
        PlayerPrefs::SetString("lastWords", "bye");
    }
};

// Shows its object's hidden child once `delay` seconds of play have passed.
class Revealer : public Component {
public:
    float delay = 0.5f;
    void Update() override {
        // Needs a first child to exist. It measures game time, which the fixture sets back for
        // each test, and repeats the call harmlessly on later frames.
        if (Time::time() >= delay) transform()->GetChild(0)->gameObject()->SetActive(true);
    }
};

// Registering the type is what lets the scene text below name it as a tag.
ENGINE_REGISTER_COMPONENT(LifeRecorder, engine::Component) {}
// The delay field makes the attribute in the scene text work, and the field checks read it under
// the same name.
ENGINE_REGISTER_COMPONENT(Revealer, engine::Component) { type.Field("delay", &Revealer::delay); }

// Made to hold the awkward cases: Inner is off only through its parent, Label has an inactive Text
// before its active one, and Caption has two blanks in its text.
constexpr const char* kScene = R"(<scene>
  <object name="Menu">
    <object name="Title"><Text text="MAIN MENU"/></object>
    <object name="Hidden" active="false"><object name="Inner"/></object>
    <object name="Label">
      <object name="Old" active="false"><Text text="stale"/></object>
      <object name="Caption"><Text text="New  design"/></object>
    </object>
    <object name="Door"><Revealer delay="0.5"/><object name="Later" active="false"/></object>
  </object>
  <object name="Recorder"><LifeRecorder/></object>
</scene>)";

// The value of `key` as committed to the preferences database, read past the store.
std::string Committed(std::string_view key) {
    // Opens a connection of its own, so it sees what is in the file and not what PlayerPrefs still
    // holds back. A database that does not open, a missing table and a missing key all give
    // "(none)".
    sqlite3* db = nullptr;
    std::string value = "(none)";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(PlayerPrefs::databasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) ==
            SQLITE_OK) {
        // The length is passed because a string_view need not end in a zero. SQLITE_STATIC makes
        // no copy, which is fine as the key outlives the statement.
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    // Both calls accept null, so they run whichever step failed. The text was copied into value
    // before this, as finalizing frees it.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return value;
}

// Loads the scene above for each test and plays scripts against it through one Driver. Preferences
// and files go to a temporary data folder.
class GameCommands : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::ResetClock();
        InputState::Reset();
        // Has to come before the scene is loaded, as its recorder writes through this pointer.
        LifeRecorder::events = &events;
        ASSERT_TRUE(SceneLoader::LoadText(kScene));
    }
    void TearDown() override {
        // Unloading runs OnDestroy, which still writes to the event list and the preferences, so
        // it happens while the members are alive.
        SceneManager::UnloadAll();
        // Undoes a time pinned by a script, which would otherwise carry over into the next test.
        Clock::Reset();
        Runtime::ResetClock();
    }

    ScriptResult Play(std::string_view text) {
        std::string error;
        std::optional<Script> script = Script::Parse(text, error);
        EXPECT_TRUE(script) << error;
        return script ? script->Run(driver) : ScriptResult{false, 0, error};
    }
    // Each case fails at its last line with the message, or passes with none.
    struct Case {
        const char* script;
        const char* message;  // null: the play passes
    };
    // The cases run one after another on the same scene and driver, so what one leaves behind is
    // what the next one finds.
    void PlayCases(std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.script);
            const ScriptResult r = Play(c.script);
            if (!c.message) {
                EXPECT_TRUE(r.ok) << r.line << ": " << r.message;
                continue;
            }
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.line,
                      1 + static_cast<int>(std::ranges::count(std::string_view(c.script), '\n')));
            EXPECT_EQ(r.message, c.message);
        }
    }

    std::vector<std::string> events;  // before the scene, which writes to it as it goes
    // Like the event list it stands before the scene, so it is destroyed after it and the folder
    // is there for anything the scene still writes.
    testing_support::TempDataFolder data;
    Scene scene;
    Driver driver;
};

}  // namespace

TEST_F(GameCommands, ObjectAndTextChecksSeeTheHierarchyAsThePlayerDoes) {
    // An object counts as inactive when a parent is off, as with Inner. Being switched off does
    // not make it absent: expect-no-object still fails on it and says so in its message.
    PlayCases({
        {"expect-inactive Menu/Hidden\nexpect-inactive Menu/Hidden/Inner", nullptr},
        {"expect-inactive Menu/Title", "'Menu/Title' is active"},
        {"expect-inactive Menu/Nowhere", "no object 'Menu/Nowhere'"},
        {"expect-no-object Menu/Nowhere\nexpect-no-object Menu/Hidden/Inner/Deeper", nullptr},
        {"expect-no-object Menu/Title", "'Menu/Title' is there"},
        {"expect-no-object Menu/Hidden/Inner", "'Menu/Hidden/Inner' is there (inactive)"},
        {"expect-text Menu/Title MAIN MENU", nullptr},
        // The first active Text below, blanks inside the text kept.
        {"expect-text Menu/Label New  design", nullptr},
        {"expect-text Menu/Label stale", "'Menu/Label' shows 'New  design', not 'stale'"},
        {"expect-text Menu/Title Main Menu", "'Menu/Title' shows 'MAIN MENU', not 'Main Menu'"},
        {"expect-text Menu/Hidden x", "no active object 'Menu/Hidden'"},
        {"expect-text Recorder x", "no active Text on or under 'Recorder'"},
    });
}

TEST_F(GameCommands, PrefAndFileChecksReadTheStoredTextAndTheDataFolder) {
    PlayerPrefs::SetInt("myMoney", 1000);
    PlayerPrefs::SetFloat("volume", 0.1f);
    PlayerPrefs::SetFloat("whole", 3.0f);
    PlayerPrefs::SetString("user", "guest lady");
    // Leading zeros show that the check compares text: 0100 and 100 are equal as numbers but not
    // here.
    PlayerPrefs::SetString("digits", "0100");
    std::filesystem::create_directories(data.path() / "designs");
    std::ofstream(data.path() / "designs" / "one.xml") << "<design/>";
    // Floats are compared as their short text, 0.1 and 3, not as all the digits a float holds. The
    // path with x/.. must pass although there is no folder x, so it has to be tidied before the
    // disk is asked.
    PlayCases({
        {"expect-pref myMoney 1000\nexpect-pref volume 0.1\nexpect-pref whole 3\n"
         "expect-pref user guest lady\nexpect-pref digits 0100",
         nullptr},
        {"expect-pref myMoney 999", "preference 'myMoney' is '1000', not '999'"},
        {"expect-pref digits 100", "preference 'digits' is '0100', not '100'"},
        {"expect-pref volume 0.10000000149", "preference 'volume' is '0.1', not '0.10000000149'"},
        {"expect-pref missing 0", "no preference 'missing'"},
        {"expect-file designs/one.xml\nexpect-file designs\nexpect-file ./x/../designs/one.xml\n"
         "expect-no-file designs/two.xml",
         nullptr},
        {"expect-file designs/two.xml", "no file 'designs/two.xml' in the data folder"},
        {"expect-no-file designs/one.xml", "'designs/one.xml' is in the data folder"},
    });
}

// The file's check sees only what was committed: a value set and not saved is not there.
TEST_F(GameCommands, SavedPrefChecksReadTheCommittedFile) {
    PlayerPrefs::SetInt("myMoney", 1000);
    PlayerPrefs::SetFloat("volume", 0.1f);
    PlayerPrefs::SetString("user", "guest lady");
    PlayerPrefs::Save();
    // From here the two views differ: the running game has 940 and the file still has 1000. The
    // fresh key exists only in memory.
    PlayerPrefs::SetInt("myMoney", 940);
    PlayerPrefs::SetString("fresh", "yes");
    PlayCases({
        {"expect-saved-pref myMoney 1000\nexpect-saved-pref volume 0.1\n"
         "expect-saved-pref user guest lady\nexpect-pref myMoney 940",
         nullptr},
        {"expect-saved-pref myMoney 940", "preference 'myMoney' is '1000' in the file, not '940'"},
        {"expect-saved-pref fresh yes", "no preference 'fresh' in the file"},
    });
    // The same two checks that failed above pass once the values are committed.
    PlayerPrefs::Save();
    PlayCases({{"expect-saved-pref myMoney 940\nexpect-saved-pref fresh yes", nullptr}});
}

TEST_F(GameCommands, FieldChecksReadARegisteredFieldOfTheComponentByType) {
    // Numbers match within a small tolerance: 0.50004 passes for 0.5 and 0.5002 does not. Text has
    // to match whole, neither shorter nor longer. The enabled field is found although Revealer
    // registers only delay itself.
    PlayCases({
        {"expect-field Menu/Title Text.text MAIN MENU\nexpect-field Menu/Door Revealer.delay 0.5\n"
         "expect-field Menu/Door Revealer.delay 0.50004\nexpect-field Menu/Door Revealer.enabled "
         "true",
         nullptr},
        {"expect-field Menu/Door Revealer.delay 0.5002",
         "'Menu/Door' Revealer.delay is '0.5', not '0.5002'"},
        {"expect-field Menu/Door Revealer.delay 0.5 1",
         "'Menu/Door' Revealer.delay is '0.5', not '0.5 1'"},
        {"expect-field Menu/Title Text.text MAIN",
         "'Menu/Title' Text.text is 'MAIN MENU', not 'MAIN'"},
        {"expect-field Menu/Title Text.text MAIN MENU!",
         "'Menu/Title' Text.text is 'MAIN MENU', not 'MAIN MENU!'"},
        {"expect-field Menu/Door Revealer.speed 1", "Revealer has no field 'speed'"},
        {"expect-field Menu/Door Text.text x", "'Menu/Door' has no Text"},
        {"expect-field Menu/Door Nonsense.text x", "'Menu/Door' has no Nonsense"},
        {"expect-field Menu/Hidden Text.text x", "no active object 'Menu/Hidden'"},
    });
    // Shows that the check reads the component's present state and not what the scene text gave
    // it.
    GameObject::Find("Menu/Door")->GetComponent("Revealer")->SetEnabled(false);
    PlayCases({{"expect-field Menu/Door Revealer.enabled false", nullptr}});
}

TEST_F(GameCommands, WaitForRunsFramesUntilActiveAndGivesUpOnTime) {
    long long before = Time::frameCount();
    EXPECT_TRUE(Play("wait-for Menu/Title").ok);
    EXPECT_EQ(Time::frameCount(), before) << "no frame when it is already there";

    // Revealer switches Later on at 0.5 s, well inside the limit of 2 s, so the wait ends early.
    const ScriptResult shown = Play("wait-for Menu/Door/Later 2");
    EXPECT_TRUE(shown.ok) << shown.message;
    EXPECT_NEAR(Time::time(), 0.5, 1.5 / 60) << "it stops at the frame that shows it";

    // The limit is counted in frames of 1/60 s: 0.5 s is 30 frames, and leaving it out means 5 s,
    // or 300. A limit of 0 looks once and runs no frame.
    const struct {
        const char* script;
        long long frames;
        const char* message;
    } timeouts[] = {
        {"wait-for Menu/Hidden 0.5", 30, "'Menu/Hidden' was not active within 0.5 s"},
        {"wait-for Ghost", 300, "'Ghost' was not active within 5 s"},
        {"wait-for Ghost 0", 0, "'Ghost' was not active within 0 s"},
    };
    for (const auto& t : timeouts) {
        SCOPED_TRACE(t.script);
        before = Time::frameCount();
        const ScriptResult r = Play(t.script);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, t.message);
        EXPECT_EQ(Time::frameCount() - before, t.frames);
    }
    // A game that stops its time scale does not stretch the wait.
    Time::SetTimeScale(0);
    // Game time stands still at scale 0, so a wait measured by it would never end. It must still
    // give up after 60 frames for 1 s.
    before = Time::frameCount();
    EXPECT_FALSE(Play("wait-for Ghost 1").ok);
    EXPECT_EQ(Time::frameCount() - before, 60);
}

TEST_F(GameCommands, WaitForLogStopsAtTheLineAndGivesUpAfterTwoMinutes) {
    long long before = Time::frameCount();
    EXPECT_TRUE(Play("log Export: done\nwait-for-log Export: done").ok);
    EXPECT_EQ(Time::frameCount(), before) << "no frame when the line is there";

    before = Time::frameCount();
    const ScriptResult r = Play("wait-for-log never said");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "no line with 'never said' within 120 s");
    EXPECT_EQ(Time::frameCount() - before, 7200);
}

TEST_F(GameCommands, ClockPinsAUtcTimeAndMovesIt) {
    // Builds the expected instant from a calendar date in UTC, with no time zone involved.
    const auto at = [](int y, unsigned mo, unsigned d, int h, int mi, int s) {
        return sys_days(year(y) / month(mo) / day(d)) + hours(h) + minutes(mi) + seconds(s);
    };
    ASSERT_TRUE(Play("clock 2024-02-29 23:59:59").ok);
    EXPECT_TRUE(Clock::pinned());
    EXPECT_EQ(Clock::Now(), at(2024, 2, 29, 23, 59, 59));
    // An absolute number as well, one second before 2024-03-01 00:00 UTC, so a shift shared by the
    // clock and the helper above would show.
    EXPECT_EQ(duration_cast<seconds>(Clock::Now().time_since_epoch()).count(), 1709251199);
    // One second past 23:59:59 on the leap day is 1 March. The 30 frames would have added half a
    // second if they moved the clock.
    ASSERT_TRUE(Play("frames 30\nadvance-clock 1").ok);
    EXPECT_EQ(Clock::Now(), at(2024, 3, 1, 0, 0, 0)) << "frames leave the pinned clock alone";
    // A day and half a second back from 1 March gives 28 February 23:59:59.5, written here as the
    // 29th less 500 ms.
    ASSERT_TRUE(Play("advance-clock -86400.5").ok);
    EXPECT_EQ(Clock::Now(), at(2024, 2, 29, 0, 0, 0) - milliseconds(500));
    // 365 days on from 28 February 2024 pass the leap day, so the date is 27 February 2025,
    // 23:59:59.5.
    ASSERT_TRUE(Play("advance-clock 31536000").ok) << "a year, to the second";
    EXPECT_EQ(Clock::Now(), at(2025, 2, 28, 0, 0, 0) - milliseconds(500));

    Clock::Reset();
    const ScriptResult r = Play("advance-clock 60");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "advance-clock needs a pinned clock (clock first)");
    // The refused command must not pin the clock as a side effect.
    EXPECT_FALSE(Clock::pinned());
}

TEST_F(GameCommands, PauseAndResumeReachComponentsOnceLikeTheWindow) {
    ASSERT_TRUE(Play("pause\nframes 2\nresume").ok);
    EXPECT_EQ(events, (std::vector<std::string>{"pause", "resume"}));
    EXPECT_FALSE(Runtime::paused());

    events.clear();
    // The first case leaves the app in the background, which is why the first resume of the second
    // case succeeds. Each script fails on its repeat.
    PlayCases({
        {"pause\npause", "the app is already in the background"},
        {"resume\nresume", "the app is not in the background"},
    });
    EXPECT_EQ(events, (std::vector<std::string>{"pause", "resume"})) << "a repeat tells nobody";

    // The window's own pause is the same state.
    Runtime::SetPaused(true);
    // The pause set through Runtime makes the script's pause a repeat, and the script's resume can
    // end it.
    PlayCases({{"pause", "the app is already in the background"}, {"resume", nullptr}});
}

TEST_F(GameCommands, RestartWithoutAHandlerOrInsideAFrameFailsAndEndsNothing) {
    const ScriptResult r = Play("restart\nframes 1");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "restart: no restart handler is installed (the app installs one)");

    // A component's own call cannot pull the scene from under the frame it runs in.
    int starts = 0;
    // With a handler installed, the frame is the only reason left to refuse.
    driver.SetRestartHandler([&] { ++starts; });
    std::string fault;
    // The hook runs in the middle of driver.Step, where a restart would destroy objects still in
    // use. Restart gives its refusal back as text.
    const int hook = Runtime::AddHook(Runtime::Phase::Input, [&] { fault = driver.Restart(); });
    driver.Step();
    // The hook refers to local variables, so it is removed before they go.
    Runtime::RemoveHook(hook);
    EXPECT_EQ(fault, "a restart cannot run inside a frame");
    EXPECT_EQ(starts, 0);
    // No quit and no destroy: the refusal comes before anything is torn down.
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(GameObject::Find("Recorder"));
}

TEST_F(GameCommands, RestartQuitsTearsDownCommitsAndStartsAgainOnTheSameData) {
    Clock::Set(sys_days(year(2024) / 5 / 1));
    const std::string folder = Application::persistentDataPath();
    // One row for each start, filled by the handler and compared after the script is done.
    std::vector<std::vector<std::string>> seenAtStart;
    driver.SetRestartHandler([&] {
        events.push_back("start");
        // What a new start finds: nothing of the old game, its last words on disk.
        const Scene* current = Scene::Current();
        // LifeRecorder never saves, so finding both values in the file means that the restart
        // commits them after OnDestroy and before it calls the handler.
        seenAtStart.push_back({current == &scene ? "old scene" : "new scene",
                               std::to_string(current->objectCount()), Committed("quitSeen"),
                               Committed("lastWords"), Application::persistentDataPath()});
        // Loads the scene again, recorder included, so the second restart has a game to end.
        ASSERT_TRUE(SceneLoader::LoadText(kScene));
    });
    // The second restart ends a scene the first one started.
    const ScriptResult r = Play(
        "pause\nrestart\nexpect-object Menu/Title\nexpect-pref lastWords bye\n"
        "restart\nexpect-inactive Menu/Hidden\nexpect-file prefs.sqlite");
    ASSERT_TRUE(r.ok) << r.line << ": " << r.message;
    // No "resume" stands between "pause" and "quit": the old game ends in the background without
    // being told otherwise.
    EXPECT_EQ(events, (std::vector<std::string>{"pause", "quit", "destroy", "start", "quit",
                                                "destroy", "start"}));
    // Expected at both starts: another scene with no objects, the two committed values and the
    // same data folder.
    const std::vector<std::string> fresh{"new scene", "0", "1", "bye", folder};
    EXPECT_EQ(seenAtStart, (std::vector<std::vector<std::string>>{fresh, fresh}));
    EXPECT_FALSE(Runtime::paused()) << "a new start is in the foreground";
    EXPECT_EQ(Clock::Now(), sys_days(year(2024) / 5 / 1)) << "the wall clock stays";
    // The fixture's scene object itself lives on, but it holds nothing any more.
    EXPECT_TRUE(scene.roots().empty()) << "the first scene was emptied";

    // An exception from the handler does not escape the script; it becomes the failure message,
    // with its own text at the end.
    driver.SetRestartHandler([] { throw std::runtime_error("no loading scene"); });
    const ScriptResult failed = Play("restart");
    EXPECT_EQ(failed.message, "restart: the game did not start again: no loading scene");
}
