// The daily reward in the real game: the streak over days of a pinned clock, the claim
// as the preferences file records it, and the panel's timing.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Application.h"
#include "game/rewards/DailyRewards.h"
#include "tests/game/rewards/RewardsFixture.h"

using namespace rewardstest;
using engine::PlayerPrefs;

// Follows one streak on disk and in memory: the first start stores a date, 25 hours later day 1 is
// offered, the claim stores level 2 and the claim time, and a gap of 50 hours throws the streak
// back to day 1.
TEST(DailyRewards, AStreakFromTheFirstStartThroughAClaimAndASkippedDay) {
    REWARDS_GAME(r);
    r.Start();
    EXPECT_FALSE(r.PanelOpen()) << "no reward on a first start";
    EXPECT_EQ(r.OnDisk("lastDailyRewards"), engine::Culture::FormatGeneralDateTime(kDay0));

    Clock::Advance(Hours(25));
    r.LeaveAndReturn();
    ASSERT_TRUE(r.PanelOpen());
    EXPECT_EQ(r.DayOffered(), 1);
    // Taken before the tap. The clock moves only through Advance, so the stored claim time can be
    // compared exactly although frames are stepped in between.
    const std::string claimedAt = engine::Culture::FormatGeneralDateTime(Clock::Now());
    ASSERT_TRUE(r.TapClaim(1));
    // The second tap may miss the closing panel or still land on it. Either is accepted, as long
    // as the money stays at 1000 + 80.
    EXPECT_FALSE(r.TapClaim(1) && game::SaveMenager::myMoney != 1080) << "the panel is closing";
    r.game().StepSeconds(1.0f);
    EXPECT_FALSE(r.PanelOpen());
    EXPECT_EQ(r.OnDisk("myMoney"), "1080");
    EXPECT_EQ(r.OnDisk("dailyRewadsLevel"), "2");
    EXPECT_EQ(r.OnDisk("lastDailyRewards"), claimedAt);
    // Straight to the component, as a second tap of a stale button would come.
    r.game().driver().Step();
    // The message goes past the panel and its button, so the component itself has to refuse. The
    // assert shows that something received it; otherwise unchanged money would prove nothing.
    ASSERT_TRUE(engine::GameObject::Find("SceneCamera")->SendMessage("GetDailyRewards"));
    EXPECT_EQ(game::SaveMenager::myMoney, 1080) << "a second claim pays nothing";
    EXPECT_TRUE(r.game().log().Contains("no reward is due; nothing paid"));

    Clock::Advance(Hours(50));
    r.LeaveAndReturn();
    ASSERT_TRUE(r.PanelOpen());
    EXPECT_EQ(r.DayOffered(), 1) << "a whole day skipped starts the streak again";
    EXPECT_EQ(r.OnDisk("dailyRewadsLevel"), "1");
}

// No frame is stepped between the claim and the copy, so payment, level and date must all be on
// disk when the tap returns. If one were missing, the restart would lose the coins or offer the
// day again.
TEST(DailyRewards, AKillRightAfterAClaimPaysNothingTwice) {
    REWARDS_GAME(r);
    r.Start();
    Clock::Advance(Hours(25));
    r.LeaveAndReturn();
    ASSERT_TRUE(r.TapClaim(1));

    // The kill: the files as they are on disk this instant, the process state gone.
    testing_support::TempFolder killed;
    // SQLite in write-ahead mode can hold committed changes in the -wal file until they are moved
    // to the database, so the main file alone might lack the claim. The side files need not exist,
    // hence the check.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::filesystem::path from = PlayerPrefs::databasePath().string() + suffix;
        if (std::filesystem::exists(from))
            std::filesystem::copy_file(from, killed.path() / from.filename());
    }
    PlayerPrefs::Close();  // commits into the old folder; the copy is what survived
    engine::Application::SetPersistentDataPath(killed.path().string());

    r.Start();
    EXPECT_FALSE(r.PanelOpen());
    EXPECT_EQ(game::SaveMenager::myMoney, 1080);
    r.LeaveAndReturn();
    EXPECT_FALSE(r.PanelOpen());
    EXPECT_EQ(game::SaveMenager::myMoney, 1080);
    // Closed by hand because the copied folder's object is declared after the game and so goes out
    // of scope first, while the preferences still point into that folder.
    PlayerPrefs::Close();
}

// A stored level is the next day to offer, so claiming day 2 leaves 3. It counts only when the
// date is at least one day but not two days back, and 6 or a value out of range falls back to day
// 1. An unreadable or future date offers nothing.
TEST(DailyRewards, ThePanelOffersTheDayTheStoredStreakAndTheClockCallFor) {
    struct Case {
        const char* story;
        std::optional<int> storedLevel;  // none: never stored
        std::string storedDate;          // empty: the date 'hoursAgo' before now
        double hoursAgo;
        int dayOffered;  // 0: no panel
        int coinsForIt;
    };
    const Case cases[] = {
        {"a day after the first check", 1, "", 24.5, 1, 80},
        {"just under a day", 1, "", 23.9, 0, 0},
        {"30 hours after claiming day 2", 3, "", 30, 3, 160},
        {"50 hours after claiming day 2", 3, "", 50, 1, 80},
        {"a day after claiming day 4", 5, "", 25, 5, 500},
        {"a day after claiming day 5", 6, "", 25, 1, 80},
        {"a stored level outside 1-6", 9, "", 25, 1, 80},
        {"a negative stored level", -3, "", 25, 1, 80},
        {"no level stored", std::nullopt, "", 25, 1, 80},
        {"a date that no longer reads", 2, "13/45/2026 99:99", 0, 0, 0},
        {"the clock set back a century", 2, "", -24.0 * 365 * 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        // Declared inside the loop, so each case has its own game, which also ends when a case
        // leaves by continue.
        REWARDS_GAME(r);
        // The first start writes the player record; the case's streak is put in after it.
        r.Start();
        if (c.storedLevel) PlayerPrefs::SetInt("dailyRewadsLevel", *c.storedLevel);
        else PlayerPrefs::DeleteKey("dailyRewadsLevel");
        // Written in the culture's own format, as the game stores it, so that the check can read
        // the date back.
        PlayerPrefs::SetString("lastDailyRewards", c.storedDate.empty()
                                                       ? engine::Culture::FormatGeneralDateTime(
                                                             Clock::Now() - Hours(c.hoursAgo))
                                                       : c.storedDate);
        PlayerPrefs::Save();
        r.Start();
        EXPECT_EQ(r.PanelOpen(), c.dayOffered != 0);
        EXPECT_EQ(r.DayOffered(), c.dayOffered);
        EXPECT_FALSE(r.game().log().Contains("Exception"));
        if (!c.dayOffered) {
            // A countdown at each of the two starts, never longer than a day however far
            // away the date is.
            EXPECT_EQ(r.game().log().Count("Cekam za daily "), 2);
            for (const std::string& line : r.game().log().texts()) {
                if (line.rfind("Cekam za daily ", 0) == 0) {
                    // The number starts after the 15 characters of the prefix. A day has 86400
                    // seconds and one more is allowed. The wider stoll matters if the cap fails: a
                    // century is about 3.15 billion seconds, more than a 32-bit int holds.
                    EXPECT_LE(std::stoll(line.substr(15)), 86401) << line;
                }
            }
            continue;
        }
        ASSERT_TRUE(r.TapClaim(c.dayOffered));
        r.game().StepSeconds(0.5f);
        // The first start leaves 1000 coins, so day 3 ends at 1160. The level stored is the
        // claimed day plus one; after day 5 that is 6, the value from which an earlier row starts
        // over.
        EXPECT_EQ(game::SaveMenager::myMoney, 1000 + c.coinsForIt);
        EXPECT_EQ(r.OnDisk("dailyRewadsLevel"), std::to_string(c.dayOffered + 1));
    }
}

TEST(DailyRewards, AStoredDateThatNoLongerReadsStartsTheFirstDayNow) {
    REWARDS_GAME(r);
    r.Start();
    PlayerPrefs::SetString("lastDailyRewards", "3/1/26, 12:00:00 PM");  // written in en_US
    PlayerPrefs::Save();
    r.Start();
    EXPECT_TRUE(r.game().log().Contains("is no date in the culture 'de_DE'"));
    // The clock has not moved, so the replacement date equals the pinned start. Without a new date
    // the check would have nothing to count from and no reward would ever come due.
    EXPECT_EQ(r.OnDisk("lastDailyRewards"), engine::Culture::FormatGeneralDateTime(kDay0));
    Clock::Advance(Hours(25));
    r.LeaveAndReturn();
    EXPECT_EQ(r.DayOffered(), 1) << "the check goes on from the new date";
}

// Closing the panel pays nothing and leaves the reward due, so it can be reached by the button or
// by the next return, still as day 1 because the clock has not moved on. Only the claim takes the
// button away.
TEST(DailyRewards, ClosedWithoutClaimingItWaitsOnTheMainMenuAndComesBackAtTheNextReturn) {
    REWARDS_GAME(r);
    r.Start();
    const char* button = "UiCanvasMainMenu/MainMenu/DailyRewardButton";
    EXPECT_FALSE(engine::GameObject::Find(button)) << "shown only while a reward waits";
    Clock::Advance(Hours(25));
    r.LeaveAndReturn();
    ASSERT_TRUE(r.game().TapObject("UiCanvasMainMenu/DailyReward/Background/CloseButton"));
    r.game().StepSeconds(1.0f);
    EXPECT_FALSE(r.PanelOpen());
    EXPECT_EQ(game::SaveMenager::myMoney, 1000);

    ASSERT_TRUE(r.game().TapObject(button));
    r.game().StepSeconds(1.0f);
    EXPECT_TRUE(r.PanelOpen()) << "the main menu's button opens it again";
    ASSERT_TRUE(r.game().TapObject("UiCanvasMainMenu/DailyReward/Background/CloseButton"));
    r.game().StepSeconds(1.0f);

    r.LeaveAndReturn();
    ASSERT_TRUE(r.PanelOpen());
    ASSERT_TRUE(r.TapClaim(1));
    r.game().StepSeconds(1.0f);
    EXPECT_EQ(game::SaveMenager::myMoney, 1080);
    EXPECT_FALSE(engine::GameObject::Find(button));
    // Sent straight to the component because the button is gone by now; the call must find nothing
    // due and leave the panel closed.
    ASSERT_TRUE(engine::GameObject::Find("SceneCamera")->SendMessage("OpenRewardPanel"));
    r.game().StepSeconds(1.0f);
    EXPECT_FALSE(r.PanelOpen()) << "nothing waits after the claim";
}

// Two menus must not be open together, so a reward that comes due has to wait for Options to close
// and then open without another return to the game.
TEST(DailyRewards, DueWhileOptionsIsOpenItOpensOnlyAfterOptionsCloses) {
    REWARDS_GAME(r);
    r.Start();
    ASSERT_TRUE(r.game().TapObject("UiCanvasMainMenu/Panel/Panel1/OptionsButton"));
    r.game().StepSeconds(1.0f);
    Clock::Advance(Hours(25));
    r.LeaveAndReturn();
    EXPECT_EQ(game::CurrentMenuName(), "Options");
    ASSERT_TRUE(r.game().TapObject("UiCanvasMainMenu/Options/Background/CloseButton"));
    r.game().StepSeconds(1.0f);
    EXPECT_TRUE(r.PanelOpen());
    EXPECT_EQ(r.DayOffered(), 1);
}

// Covers the countdown reaching its end without a restart or a return. Both clocks have to move:
// the pinned one, so that the reward is due, and the frames, so that the countdown runs.
TEST(DailyRewards, TheCountdownOpensThePanelWhileTheGameRuns) {
    REWARDS_GAME(r);
    r.Start();
    game::GlobalVariables::durationMultiPlicator = 4;  // a short day: frames, not hours
    r.LeaveAndReturn();                                // the check again, with it
    Clock::Advance(std::chrono::seconds(5));           // the wall clock runs on meanwhile
    // No frame has run since the clock moved, so the panel must still be closed; the countdown
    // opens it, not the change of time by itself.
    EXPECT_FALSE(r.PanelOpen());
    r.game().StepSeconds(5.0f);
    EXPECT_TRUE(r.PanelOpen()) << "due while the app stayed open";
    EXPECT_EQ(r.DayOffered(), 1);
}
