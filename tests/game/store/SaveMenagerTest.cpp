#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/store/SaveMenager.h"
#include "support/StandIns.h"
#include "support/TempDataFolder.h"

using engine::PlayerPrefs;
using game::SaveMenager;

namespace {

class PlayerStore : public ::testing::Test {
protected:
    // Resetting here and in the destructor keeps the statics inside the life of folder_: the
    // member is built before this body runs and destroyed after the destructor's body.
    PlayerStore() { SaveMenager::Reset(); }
    ~PlayerStore() override { SaveMenager::Reset(); }

    // A new start of the app on the same data folder.
    void Restart() {
        folder_.Restart();
        // With the statics dropped before SetPlayer, what a test reads afterwards has to come from
        // the stored preferences.
        SaveMenager::Reset();
        SaveMenager::SetPlayer();
    }

    // The value column of one key, straight from the database file; "" when absent.
    std::string InFile(const char* key) const {
        sqlite3* db = nullptr;
        // A separate read-only connection sees what has been committed to the file, not values
        // PlayerPrefs still holds in memory.
        sqlite3_open_v2((folder_.path() / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY,
                        nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
        std::string out;
        // With no row, out stays empty, so an absent key and a stored empty text give the same
        // result.
        if (sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }

    // A list pointer that isn't set gives an empty vector, so callers can compare without a null
    // check.
    static std::vector<int> Ids(const game::IntList& list) {
        return list ? *list : std::vector<int>{};
    }

    testing_support::TempDataFolder folder_;
};

}  // namespace

TEST_F(PlayerStore, TheFirstStartGrantsCoinsAndForgetsOldPurchases) {
    // Purchases are stored but the first-start flag is not, so SetPlayer must treat this as a
    // first start and drop them.
    PlayerPrefs::SetString("guest_acc", "4_5");
    PlayerPrefs::SetString("guest_mod", "7");
    PlayerPrefs::Save();
    SaveMenager::SetPlayer();

    // The member keeps the value found at this start, 0, while the file already holds 1 for the
    // next one.
    EXPECT_EQ(SaveMenager::isFirstStart, 0);
    EXPECT_EQ(SaveMenager::myMoney, 1000);
    EXPECT_EQ(SaveMenager::myUser, "guest");
    EXPECT_TRUE(SaveMenager::updated);
    for (const auto* list : {&SaveMenager::purchasedAccessories, &SaveMenager::purchasedModels,
                             &SaveMenager::purchasedColors, &SaveMenager::purchasedMaterials})
        EXPECT_TRUE(*list && (*list)->empty());
    EXPECT_EQ(InFile("myMoney"), "1000");
    EXPECT_EQ(InFile("isFirstStartPlayer"), "1");
    EXPECT_EQ(InFile("user"), "guest");
    EXPECT_EQ(InFile("dailyRewadsLevel"), "1");
    EXPECT_EQ(InFile("guest_acc"), "");
}

TEST_F(PlayerStore, ASecondStartReadsThePlayerBack) {
    SaveMenager::SetPlayer();
    ASSERT_TRUE(SaveMenager::BuyItem(12, 300, "mod"));
    ASSERT_TRUE(SaveMenager::BuyItem(3, 0, "col"));
    Restart();
    EXPECT_EQ(SaveMenager::isFirstStart, 1);
    // 1000 - 300 - 0 = 700: the free colour costs nothing but is recorded like any other purchase.
    EXPECT_EQ(SaveMenager::myMoney, 700);
    EXPECT_EQ(SaveMenager::myUser, "guest");
    EXPECT_EQ(Ids(SaveMenager::purchasedModels), std::vector<int>{12});
    EXPECT_EQ(Ids(SaveMenager::purchasedColors), std::vector<int>{3});
}

TEST_F(PlayerStore, BuyingSpendsAndRecordsOnlyWhatThePlayerCanAfford) {
    struct Case {
        int balance, price;
        bool bought;
        int left;
        const char* stored;
    };
    // A price equal to the balance is allowed and leaves 0; one coin short is refused, with 999
    // kept and nothing stored; a price of 0 passes even with an empty purse.
    for (const Case& c : {Case{1000, 1000, true, 0, "8"}, Case{999, 1000, false, 999, ""},
                          Case{50, 0, true, 50, "8"}, Case{0, 0, true, 0, "8"}}) {
        // Each case has to begin as a first start, or the "8" of an earlier case would still be in
        // the stored text.
        PlayerPrefs::DeleteAll();
        SaveMenager::Reset();
        SaveMenager::SetPlayer();
        SaveMenager::myMoney = c.balance;
        EXPECT_EQ(SaveMenager::BuyItem(8, c.price, "mat"), c.bought) << c.balance << "/" << c.price;
        EXPECT_EQ(SaveMenager::myMoney, c.left);
        EXPECT_EQ(PlayerPrefs::GetString("guest_mat"), c.stored);
        EXPECT_EQ(InFile("guest_mat"), c.stored) << "flushed before BuyItem returns";
    }
    // The last case left the balance at 0, so this asks whether no coins cover a price of nothing.
    EXPECT_TRUE(SaveMenager::isEnoughMoney(0));
}

TEST_F(PlayerStore, PurchasesOfAKindAreJoinedByUnderscores) {
    SaveMenager::SetPlayer();
    SaveMenager::BuyItem(5, 10, "acc");
    SaveMenager::BuyItem(9, 10, "acc");
    EXPECT_EQ(PlayerPrefs::GetString("guest_acc"), "5_9");
    EXPECT_EQ(Ids(SaveMenager::purchasedAccessories), (std::vector<int>{5, 9}));
    EXPECT_EQ(SaveMenager::myMoney, 980);

    // A stored empty text must read as an empty list, so that the next purchase writes "4" without
    // a leading underscore.
    PlayerPrefs::SetString("guest_col", "");
    SaveMenager::GetPurchasedItems();
    EXPECT_TRUE(SaveMenager::purchasedColors->empty());
    SaveMenager::BuyItem(4, 0, "col");
    EXPECT_EQ(PlayerPrefs::GetString("guest_col"), "4");
}

TEST_F(PlayerStore, ADamagedPurchaseTextKeepsTheIdsThatReadAndDoesNotStopTheStart) {
    SaveMenager::SetPlayer();
    // Split at the underscores, the "x" and the empty pieces at the end don't read as numbers and
    // are dropped, which leaves 3 and 7.
    PlayerPrefs::SetString("guest_mod", "3_x_7__");
    PlayerPrefs::Save();
    // Capturing starts after the damaged text is stored, so the logged line has to come from the
    // restart.
    engine::LogCapture log;
    EXPECT_NO_THROW(Restart());
    EXPECT_EQ(Ids(SaveMenager::purchasedModels), (std::vector<int>{3, 7}));
    EXPECT_TRUE(log.Contains("3_x_7__")) << "the stored text is logged";
}

TEST_F(PlayerStore, DeletingEverythingKeepsTheBalanceUntilTheNextStart) {
    SaveMenager::SetPlayer();
    SaveMenager::BuyItem(2, 100, "acc");
    PlayerPrefs::SetInt("idForDesignOfShoes", 4);
    SaveMenager::DeletePurchedItems();
    EXPECT_TRUE(SaveMenager::purchasedAccessories->empty());
    // 1000 - 100 = 900 stays in memory although the stored values are gone.
    EXPECT_EQ(SaveMenager::myMoney, 900);
    EXPECT_FALSE(PlayerPrefs::HasKey("idForDesignOfShoes"));
    PlayerPrefs::Save();
    Restart();
    // The first-start flag was deleted with the rest, so this start counts as the first and grants
    // 1000 again.
    EXPECT_EQ(SaveMenager::isFirstStart, 0);
    EXPECT_EQ(SaveMenager::myMoney, 1000);
}

TEST_F(PlayerStore, TheBalanceLabelAndTheCoinsPanelAreReachedThroughTheScene) {
    engine::Scene scene;
    const bool standInMenu = testing_support::UseStandInMenuManager();
    testing_support::UseStandInText();
    engine::GameObject* canvas = engine::GameObject::Create("UiCanvasMainMenu");
    engine::Component* menu = canvas->AddComponent("MenuManager");
    engine::GameObject::Create("InAppAndroid", canvas->transform());
    engine::Transform* parent = canvas->transform();
    // Each object becomes the child of the one before, giving
    // UiCanvasMainMenu/Panel/Panel1/HolderMoneyAndroid/Image/Text, and parent ends on the object
    // that holds the label.
    for (const char* name : {"Panel", "Panel1", "HolderMoneyAndroid", "Image", "Text"})
        parent = engine::GameObject::Create(name, parent)->transform();
    engine::Component* label = parent->gameObject()->AddComponent("Text");
    ASSERT_TRUE(menu && label);
    const engine::FieldInfo* text = label->type()->FindField("text");
    ASSERT_TRUE(text);

    SaveMenager::SetPlayer();
    EXPECT_EQ(text->GetAsString(*label), "1000");
    SaveMenager::AddMoney(25);
    EXPECT_EQ(text->GetAsString(*label), "1025");

    // 5000 is more than the 1025 coins, so the purchase is refused, the label stays and the coins
    // panel is opened instead.
    EXPECT_FALSE(SaveMenager::BuyItem(1, 5000, "mod"));
    EXPECT_EQ(text->GetAsString(*label), "1025");
    if (standInMenu) {
        EXPECT_EQ(static_cast<testing_support::StandInMenuManager*>(menu)->shown,
                  std::vector<std::string>{"InAppAndroid"});
    }
}

TEST_F(PlayerStore, WithoutALabelOrMenuTheStoreStillWorks) {
    engine::Scene scene;
    SaveMenager::SetPlayer();
    // The scene is empty, so there is neither a label to update nor a menu to open; the refusal
    // and the purchase must both still return their result.
    EXPECT_FALSE(SaveMenager::moneyText);
    EXPECT_FALSE(SaveMenager::BuyItem(1, 5000, "mod"));
    EXPECT_TRUE(SaveMenager::BuyItem(1, 5, "mod"));
}

TEST_F(PlayerStore, ListsAreWrittenAndPrintedInTheStoredFormat) {
    SaveMenager::SetPlayer();
    // Changes the list directly, without BuyItem, so nothing is stored until
    // SetArraysToPreferences writes the lists out.
    SaveMenager::purchasedColors->assign({3, 12, 7});
    SaveMenager::SetArraysToPreferences();
    EXPECT_EQ(PlayerPrefs::GetString("guest_col"), "3_12_7");
    EXPECT_EQ(PlayerPrefs::GetString("guest_acc"), "");
    engine::LogCapture log;
    SaveMenager::PrintArraysOfPurchedItems();
    // The printed form puts an underscore after each id, so the stored "3_12_7" appears as
    // "col_3_12_7_", and an empty list prints its prefix alone.
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"col_3_12_7_", "mod_", "mat_", "acc_"}));
}

// One question for every screen: free items are everyone's, bought ones only of their own
// kind, and an item is owned the moment BuyItem returns true, after a restart too.
TEST_F(PlayerStore, AnItemIsOwnedWhenFreeOrBoughtOfItsOwnKind) {
    SaveMenager::SetPlayer();
    PlayerPrefs::SetString("guest_mod", "7_9");
    PlayerPrefs::SetString("guest_col", "3");
    SaveMenager::ReturnFromPreferences();
    const struct {
        const char* code;
        int id, price;
        bool owned;
    } cases[] = {
        {"mod", 7, 120, true}, {"mod", 9, 40, true}, {"mod", 8, 120, false}, {"acc", 7, 120, false},
        {"mat", 3, 50, false}, {"col", 3, 50, true}, {"acc", 5, 0, true},    {"mat", 1, 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaveMenager::IsOwned(c.code, c.id, c.price), c.owned)
            << c.code << " " << c.id << " at " << c.price;

    ASSERT_TRUE(SaveMenager::BuyItem(4, 30, "mat"));
    EXPECT_TRUE(SaveMenager::IsOwned("mat", 4, 30)) << "owned at once, without a re-read";
    EXPECT_FALSE(SaveMenager::IsOwned("mat", 5, 30));
    Restart();
    EXPECT_TRUE(SaveMenager::IsOwned("mat", 4, 30));
    EXPECT_TRUE(SaveMenager::IsOwned("mod", 9, 40));
}
