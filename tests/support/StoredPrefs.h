// What the preferences file on disk holds for a key, read straight from SQLite: plays
// check that a purchase or a claim was committed, not only held in memory.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "engine/platform/PlayerPrefs.h"

namespace testing_support {

// The stored text of `key`; "<none>" without the key, "<no file>" without the file.
inline std::string StoredValue(const std::filesystem::path& folder, const char* key) {
    sqlite3* db = nullptr;
    std::string out = "<none>";
    if (sqlite3_open_v2((folder / engine::PlayerPrefs::kFileName).c_str(), &db,
                        SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "<no file>";
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    if (st && sqlite3_step(st) == SQLITE_ROW)
        if (const unsigned char* v = sqlite3_column_text(st, 0))
            out = reinterpret_cast<const char*>(v);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

}  // namespace testing_support
