/*
 * Drives the bridge component against the real desktop plug-in and checks both halves of each
 * exchange: the request line in the log, then the answer in statusText. A request only queues its
 * answer, and Runtime::Step delivers it, so the tests step one frame between asking and checking.
 * The fixture gives each test its own data folder, where the plug-in looks for its values file,
 * and a fixed clock. Further tests cover parsing that file, the Exit action, and which bridge
 * survives a scene load.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/automation/Driver.h"
#include "engine/automation/Script.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DesktopNativePlugin.h"
#include "engine/platform/NativePlugin.h"
#include "engine/platform/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/bridge/KorvaniBindings.h"
#include "game/bridge/KorvaniCMS.h"

using namespace engine;
using game::KorvaniCMS;

namespace {

namespace fs = std::filesystem;

// The bridge over the real desktop plug-in, with a fresh data folder and a pinned clock.
class DesktopBridge : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::ResetClock();
        KorvaniCMS::Reset();
        // With nothing installed the bridge talks to the desktop plug-in, so clearing a plug-in
        // left by another test is all the selection needed.
        NativePlugin::Install(nullptr);
        // The test name and the process id together keep tests that run in parallel from sharing a
        // folder. It is emptied first because a process id can come round again, and an old values
        // file would change the answers.
        dir_ = fs::temp_directory_path() /
               ("heelcraft_bridge_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        Application::SetPersistentDataPath((dir_ / "data").string());
        // 5 March 2024, 14:07:09. Day and month differ, so an answer with them swapped would show;
        // the server time case expects 03/05/2024, month first.
        Clock::Set(std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + std::chrono::hours{14} +
                   std::chrono::minutes{7} + std::chrono::seconds{9});
    }
    void TearDown() override {
        SceneManager::UnloadAll();
        NativePlugin::Install(nullptr);
        KorvaniCMS::Reset();
        Clock::Reset();
        Application::SetPersistentDataPath("");
        Runtime::ResetClock();
        // Removed last, once the data path no longer points into it.
        fs::remove_all(dir_);
    }
    KorvaniCMS* MakeBridge() { return GameObject::Create("Bridge")->AddComponent<KorvaniCMS>(); }
    void WriteValues(const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed when the statement ends and
        // can be read at once. Earlier contents are replaced.
        std::ofstream(dir_ / "data" / DesktopNativePlugin::kValuesFile) << text;
    }

    fs::path dir_;
};

struct AnswerCase {
    const char* story;
    std::function<void(KorvaniCMS&)> request;
    const char* logged;  // the request as the plug-in logs it
    const char* answer;  // statusText after the next frame
};

}  // namespace

TEST_F(DesktopBridge, AnnouncesItselfReadyOnTheFrameAfterTheBridgeIsMade) {
    Scene scene;
    LogCapture log;
    KorvaniCMS* cms = MakeBridge();
    // Making the bridge leaves exactly one answer waiting, the ready announcement. The step
    // delivers it, and the ready callback then asks for the native id, which is why that request
    // is in the log by the end.
    EXPECT_FALSE(KorvaniCMS::cmsReady) << "never inside the call";
    EXPECT_EQ(NativePlugin::pendingAnswers(), 1u);
    Runtime::Step(1.0f / 60);
    EXPECT_TRUE(KorvaniCMS::cmsReady);
    EXPECT_EQ(cms->statusText, "CMS je inicijalizovan :)");
    EXPECT_TRUE(log.Contains("Native plug-in: getNativeId()"));
}

TEST_F(DesktopBridge, AnswersEachRequestOnALaterFrame) {
    // One file serves both lookups: Shop and Price are matched as words, 10 and 83 as numbers
    // turned into text. The value is the rest of the line, so the last one keeps its spaces, and
    // the line starting with # is a comment.
    WriteValues(
        "# option field value\n"
        "Shop Price 250\n"
        "10 83 7\n"
        "10 102 a value with spaces\n");
    const AnswerCase cases[] = {
        {"no banner", [](KorvaniCMS& c) { c.ShowBanner("banner"); },
         "Native plug-in: showBanner(\"banner\")", "Banner unavailable!"},
        {"no video", [](KorvaniCMS& c) { c.IsVideoReady(2); },
         "Native plug-in: isVideoReady(\"2\")", "Video nije dostupan"},
        {"no interstitial", [](KorvaniCMS& c) { c.IsInterstitialReady(7); },
         "Native plug-in: IsInterstitialReady(\"7\")", "Interstitial sa ID-jem: 7 nije dostupan"},
        {"interstitial not shown", [](KorvaniCMS& c) { c.ShowKorvaniCMSInterstial(8); },
         "Native plug-in: ShowKorvaniCMSInterstitial(\"8\")",
         "Interstitial sa ID-jem: 8 nije dostupan"},
        {"no action loaded", [](KorvaniCMS& c) { c.IsActionLoaded("Click"); },
         "Native plug-in: isActionLoaded(\"Click\")", "Action sa imenom: Click nije dostupan"},
        {"time from the pinned clock", [](KorvaniCMS& c) { c.GetCurrentTimeFromServer(); },
         "Native plug-in: getCurrentTimeFromServer()",
         "Trenutno vreme na serveru je: 03/05/2024 14:07:09"},
        {"named value from the file", [](KorvaniCMS& c) { c.GetValueFromServer("Shop", "Price"); },
         "Native plug-in: getValue(\"Shop\", \"Price\")",
         "Procitana vrednost za option:Shop i field:Price sa servera je: 250"},
        {"unknown named value", [](KorvaniCMS& c) { c.GetValueFromServer("Shop", "Colour"); },
         "Native plug-in: getValue(\"Shop\", \"Colour\")",
         "Procitana vrednost za option:Shop i field:Colour sa servera je: 0"},
        {"first numbered value", [](KorvaniCMS& c) { c.GetValueFromServerWithValues(10, 83); },
         "Native plug-in: getValueFromServer(\"10\", \"83\")",
         "Procitana vrednost 1 sa servera je: 7 , za optionID: 10 , za fieldID: 83"},
        {"second numbered value", [](KorvaniCMS& c) { c.GetValueFromServerWithValues(10, 102); },
         "Native plug-in: getValueFromServer(\"10\", \"102\")",
         "Procitana vrednost 2 sa servera je: a value with spaces , za optionID: 10 , za fieldID: "
         "102"},
    };
    Scene scene;
    KorvaniCMS* cms = MakeBridge();
    // Uses up the ready announcement, so that its status line cannot mix with the first case's
    // answer.
    Runtime::Step(1.0f / 60);
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.story);
        LogCapture log;
        c.request(*cms);
        // Copied before the step, because the answer overwrites statusText. If the copy already
        // equalled the answer, the plug-in would have answered inside the call.
        const std::string requestStatus = cms->statusText;
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_NE(requestStatus, c.answer);
        Runtime::Step(1.0f / 60);
        EXPECT_EQ(cms->statusText, c.answer);
        EXPECT_EQ(NativePlugin::pendingAnswers(), 0u);
    }
}

TEST_F(DesktopBridge, MissingOrMalformedValuesReadAsZeroWithALogLine) {
    {
        LogCapture log;
        EXPECT_EQ(DesktopNativePlugin::ReadValue("10", "83"), "0");
        EXPECT_TRUE(log.Contains("no " + (dir_ / "data" / "native-values.txt").string()));
    }
    WriteValues("10 83\ngarbage\n10 102 5\n");
    LogCapture log;
    EXPECT_EQ(DesktopNativePlugin::ReadValue("10", "83"), "0");
    EXPECT_TRUE(log.Contains("native-values.txt:1: expected OPTION FIELD VALUE"));
    EXPECT_TRUE(log.Contains("native-values.txt:2: expected OPTION FIELD VALUE"));
    EXPECT_EQ(DesktopNativePlugin::ReadValue("10", "102"), "5") << "good lines still count";
}

TEST_F(DesktopBridge, ExitEndsThePlayButAScriptRunsToItsEnd) {
    Scene scene;
    MakeBridge();
    std::string error;
    // The script finds the bridge as KorvaniCMS although MakeBridge creates it as "Bridge",
    // because the component renames its object. The steps after Exit matter: they show that the
    // quit request is only recorded and the script still reaches its last line.
    const auto script = Script::Parse(
        "frames 1\n"
        "send KorvaniCMS StartCMSAction Exit\n"
        "frames 2\n"
        "expect-log Kliknut je StartCMSAction za Exit\n"
        "expect-log Native plug-in: startAction(\"Exit\")\n"
        "log still playing\n",
        error);
    ASSERT_TRUE(script) << error;
    LogCapture log;
    Driver driver;
    const ScriptResult result = script->Run(driver);
    EXPECT_TRUE(result.ok) << result.line << ": " << result.message;
    EXPECT_TRUE(Runtime::quitRequested());
    EXPECT_TRUE(log.Contains("Exit: headless, the play ends normally"));
    EXPECT_TRUE(log.Contains("still playing"));
}

TEST_F(DesktopBridge, OtherActionsDoNotEndThePlay) {
    Scene scene;
    KorvaniCMS* cms = MakeBridge();
    cms->StartCMSAction("Click");
    cms->StartCMSAction("Save");
    Runtime::Step(1.0f / 60);
    EXPECT_FALSE(Runtime::quitRequested());
}

TEST_F(DesktopBridge, TheBridgeOutlivesASceneLoadOnlyWhenAskedTo) {
    fs::create_directories(dir_ / "assets" / "scenes");
    std::ofstream(dir_ / "assets" / "scenes" / "Next.xml")
        << R"(<scene><object name="X"/></scene>)";
    const std::string savedAssets = Resources::assetsPath();
    Resources::SetAssetsPath((dir_ / "assets").string());

    // Loaded before the bridges are made, so that the second load has a scene to replace and they
    // have something to outlive.
    ASSERT_TRUE(SceneManager::LoadScene("Next"));
    KorvaniCMS* kept = MakeBridge();
    // As a scene file does: the field is set before the component wakes.
    GameObject* other = GameObject::Create("Other");
    // On an active object the component would wake inside AddComponent, before the field could be
    // cleared.
    other->SetActive(false);
    auto* gone = other->AddComponent<KorvaniCMS>();
    gone->transferObjectsBetweenScenes = false;
    other->SetActive(true);
    // A Ref turns false once its object is destroyed, so it can be tested after the load, when the
    // raw pointer gone may no longer be used.
    Ref<KorvaniCMS> keptRef(kept), goneRef(gone);
    Runtime::Step(1.0f / 60);
    ASSERT_TRUE(SceneManager::LoadScene("Next"));
    Runtime::Step(1.0f / 60);
    Resources::SetAssetsPath(savedAssets);

    ASSERT_TRUE(keptRef);
    // The kept object has moved into the newly loaded scene; it does not stay behind in the old
    // one.
    EXPECT_EQ(kept->gameObject()->scene(), SceneManager::activeScene());
    EXPECT_EQ(GameObject::Find("KorvaniCMS"), kept->gameObject());
    EXPECT_FALSE(goneRef);
    kept->ShowBanner("banner");
    Runtime::Step(1.0f / 60);
    EXPECT_EQ(kept->statusText, "Banner unavailable!") << "answers still reach it";
}

// Needs no fixture, since the calls use neither a scene nor a plug-in. Only the absence of an
// exception is checked.
TEST(KorvaniBindings, SendNothingOffIos) {
    EXPECT_NO_THROW(game::KorvaniCMSBinding::sendMessage("signature"));
    EXPECT_NO_THROW(game::KorvaniFlurryBinding::sendMessage("signature"));
    EXPECT_NO_THROW(game::KorvaniOtherMessagesBinding::sendMessage("signature"));
}
