// The soak: a short random play of the whole game audited afterwards, and the coin
// ledger that audits it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CoinLedger.h"
#include "app/Soak.h"
#include "engine/platform/PlayerPrefs.h"
#include "support/HeadlessGame.h"

namespace {

using app::CoinLedger;

// One row of the table: the log lines a new ledger reads in order, the balance it must then
// expect, and a fragment of its complaint. Use "" and not null for a story without a fault, since
// the test looks at the first character.
struct LedgerStory {
    const char* story;
    std::vector<std::string> lines;
    int expected;
    const char* fault;  // a fragment of the fault, or "" for none
};

TEST(CoinLedger, AddsUpEveryMovementAndCatchesABalanceThatWentAstray) {
    // The expected balance is the ledger's own sum, not the last number in the log. In the first
    // story 1000 + 80 - 50 gives 1030, which the second start confirms. In the second the sum
    // stays at 1080 although the start reads 1000, and that gap is the fault. In the last story a
    // payment without a number and one in lower case both leave 5 untouched.
    const LedgerStory stories[] = {
        {"paid and spent, then a start that reads the rest",
         {"Coins at start: 1000", "Coins paid: 80, balance 1080", "Coins spent: 50, balance 1030",
          "Coins at start: 1030"},
         1030,
         ""},
        {"a start that lost the last payment",
         {"Coins at start: 1000", "Coins paid: 80, balance 1080", "Coins at start: 1000"},
         1080,
         "a start read 1000 coins; payments and purchases left 1080"},
        {"a purchase the balance did not show",
         {"Coins at start: 1000", "Coins spent: 300, balance 1000"},
         700,
         "a movement of -300 coins left 1000, not 700"},
        {"a purchase past the balance",
         {"Coins at start: 100", "Coins spent: 300, balance -200"},
         -200,
         "the balance fell to -200"},
        {"other lines pass by", {"Coins at start: 5", "Coins paid: soon", "coins paid: 3"}, 5, ""},
    };
    for (const LedgerStory& s : stories) {
        CoinLedger ledger;
        for (const std::string& line : s.lines) ledger.Read(line);
        EXPECT_EQ(ledger.expected(), s.expected) << s.story;
        // The two cases need different checks: searching for "" succeeds in any text, so a story
        // without a fault has to compare the whole string.
        if (*s.fault)
            EXPECT_NE(ledger.fault().find(s.fault), std::string::npos)
                << s.story << ": " << ledger.fault();
        else EXPECT_EQ(ledger.fault(), "") << s.story;
    }
    // It listens to the log itself.
    CoinLedger listening;
    // The ledger must exist before these lines are logged, as nothing hands them to Read here. The
    // start sets the balance and does not count as a payment: 40 + 2 is 42, but paid() is 2.
    engine::Log::Info("Coins at start: 40");
    engine::Log::Info("Coins paid: 2, balance 42");
    EXPECT_EQ(listening.expected(), 42);
    EXPECT_EQ(listening.paid(), 2);
}

TEST(Soak, AShortPlayFromAColdStartPassesItsAudit) {
    HEADLESS_GAME(game);
    app::SoakOptions options;
    // The test wants exactly 25 actions, so the play has to end by its action count and not by
    // this limit.
    options.seconds = 600;
    options.seed = 3;
    options.maxActions = 25;
    const app::SoakReport report = app::RunSoak(options);
    EXPECT_TRUE(report.ok) << app::FormatSoakReport(options, report);
    EXPECT_EQ(report.actions, 25);
    EXPECT_EQ(report.coinsAtStart, 1000) << "a first start";
    // This holds whatever the seed makes the play buy: with 80 paid and 50 spent, 1030 must be
    // stored.
    EXPECT_EQ(report.coinsStored, 1000 + report.coinsPaid - report.coinsSpent);
    EXPECT_GE(report.filesChecked, 1) << "the preferences at least";
    EXPECT_EQ(report.recent.size(), 25u);
    EXPECT_GT(report.memoryPeakKb, 0);
}

TEST(Soak, DesignsAreCheckedAgainstTheWholeCatalogueEvenWhenThePlayEndsOnTheLoadingScreen) {
    HEADLESS_GAME(game);
    // A design as a save writes it, while the game is still loading its catalogue.
    std::filesystem::create_directories(game.dataFolder() / "SAVED_DESIGNS");
    // The copy needs its folder to exist already, and it comes before RunSoak so that the audit
    // finds the design there.
    std::filesystem::copy_file(engine::Resources::assetsPath() + "/XML/SAVED_DESIGNS/sample_-1.xml",
                               game.dataFolder() / "SAVED_DESIGNS" / "guest_3.xml");
    app::SoakOptions options;
    options.maxActions = 1;
    const app::SoakReport report = app::RunSoak(options);
    EXPECT_TRUE(report.ok) << report.fault;
    // One is the copied file alone, so the single action must not have saved a design of its own.
    EXPECT_EQ(report.designFiles, 1);
}

TEST(Soak, AStoredFileThatDoesNotLoadFailsItNamingTheFileAndTheSeed) {
    struct Broken {
        const char* file;  // under the data folder
        const char* text;
        const char* fault;
    };
    // Four ways for a stored file to be bad: XML that breaks off, sound XML with the wrong root,
    // text under a picture's name, and a list entry whose date is not a date. The last is expected
    // as a message about a skipped entry.
    const Broken cases[] = {
        {"SAVED_DESIGNS/guest_7.xml", "<design><part", "guest_7.xml does not load"},
        {"SAVED_DESIGNS/guest_8.xml", "<shoe/>", "guest_8.xml does not load"},
        {"SAVED_DESIGNS/thumbnails/guest_7.png", "not a picture", "guest_7.png is no picture"},
        {"SAVED_DESIGNS/StartSave.xml",
         "<saves><saveItem><indexName>3</indexName><userName>guest</userName>"
         "<date>someday</date></saveItem></saves>",
         "Saved designs: skipped an entry"},
    };
    for (const Broken& c : cases) {
        // Declared inside the loop, so each broken file meets a game of its own.
        HEADLESS_GAME(game);
        const std::filesystem::path file = game.dataFolder() / c.file;
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the soak starts.
        std::ofstream(file) << c.text;
        app::SoakOptions options;
        options.seed = 9;
        options.maxActions = 2;
        const app::SoakReport report = app::RunSoak(options);
        EXPECT_FALSE(report.ok) << c.file;
        EXPECT_NE(report.fault.find(c.fault), std::string::npos) << c.file << ": " << report.fault;
        const std::string text = app::FormatSoakReport(options, report);
        // The 9 is the seed set above. The seconds are not set in this test, so the 60 does not
        // come from here.
        EXPECT_NE(text.find("soak: replay with scripts/soak 60 9"), std::string::npos) << text;
        EXPECT_NE(text.find("# 2: "), std::string::npos) << "the last actions follow:\n" << text;
    }
}

}  // namespace
