#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "support/TempDataFolder.h"

using engine::PlayerPrefs;
using testing_support::TempDataFolder;

namespace {

// Runs `body` in a child process that ends with `_exit` (a crash: no destructors) or
// `exit` (a normal quit: static destructors run).
void InChild(const std::function<void()>& body, bool crash) {
    // The child works on a copy of this process's memory, so its changes reach the parent only
    // through the file. A failed assertion inside `body` would not be counted by the parent
    // either.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        body();
        if (crash) _exit(0);
        std::exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // True for both ways of ending, and false if a signal killed the child. The exit code is not
    // looked at.
    ASSERT_TRUE(WIFEXITED(status));
}

// Rows of the table as "key:type:value", read straight from the file.
std::vector<std::string> RowsInFile(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs ORDER BY key", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) +
                       ":" + std::to_string(sqlite3_column_int(st, 1)) + ":" +
                       reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
    // The statement must be finalized before the close, or sqlite3_close refuses and the
    // connection stays open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// The first byte of a b-tree page (after the first) says what it holds.
constexpr char kTableLeaf = 0x0d, kIndexLeaf = 0x0a;

// The database with its `nth` page of `kind` overwritten by junk.
std::string Garbled(std::string bytes, char kind, int nth) {
    constexpr std::size_t kPage = 4096;
    for (std::size_t at = kPage; at + kPage <= bytes.size(); at += kPage)
        if (bytes[at] == kind && --nth == 0) {
            for (std::size_t i = at; i < at + kPage; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
            return bytes;
        }
    ADD_FAILURE() << "no such page";
    return bytes;
}

}  // namespace

TEST(PlayerPrefs, MissingKeysReadAsDefaultsAndTypesDoNotMix) {
    TempDataFolder folder;
    EXPECT_FALSE(PlayerPrefs::HasKey("myMoney"));
    EXPECT_EQ(PlayerPrefs::GetInt("myMoney"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("myMoney", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("user"), "");
    EXPECT_EQ(PlayerPrefs::GetString("user", "x"), "x");
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.0f);

    PlayerPrefs::SetString("user", "guest");
    EXPECT_TRUE(PlayerPrefs::HasKey("user"));
    EXPECT_EQ(PlayerPrefs::GetString("user"), "guest") << "visible before any Save";
    EXPECT_EQ(PlayerPrefs::GetInt("user", 5), 5) << "a string is not an int";

    // A key holds one value of one type, so the string is gone afterwards and GetString gives its
    // default.
    PlayerPrefs::SetInt("user", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("user"), 3) << "a set replaces the old type";
    EXPECT_EQ(PlayerPrefs::GetString("user"), "");
}

TEST(PlayerPrefs, SavedValuesAreTypedRowsInTheDatabaseAndComeBackNextStart) {
    TempDataFolder folder;
    PlayerPrefs::SetInt("myMoney", 1000);
    // 0.25 is exact in binary, so both its text in the row and the float read back can be compared
    // for equality.
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::SetString("user", "guest");
    PlayerPrefs::SetString("gone", "soon");
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::Save();

    // The type column is 0 for an int, 1 for a float and 2 for a string. "gone" was set and
    // deleted before the Save, so it has no row.
    EXPECT_EQ(RowsInFile(folder.path() / "prefs.sqlite"),
              (std::vector<std::string>{"myMoney:0:1000", "user:2:guest", "volume:1:0.25"}));

    folder.Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("myMoney"), 1000);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("user"), "guest");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
}

TEST(PlayerPrefs, SettingTheValueAKeyHoldsWritesNothing) {
    // A save waits for the disk; the game sets some keys to what they hold on every start.
    TempDataFolder folder;
    PlayerPrefs::SetString("user", "guest");
    PlayerPrefs::SetInt("myMoney", 5);
    PlayerPrefs::Save();
    // Another writer changes the file behind the store's back: a write would undo it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder.path() / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 'other' WHERE key = 'user'", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // The store still holds "guest" in memory, so this set is no change and 'other' must survive
    // in the file. The money does change, from 5 to 6, which proves that the second Save wrote
    // something.
    PlayerPrefs::SetString("user", "guest");
    PlayerPrefs::SetInt("myMoney", 6);
    PlayerPrefs::Save();
    EXPECT_EQ(RowsInFile(folder.path() / "prefs.sqlite"),
              (std::vector<std::string>{"myMoney:0:6", "user:2:other"}));
}

TEST(PlayerPrefs, DeleteAllEmptiesTheStoreAcrossStarts) {
    TempDataFolder folder;
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::Save();
    PlayerPrefs::DeleteAll();
    // Set after the DeleteAll but before the Save, so the order must be kept: the old rows go and
    // "c" stays.
    PlayerPrefs::SetInt("c", 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::Save();
    folder.Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(PlayerPrefs::GetInt("c"), 3);
}

TEST(PlayerPrefs, ACrashKeepsWhatWasSavedAndAQuitCommitsTheRest) {
    TempDataFolder folder;
    // The parent has not used the store yet, so the child opens the database itself. An SQLite
    // connection must not be carried across a fork.
    InChild(
        [] {
            PlayerPrefs::SetInt("saved", 1);
            PlayerPrefs::Save();
            PlayerPrefs::SetInt("unsaved", 2);
        },
        /*crash=*/true);
    folder.Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("saved"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));

    // The reads above loaded the store in the parent; restarting before the next fork keeps the
    // child from inheriting that state.
    folder.Restart();
    InChild([] { PlayerPrefs::SetInt("atQuit", 3); }, /*crash=*/false);
    folder.Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("atQuit"), 3) << "committed at exit without a Save";
}

TEST(PlayerPrefs, UsesWriteAheadLogging) {
    TempDataFolder folder;
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Save();
    sqlite3* db = nullptr;
    // The Save above has created the file, which a read-only open would not do. WAL mode is
    // recorded in the database file, so this second connection reports it too.
    sqlite3_open_v2(PlayerPrefs::databasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// A broken store would keep every later start in memory only: it is kept aside as it was,
// what still reads is carried into a fresh store, and the next purchase is stored.
TEST(PlayerPrefs, ABrokenDatabaseIsKeptAsideAndTheNextPurchaseIsStored) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&, const std::string&)> breakIt;
        bool keptAside;     // "prefs.sqlite.broken-<date>" holds the old bytes
        bool someRowsBack;  // some of the rows come back, not all
    };
    auto write = [](const std::filesystem::path& file, const std::string& bytes) {
        FILE* f = std::fopen(file.c_str(), "w");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    };
    const Case cases[] = {
        {"text that is no database",
         [&](const auto& file, const auto&) {
             write(file, "this is not a database, just some text that is long enough");
         },
         true, false},
        {"the first half of the file",
         [&](const auto& file, const auto& good) { write(file, good.substr(0, good.size() / 2)); },
         true, false},
        {"a leaf page of the table garbled",
         [&](const auto& file, const auto& good) { write(file, Garbled(good, kTableLeaf, 2)); },
         true, true},
        {"the key index garbled (reads, but breaks on the next write)",
         [&](const auto& file, const auto& good) { write(file, Garbled(good, kIndexLeaf, 1)); },
         true, false},
        {"a folder of that name",
         [](const auto& file, const auto&) {
             std::filesystem::remove(file);
             std::filesystem::create_directory(file);
         },
         true, false},
        {"a zero-byte file", [&](const auto& file, const auto&) { write(file, ""); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDataFolder folder;
        PlayerPrefs::SetInt("myMoney", 700);
        for (int i = 0; i < 300; ++i)
            PlayerPrefs::SetString("row" + std::to_string(i), std::string(40, 'a' + i % 26));
        PlayerPrefs::Save();
        folder.Restart();
        const auto file = folder.path() / "prefs.sqlite";
        const std::string good = engine::FileSystem::ReadFile(file);
        c.breakIt(file, good);
        std::string broken;
        if (std::filesystem::is_regular_file(file)) broken = engine::FileSystem::ReadFile(file);

        engine::LogCapture log;
        int rowsBack = 0;
        for (int i = 0; i < 300; ++i) rowsBack += PlayerPrefs::HasKey("row" + std::to_string(i));
        PlayerPrefs::SetString("guest_mod", "3_12");
        PlayerPrefs::Save();
        EXPECT_EQ(PlayerPrefs::StoredText("guest_mod"), "3_12");
        EXPECT_EQ(log.Contains("is kept as"), c.keptAside) << ::testing::PrintToString(log.texts());
        EXPECT_FALSE(log.Contains("in memory only")) << ::testing::PrintToString(log.texts());
        if (c.someRowsBack) {
            EXPECT_GT(rowsBack, 0);
            EXPECT_LT(rowsBack, 300);
        }
        std::vector<std::filesystem::path> aside;
        for (const auto& e : std::filesystem::directory_iterator(folder.path()))
            if (e.path().filename().string().rfind("prefs.sqlite.broken-", 0) == 0)
                aside.push_back(e.path());
        ASSERT_EQ(aside.size(), c.keptAside ? 1u : 0u);
        if (c.keptAside && !broken.empty()) {
            EXPECT_TRUE(engine::FileSystem::ReadFile(aside[0]) == broken) << "kept as it was";
        }

        folder.Restart();
        EXPECT_EQ(PlayerPrefs::GetString("guest_mod"), "3_12") << "stored for the next start";
        int rowsNow = 0;
        for (int i = 0; i < 300; ++i) rowsNow += PlayerPrefs::HasKey("row" + std::to_string(i));
        EXPECT_EQ(rowsNow, rowsBack) << "what was read back is stored in the fresh file";
    }
}
