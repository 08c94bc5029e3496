// PlayerPrefs: the persistent key/value store of the player's choices and progress.
//
// One SQLite database ("prefs.sqlite") in the persistent data folder, one table of typed
// rows. Reads and writes go to an in-memory copy, so a value set is read back at once;
// Save commits every change since the last Save as one transaction. Changes never saved
// are committed by Close, which the app calls when it quits (and which runs at exit as a
// safety net). The database runs in WAL mode with synchronous=NORMAL: a commit survives
// the app crashing; only a power cut can lose the last ones.
//
// A file that is no sound database (truncated, garbled, a folder of that name) is renamed
// to "prefs.sqlite.broken-<date>", and a fresh database starts with the rows it still
// gives; a file that cannot be written (a full disk, a read-only folder) is left as it is,
// the values are kept in memory and logged, and the next start tries again.
//
// A read of a missing key, or of a key stored with another type, gives the default (0,
// 0.0 or ""). Main thread only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    static bool HasKey(std::string_view key);

    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);

    // The value of `key` as text, whatever its type: an int in decimals, a float in the
    // shortest form that reads back the same ("0.1", "3", "-2.5"), a string as it is.
    // None when the key is missing.
    static std::optional<std::string> GetText(std::string_view key);

    // The value of `key` as committed to the database file, in the same text, read through
    // a connection of its own: what a crash now would leave. None when the file or the row
    // is missing.
    static std::optional<std::string> StoredText(std::string_view key);

    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Commits all changes since the last Save in one transaction. A failed commit is
    // logged and its changes stay pending for the next Save.
    static void Save();
    // Saves, then forgets the in-memory copy and closes the database. The next call opens
    // the database of the current data folder again, as a new start of the app would.
    static void Close();

    // The database file in the current data folder.
    static std::filesystem::path databasePath();
};

}  // namespace engine
