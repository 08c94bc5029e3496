// Sharing the finished design and the privacy panel: the share targets' table against a
// recording plug-in, the picture copied on "BuildMode4" in the real game, and the panel's
// texts from the shipped resource.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>

#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/bridge/FacebookManager.h"
#include "game/bridge/PrivacyPolicyLoader.h"
#include "tests/game/bridge/BridgeFixture.h"
#include "tests/game/rewards/RewardsFixture.h"

using namespace engine;

namespace {

// Adds nothing to the bridge fixture. The tests read its `recorder`, whose `requests` list holds a
// method name and string arguments for each call made to the plug-in.
class ShareTargets : public bridgetest::BridgeTest {};

}  // namespace

// Runs one manager through a table of target names. The two nullable columns are independent:
// "ShareToFacebook" neither sends nor logs, while "ShareToMoon" sends nothing but does log a line.
TEST_F(ShareTargets, EachTargetSendsItsPictureAndAnUnknownOneNothing) {
    testing_support::TempDataFolder data;
    struct Case {
        const char* target;
        const char* picture;  // null: nothing sent
        const char* logged;   // null: nothing logged
    };
    const Case cases[] = {
        {"ShareToAll", game::FacebookManager::kSquarePicture, "ShareTo: ShareToAll"},
        {"ShareToTwitter", game::FacebookManager::kWidePicture, "ShareTo: ShareToTwitter"},
        {"ShareToFacebook", nullptr, nullptr},
        {"ShareToMoon", nullptr, "no share target 'ShareToMoon'; nothing shared"},
        {"", nullptr, "no share target ''"},
    };
    // The manager is shared by all rows, so what a row leaves behind has to be cleared inside the
    // loop: the requests by hand, the log by a new capture.
    auto* fb = GameObject::Create("SceneCamera")->AddComponent<game::FacebookManager>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Must be created per row, because a row without an expected message requires an empty log
        // and would fail on a line left by an earlier target.
        LogCapture log;
        recorder->requests.clear();
        fb->ShareTo(c.target);
        if (c.picture) {
            // An assertion that stops the test, since the next checks index `requests[0]`.
            ASSERT_EQ(recorder->requests.size(), 1u);
            EXPECT_EQ(recorder->requests[0].method, c.target);
            // The picture constant is appended to the data folder with no separator added here, so
            // the two must supply it between them. The second argument is sent as well and is part
            // of the comparison.
            EXPECT_EQ(
                recorder->requests[0].arguments,
                (std::vector<std::string>{Application::persistentDataPath() + c.picture, ""}));
        } else {
            EXPECT_TRUE(recorder->requests.empty());
        }
        if (c.logged) EXPECT_TRUE(log.Contains(c.logged));
        else EXPECT_TRUE(log.lines().empty());
    }
}

TEST_F(ShareTargets, TheLikeButtonFollowsTheFlagUnlessThePageWasLiked) {
    testing_support::TempDataFolder data;
    auto* fb = GameObject::Create("SceneCamera")->AddComponent<game::FacebookManager>();
    fb->SetActiveLikeFacebook(nullptr, true);  // none given, none remembered: nothing
    GameObject* like = GameObject::Create("Like");
    // This call does two things: it hides the button and hands it to the manager, which is what
    // lets the next call pass null and still reach it.
    fb->SetActiveLikeFacebook(like, false);
    EXPECT_FALSE(like->activeSelf());
    fb->SetActiveLikeFacebook(nullptr, true);
    EXPECT_TRUE(like->activeSelf()) << "the remembered button";
    // The stored flag outranks the argument: `true` is passed below and the button still ends up
    // inactive.
    PlayerPrefs::SetInt("LikeStranica", 1);
    fb->SetActiveLikeFacebook(like, true);
    EXPECT_FALSE(like->activeSelf());
}

TEST_F(ShareTargets, NoSignInHereSoNoLoggedInPopupAndNoAppScheme) {
    testing_support::TempDataFolder data;
    LogCapture log;
    // The list of opened addresses is static and may hold entries from elsewhere, so it is emptied
    // before the exact comparison below.
    NativePlugin::ClearOpenedURLs();
    auto* fb = GameObject::Create("SceneCamera")->AddComponent<game::FacebookManager>();
    // With an id set, the check on the opened addresses says more: even then the browser address
    // is the single one opened.
    game::FacebookManager::IDstranice = "12345";
    fb->UserLogin();
    EXPECT_TRUE(game::FacebookManager::isLogin);
    fb->SetLogedIn();
    EXPECT_TRUE(log.Contains("no social sign-in here; nothing shown"));
    // The page is opened from a coroutine, so the runtime has to be stepped before the result can
    // be read; 1.5 seconds of game time is what it gets here.
    fb->StartCoroutine(fb->otvaranjeStranice(""));
    Runtime::StepSeconds(1.5f);
    EXPECT_EQ(NativePlugin::openedURLs(),
              std::vector<std::string>{game::GlobalVariables::visitPageUrl})
        << "the browser only, never fb://";
    // `isLogin` and `IDstranice` belong to the class, not to the object, so they would outlast
    // this test without a reset.
    game::FacebookManager::Reset();
    NativePlugin::ClearOpenedURLs();
}

// Account and body texts are joined in the order they appear, so "A. ", "Body." and "B." give "A.
// Body.B.". A repeated link replaces the earlier one, and a string with another name is ignored.
TEST(PrivacyDocument, TextsAreTakenInDocumentOrderAndABrokenDocumentChangesNothing) {
    struct Case {
        const char* xml;
        bool read;
        const char *text, *link, *email;
    };
    const Case cases[] = {
        {"<r><string name='name_of_account'>A. </string><string name='privacy_policy_body_text'>"
         "Body.</string><string name='name_of_account'>B.</string></r>",
         true, "A. Body.B.", "", ""},
        {"<r><string name='privacy_policy_link_text'><a>https://one.example</a></string>"
         "<string name='privacy_policy_link_text'><a>https://two.example</a></string>"
         "<string name='email'>a@b.example</string><string name='other'>x</string></r>",
         true, "", "https://two.example", "a@b.example"},
        {"<r><string name='name_of_account'>never closed</r>", false, "", "", ""},
        {"", false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        // A new scene and loader per row mean that "changes nothing" shows as three fields still
        // empty after a failed read.
        Scene scene;
        auto* loader = GameObject::Create("Privacy")->AddComponent<game::PrivacyPolicyLoader>();
        EXPECT_EQ(loader->ReadDocument(c.xml), c.read);
        EXPECT_EQ(loader->textPrivacyPolicy, c.text);
        EXPECT_EQ(loader->linkPrivacyPolicy, c.link);
        EXPECT_EQ(loader->emailPrivacyPolicy, c.email);
    }
}

// Plays the whole path from the main menu to the share menu, then compares files on disk, so it
// also fails when a button on the way is renamed or moved.
TEST(Sharing, SharingOnBuildMode4CopiesTheSquarePictureIntoTheShareFolder) {
    REWARDS_GAME(r);
    r.Start();
    const std::filesystem::path data = Application::persistentDataPath();

    // The steps are not in numeric order: BuildMode3.5 comes before BuildMode3. Two screens are
    // awaited by name, and the other taps are spaced by half a second. When a step fails, the
    // assertion below prints its script line and message.
    const ScriptResult play = r.game().Play(R"(tap-object /UiCanvasMainMenu/MainMenu/NewDesignButton
seconds 0.5
tap-object /UiCanvasMainMenu/BuildMode1/Choices/RegularButton
seconds 0.5
tap-object /UiCanvasMainMenu/BuildMode1.5/Choices/HighHeelsButton
seconds 0.5
tap-object /UiCanvasMainMenu/BuildMode2/NextButton
seconds 0.5
tap-object /UiCanvasMainMenu/BuildMode3.5/NextButton
seconds 0.5
tap-object /UiCanvasMainMenu/BuildMode3/NextButton
wait-for /UiCanvasMainMenu/BuildMode4
seconds 0.5
tap-object /UiCanvasMainMenu/BuildMode4/ShareButton
seconds 0.5
tap-object /UiCanvasMainMenu/BuildMode4/SharePicture/Panel/ShareNowButton
wait-for /UiCanvasMainMenu/TextShare
seconds 0.5
tap-object /UiCanvasMainMenu/TextShare/Background/MenuHolder/MenuGrid/ShareInstagramButton
seconds 0.5
expect-inactive /UiCanvasMainMenu/TextShare
expect-file shared)");
    ASSERT_TRUE(play.ok) << play.line << ": " << play.message;
    // The name of the copy is not fixed by this test, so it is taken from the folder listing.
    // Requiring exactly one entry also shows that nothing else was put there.
    std::vector<std::filesystem::path> copies;
    for (const auto& e : std::filesystem::directory_iterator(data / "shared"))
        copies.push_back(e.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].extension(), ".png");
    // SHARE took the two pictures of the design; the square one is what was sent.
    EXPECT_EQ(FileSystem::ReadFile(copies[0]),
              FileSystem::ReadFile(data / "SaveForShareInstagram.png"))
        << "byte for byte the square picture";
    EXPECT_TRUE(r.game().log().Contains("Share: the picture is in " + copies[0].string()));
}

// Compares the panel's labels with the resource, then opens the panel through Options, follows
// both buttons and leaves with the back key.
TEST(Sharing, ThePrivacyPanelShowsTheResourceAndClosesWithOptions) {
    REWARDS_GAME(r);
    r.Start();
    // The resource read here on its own, as a reader of the file would.
    pugi::xml_document doc;
    // pugixml copies the text it is given in `load_string`, so the document does not depend on the
    // loaded text after this line.
    ASSERT_TRUE(doc.load_string(Resources::LoadText("privacy_policy")->c_str()));
    std::string text, link, email;
    // The link is assigned while texts and emails are appended, so with several links the last one
    // counts, as in the loader's own table above.
    for (pugi::xml_node s : doc.document_element().children("string")) {
        const std::string name = s.attribute("name").value();
        if (name == "privacy_policy_link_text") link = s.child("a").text().get();
        if (name == "name_of_account" || name == "privacy_policy_body_text") text += s.text().get();
        if (name == "email") email += s.text().get();
    }
    // Without this guard an empty resource would match empty labels and the comparisons below
    // would prove nothing.
    ASSERT_FALSE(text.empty() || link.empty() || email.empty());

    const char* panel = "UiCanvasMainMenu/PrivacyPolicy/Background";
    const auto label = [&](const std::string& path) {
        return GameObject::Find(std::string(panel) + "/" + path)->GetComponent<Text>()->text();
    };
    EXPECT_EQ(label("Scroll/Content/Text"), text);
    EXPECT_EQ(label("LinkButton/Text"), link);
    EXPECT_EQ(label("EmailButton/Text"), email);
    EXPECT_EQ(label("Title"), "Privacy Policy");
    // Visibility is read from the canvas group, not from the active flag: alpha 0 is hidden, and
    // the two input flags tell whether the panel takes taps. The labels are already filled while
    // it is hidden.
    const auto* group =
        GameObject::Find("UiCanvasMainMenu/PrivacyPolicy")->GetComponent<CanvasGroup>();
    EXPECT_EQ(group->alpha, 0.0f);

    NativePlugin::ClearOpenedURLs();
    ASSERT_TRUE(r.game().TapObject("UiCanvasMainMenu/Panel/Panel1/OptionsButton"));
    r.game().StepSeconds(1.0f);
    ASSERT_TRUE(r.game().TapObject("UiCanvasMainMenu/Options/Background/PrivacyButton"));
    // Two frames are all the panel gets before alpha must be exactly 1, so a slow fade-in would
    // fail here.
    r.game().Step(2);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->blocksRaycasts && group->interactable);
    ASSERT_TRUE(r.game().TapObject(std::string(panel) + "/LinkButton"));
    ASSERT_TRUE(r.game().TapObject(std::string(panel) + "/EmailButton"));
    EXPECT_EQ(NativePlugin::openedURLs(), (std::vector<std::string>{link, "mailto:" + email}));

    // One key press has to close both, so the panel must not stay visible or keep blocking taps
    // once Options has gone.
    r.game().driver().Key(KeyCode::Escape);
    r.game().StepSeconds(1.0f);
    EXPECT_NE(game::CurrentMenuName(), "Options");
    EXPECT_EQ(group->alpha, 0.0f) << "the back key took the panel with Options";
    EXPECT_FALSE(group->blocksRaycasts);
}
