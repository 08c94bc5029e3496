// The coins panel's gifts in the real game: the pages opened through the URL opener, the
// coins paid once at the next change between background and foreground, the offers
// hidden once used and the coin counter done with when all are.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Application.h"
#include "game/catalogue/ExternalLinks.h"
#include "tests/game/rewards/RewardsFixture.h"

using namespace rewardstest;
using engine::GameObject;
using engine::NativePlugin;
using engine::PlayerPrefs;

namespace {

// Looks the offer up even when it is inactive, since a used offer is switched off. It reads only
// the offer's own switch, so the answer does not depend on the panel being open, and an offer that
// cannot be found counts as not shown.
bool OfferShown(const char* name) {
    GameObject* go = GameObject::FindIncludingInactive(std::string(kOffers) + "/" + name);
    return go && go->activeSelf();
}

// Taps the coin counter and gives the panel a second to open before asking for its menu name. A
// failed ASSERT here leaves only this helper; the calling test carries on with its next line.
void OpenCoinsPanel(RewardsGame& r) {
    ASSERT_TRUE(r.game().TapObject("UiCanvasMainMenu/Panel/Panel1/HolderMoneyAndroid"));
    r.game().StepSeconds(1.0f);
    ASSERT_EQ(game::CurrentMenuName(), "InAppAndroid");
}

}  // namespace

// Follows one gift from the tap to the payment. The stored "visitedPage" is "1" while the payment
// is owed and "0" once it is made, and the coins go from 1000 to 1050 in between.
TEST(Gifts, VisitingThePageOpensItAndPaysFiftyOnceAtTheNextChange) {
    REWARDS_GAME(r);
    r.Start();
    OpenCoinsPanel(r);
    EXPECT_FALSE(OfferShown("FacebookLoginButton")) << "no social sign-in on the desktop";
    ASSERT_TRUE(r.game().TapObject(std::string(kOffers) + "/VisitPageButton"));
    EXPECT_EQ(NativePlugin::openedURLs(), std::vector<std::string>{game::links::kSocialPage});
    EXPECT_FALSE(OfferShown("VisitPageButton"));
    EXPECT_EQ(game::SaveMenager::myMoney, 1000) << "paid when the player comes back";
    EXPECT_EQ(r.OnDisk("visitedPage"), "1");

    // Pause and resume are played apart here, unlike in LeaveAndReturn, to show that the pause
    // alone already pays.
    ASSERT_TRUE(r.game().Play("pause").ok);  // the browser takes the focus
    EXPECT_EQ(game::SaveMenager::myMoney, 1050);
    EXPECT_EQ(r.OnDisk("visitedPage"), "0");
    EXPECT_EQ(r.OnDisk("myMoney"), "1050");
    ASSERT_TRUE(r.game().Play("resume").ok);
    // The offer is hidden by now and cannot be tapped, so the visit is asked for by message. The
    // list of opened pages is not cleared in between, hence two entries below.
    GameObject::Find("SceneCamera")->SendMessage("VisitPage", engine::Value(true));
    r.LeaveAndReturn();
    EXPECT_EQ(game::SaveMenager::myMoney, 1050) << "a page visited before pays nothing";
    EXPECT_EQ(NativePlugin::openedURLs().size(), 2u) << "but it still opens";
}

TEST(Gifts, SixDownloadsOfferEachStorePageOnceThenTheOffersAreDone) {
    REWARDS_GAME(r);
    r.Start();
    GameObject* camera = GameObject::Find("SceneCamera");
    // Uses up the page offer first, so that the downloads are the last offers left. Its 50 coins
    // are paid at the first change inside the loop.
    camera->SendMessage("VisitPage", engine::Value(true));
    OpenCoinsPanel(r);
    // Six rounds use the six store pages and the seventh asks once more. The button is hidden by
    // then, so that request goes straight to the camera object.
    for (int i = 0; i < 7; ++i) {
        if (OfferShown("DownloadButton"))
            ASSERT_TRUE(r.game().TapObject(std::string(kOffers) + "/DownloadButton"));
        else camera->SendMessage("DownloadInstall");
        r.LeaveAndReturn(0.1f);
    }
    std::vector<std::string> pages(game::links::kOtherAppsStorePages.begin(),
                                   game::links::kOtherAppsStorePages.end());
    pages.insert(pages.begin(), game::links::kSocialPage);
    EXPECT_EQ(NativePlugin::openedURLs(), pages) << "each once, in order; a seventh opens nothing";
    // 1000 at the start, 50 for the page and 6 * 100 for the downloads make 1650; a paid seventh
    // request would give 1750.
    EXPECT_EQ(game::SaveMenager::myMoney, 1000 + 50 + 6 * 100);
    EXPECT_FALSE(OfferShown("DownloadButton"));
    EXPECT_NE(game::CurrentMenuName(), "InAppAndroid") << "all used: the panel closed";
    GameObject* counter = GameObject::Find("UiCanvasMainMenu/Panel/Panel1/HolderMoneyAndroid");
    ASSERT_TRUE(counter);
    EXPECT_FALSE(counter->GetComponent<engine::Button>()->interactable());
    EXPECT_FALSE(GameObject::Find("UiCanvasMainMenu/Panel/Panel1/HolderMoneyAndroid/Button"));

    // Start resets the state in memory and loads the scene again, so the disabled counter has to
    // come from what was stored.
    r.Start();  // and so it stays
    EXPECT_FALSE(GameObject::Find("UiCanvasMainMenu/Panel/Panel1/HolderMoneyAndroid")
                     ->GetComponent<engine::Button>()
                     ->interactable());
}

TEST(Gifts, AGiftWhosePageWasOpenedBeforeAKillIsPaidAtTheNextStart) {
    REWARDS_GAME(r);
    r.Start();
    // The page opens but no pause follows, so the 100 coins are still owed when the files are
    // copied.
    GameObject::Find("SceneCamera")->SendMessage("DownloadInstall");
    testing_support::TempFolder killed;
    // SQLite may keep recent writes in the "-wal" file beside the database, so the side files are
    // copied too when they exist. Copying while the store is still open catches the state a kill
    // would leave, without the tidying that a normal close does.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::filesystem::path from = PlayerPrefs::databasePath().string() + suffix;
        if (std::filesystem::exists(from))
            std::filesystem::copy_file(from, killed.path() / from.filename());
    }
    PlayerPrefs::Close();
    // The folder changes between Close and Start, so that the next opening of the store reads the
    // copy. The start then pays 1000 + 100 with no change to the background.
    engine::Application::SetPersistentDataPath(killed.path().string());
    r.Start();
    EXPECT_EQ(game::SaveMenager::myMoney, 1100);
    r.LeaveAndReturn();
    EXPECT_EQ(game::SaveMenager::myMoney, 1100) << "once";
    // Closes the store while its folder is still in scope: "killed" was declared after the game
    // and is destroyed before it.
    PlayerPrefs::Close();
}

TEST(Gifts, RatingTwiceOpensTheStorePageTwiceStoresRatedAppAndPaysNothing) {
    REWARDS_GAME(r);
    r.Start();
    ASSERT_TRUE(r.game().TapObject("UiCanvasMainMenu/Panel/Panel1/OptionsButton"));
    r.game().StepSeconds(1.0f);
    const std::string rate = "UiCanvasMainMenu/Options/Background/MenuHolder/MenuGrid/RateButton";
    ASSERT_TRUE(r.game().TapObject(rate));
    ASSERT_TRUE(r.game().TapObject(rate));
    // A change to the background and back is the moment a gift would be paid, so the unchanged
    // 1000 below shows that rating owes nothing.
    r.LeaveAndReturn();
    EXPECT_EQ(NativePlugin::openedURLs(),
              (std::vector<std::string>(2, game::links::kStorePageAndroid)));
    EXPECT_EQ(r.OnDisk("ratedApp"), "1");
    EXPECT_EQ(game::SaveMenager::myMoney, 1000);
}
