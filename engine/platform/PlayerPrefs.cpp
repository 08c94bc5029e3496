#include "engine/platform/PlayerPrefs.h"

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <optional>
#include <variant>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Persistence.h"

namespace engine {

namespace {

// Row types as stored in the table's "type" column.
enum class Kind { Int = 0, Float = 1, String = 2 };
using Entry = std::variant<int, float, std::string>;

class Store {
public:
    // Runs at process exit for the static store, so a failed save is not logged there.
    ~Store() { Close(/*quiet=*/true); }

    // Every access to the map passes through here, which is what reopens the database after a
    // Close.
    std::map<std::string, Entry, std::less<>>& values() {
        Open();
        return values_;
    }

    // The pointer is good only until the key is deleted or the store is cleared or closed.
    const Entry* Find(std::string_view key) {
        auto& v = values();
        auto it = v.find(key);
        return it == v.end() ? nullptr : &it->second;
    }

    // Equality covers the type as well: int 1 over float 1.0 counts as a change and is written.
    void Set(std::string_view key, Entry value) {
        auto& v = values();
        // The same value again writes nothing: a save waits for the disk, and the game
        // sets some keys to what they hold on every start.
        if (auto it = v.find(key); it != v.end() && it->second == value) return;
        v.insert_or_assign(std::string(key), value);
        // One entry per key, so ten sets before a Save cost one row write, with the last value.
        pending_.insert_or_assign(std::string(key), std::move(value));
    }

    // The deletion is queued even when the key is not in memory; deleting an absent row does
    // nothing.
    void Delete(std::string_view key) {
        auto& v = values();
        if (auto it = v.find(key); it != v.end()) v.erase(it);
        pending_.insert_or_assign(std::string(key), std::nullopt);
    }

    // values() opens and loads first; otherwise a later open would bring the old rows back.
    // Earlier pending changes are moot, and clearAll_ makes the commit empty the table before
    // applying sets made after this call.
    void DeleteAll() {
        values().clear();
        pending_.clear();
        clearAll_ = true;
    }

    void Save(bool quiet = false) {
        if (!opened_ || !db_ || (pending_.empty() && !clearAll_)) return;
        if (Commit()) return;
        const bool broken = Broken() && !replacing_;
        const std::string why = sqlite3_errmsg(db_);
        Exec("ROLLBACK");
        if (broken) {
            // A file that opened but breaks on writing: every row is in memory, so they all
            // go into the fresh file.
            std::map<std::string, Entry, std::less<>> rows = values_;
            CloseDatabase();
            if (!Replace(why, std::move(rows)))
                Log::Error("PlayerPrefs: " + path_ + " is broken (" + why +
                           "); preferences are kept in memory only");
            return;
        }
        if (!quiet) Log::Error("PlayerPrefs: cannot save " + path_ + ": " + why);
    }

    void Close(bool quiet = false) {
        Save(quiet);
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        opened_ = false;
        values_.clear();
        pending_.clear();
        clearAll_ = false;
    }

private:
    void Open() {
        if (opened_) return;
        opened_ = true;
        path_ = PlayerPrefs::databasePath().string();
        if (OpenDatabase()) return;
        const bool broken = Broken();
        std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        CloseDatabase();
        if (broken) {
            if (Replace(why, Salvage())) return;
            why += "; it could not be kept aside";
        }
        // A full disk or a folder without write access: play goes on with the values in
        // memory, nothing is written over the file, and the next start tries again.
        Log::Error("PlayerPrefs: cannot open " + path_ + ": " + why +
                   "; preferences are kept in memory only");
        values_.clear();
    }

    // Opens, sets up and reads the database; false with db_ still open (for its error)
    // when any step fails.
    bool OpenDatabase() {
        values_.clear();
        return sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                               nullptr) == SQLITE_OK &&
               Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=NORMAL") &&
               Exec(
                   "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                   "type INTEGER NOT NULL, value)") &&
               Load(db_, values_);
    }

    void CloseDatabase() {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

    // The file is there but is no sound database (or is a folder): every later start would
    // fail the same way, so it is replaced rather than kept in memory only.
    bool Broken() const {
        const int code = db_ ? sqlite3_errcode(db_) & 0xff : SQLITE_NOMEM;
        std::error_code ec;
        return code == SQLITE_CORRUPT || code == SQLITE_NOTADB ||
               (code == SQLITE_CANTOPEN && std::filesystem::is_directory(path_, ec));
    }

    // Keeps the broken file (and its log files) aside under the date, starts a fresh
    // database and stores `salvaged` in it.
    bool Replace(const std::string& why, std::map<std::string, Entry, std::less<>> salvaged) {
        std::filesystem::path aside;
        try {
            aside = FileSystem::MoveAside(path_, "broken");
            for (const char* log : {"-wal", "-shm"}) {
                std::error_code ec;
                if (std::filesystem::exists(path_ + log, ec))
                    FileSystem::MoveAside(path_ + log, "broken");
            }
        } catch (const std::exception& e) {
            Log::Error(std::string("PlayerPrefs: ") + e.what());
            return false;
        }
        if (!OpenDatabase()) {
            Log::Error("PlayerPrefs: cannot start a fresh " + path_ + ": " +
                       (db_ ? sqlite3_errmsg(db_) : "out of memory"));
            CloseDatabase();
            return false;
        }
        for (auto& [key, value] : salvaged) pending_.insert_or_assign(key, value);
        values_ = std::move(salvaged);
        const std::size_t rows = values_.size();
        replacing_ = true;
        Save();
        replacing_ = false;
        Log::Warning("PlayerPrefs: " + path_ + " was broken (" + why + "); it is kept as " +
                     aside.string() + ", and a fresh store holds the " + std::to_string(rows) +
                     " rows that could still be read");
        return true;
    }

    // Every row the broken file still gives, read only: a scan of the table, then of its
    // key index, which may reach rows past a broken page of the table.
    std::map<std::string, Entry, std::less<>> Salvage() const {
        std::map<std::string, Entry, std::less<>> rows;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            Load(db, rows);
            Load(db, rows, " ORDER BY key");
        }
        sqlite3_close(db);
        return rows;
    }

    bool Exec(const char* sql) {
        return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // Adds the rows of `db` to `out` (a row already there stays); false when the table
    // cannot be read to its end.
    static bool Load(sqlite3* db, std::map<std::string, Entry, std::less<>>& out,
                     const char* order = "") {
        sqlite3_stmt* st = nullptr;
        const std::string sql = std::string("SELECT key, type, value FROM prefs") + order;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return false;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const char* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (!key || out.count(key)) continue;
            switch (static_cast<Kind>(sqlite3_column_int(st, 1))) {
                case Kind::Int: out[key] = sqlite3_column_int(st, 2); break;
                case Kind::Float:
                    out[key] = static_cast<float>(sqlite3_column_double(st, 2));
                    break;
                case Kind::String: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                    out[key] = std::string(text ? text : "");
                    break;
                }
            }
        }
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
    }

    bool Commit() {
        if (!Exec("BEGIN IMMEDIATE")) return false;
        if (clearAll_ && !Exec("DELETE FROM prefs")) return false;
        sqlite3_stmt* upsert = nullptr;
        sqlite3_stmt* remove = nullptr;
        bool ok = sqlite3_prepare_v2(db_,
                                     "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                                     "ON CONFLICT(key) DO UPDATE SET type = ?2, value = ?3",
                                     -1, &upsert, nullptr) == SQLITE_OK &&
                  sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove,
                                     nullptr) == SQLITE_OK;
        for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
            const auto& [key, value] = *it;
            sqlite3_stmt* st = value ? upsert : remove;
            sqlite3_reset(st);
            sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (value) {
                sqlite3_bind_int(st, 2, static_cast<int>(value->index()));
                if (auto* i = std::get_if<int>(&*value)) sqlite3_bind_int(st, 3, *i);
                else if (auto* f = std::get_if<float>(&*value)) sqlite3_bind_double(st, 3, *f);
                else {
                    const auto& s = std::get<std::string>(*value);
                    sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
                }
            }
            ok = sqlite3_step(st) == SQLITE_DONE;
        }
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        if (!ok || !Exec("COMMIT")) return false;
        pending_.clear();
        clearAll_ = false;
        Persistence::Changed();
        return true;
    }

    sqlite3* db_ = nullptr;
    bool opened_ = false;
    std::string path_;
    std::map<std::string, Entry, std::less<>> values_;
    // Changes since the last commit; none means the key was deleted.
    std::map<std::string, std::optional<Entry>, std::less<>> pending_;
    bool clearAll_ = false;
    bool replacing_ = false;  // the fresh file's first commit: no second replacement
};

Store& TheStore() {
    static Store store;
    return store;
}

// No conversion between types: after SetInt("a", 3), GetFloat("a", 0.5f) gives 0.5.
template <class T>
T Get(std::string_view key, T defaultValue) {
    const Entry* e = TheStore().Find(key);
    if (e)
        if (const T* v = std::get_if<T>(e)) return *v;
    return defaultValue;
}

}  // namespace

bool PlayerPrefs::HasKey(std::string_view key) { return TheStore().Find(key) != nullptr; }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Get(key, defaultValue); }
void PlayerPrefs::SetInt(std::string_view key, int value) { TheStore().Set(key, value); }

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Get(key, defaultValue);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) { TheStore().Set(key, value); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Get(key, std::string(defaultValue));
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    TheStore().Set(key, std::string(value));
}

std::optional<std::string> PlayerPrefs::GetText(std::string_view key) {
    const Entry* e = TheStore().Find(key);
    if (!e) return std::nullopt;
    return std::visit([](const auto& v) { return fmt::format("{}", v); }, *e);
}

std::optional<std::string> PlayerPrefs::StoredText(std::string_view key) {
    sqlite3* db = nullptr;
    std::optional<std::string> out;
    if (sqlite3_open_v2(databasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // Needed after a failed open too, and harmless on null.
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, value FROM prefs WHERE key = ?1", -1, &st, nullptr) ==
        SQLITE_OK) {
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW) {
            switch (static_cast<Kind>(sqlite3_column_int(st, 0))) {
                case Kind::Int: out = fmt::format("{}", sqlite3_column_int(st, 1)); break;
                case Kind::Float:
                    // Narrowing back to float keeps the text short: 0.1f is stored as the double
                    // 0.10000000149, yet prints "0.1".
                    out = fmt::format("{}", static_cast<float>(sqlite3_column_double(st, 1)));
                    break;
                case Kind::String: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                    out = std::string(text ? text : "");
                    break;
                }
            }
        }
    }
    // The statement goes first, since sqlite3_close refuses while one is still open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

void PlayerPrefs::DeleteKey(std::string_view key) { TheStore().Delete(key); }
void PlayerPrefs::DeleteAll() { TheStore().DeleteAll(); }

void PlayerPrefs::Save() { TheStore().Save(); }
void PlayerPrefs::Close() { TheStore().Close(); }

std::filesystem::path PlayerPrefs::databasePath() {
    return std::filesystem::path(Application::persistentDataPath()) / kFileName;
}

}  // namespace engine
