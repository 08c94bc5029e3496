// SavedDesignFiles: where the player's designs live and how their names become paths.
//
//   <data>/SAVED_DESIGNS/StartSave.xml             the index of the player's designs
//   <data>/SAVED_DESIGNS/<user>_<n>.xml            one design
//   <data>/SAVED_DESIGNS/thumbnails/<user>_<n>.png its 256 x 256 thumbnail
//
// User names come from files and the preferences store, so only plain names are turned
// into paths: letters, digits, "-", "_", "." and blanks, not "." or ".." themselves, at
// most 64 characters; the empty name is valid ("_7.xml"). Every path is joined under the
// folder by FileSystem::JoinUnder as well, so no name can leave it.
//
// Dates are written "dd.MM.yyyy hh:mm:ss" on a 12-hour clock without AM/PM, as stored
// files have them, and read back as written: 12 reads as 0, 01 to 11 stay.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace game {

class SavedDesignFiles {
public:
    SavedDesignFiles() = delete;

    static constexpr const char* kFolder = "SAVED_DESIGNS";
    static constexpr const char* kIndexName = "StartSave.xml";
    static constexpr const char* kThumbnails = "thumbnails";
    static constexpr const char* kUserKey = "user";
    static constexpr std::size_t kMaxUserName = 64;
    // A design file larger than this is not a design the game wrote.
    static constexpr std::size_t kMaxDesignBytes = 1 << 20;
    // An index larger than this was not written by the game: an entry is about 76 bytes,
    // so this is some 880 000 designs. A larger one is skipped, kept aside and rebuilt
    // from the design files, so even then no design drops off the Load screen.
    static constexpr std::uintmax_t kMaxIndexBytes = 64u << 20;

    static bool IsPlainName(std::string_view user);
    // The player's user name as designs are saved under it: the key "user", "" without one.
    static std::string CurrentUser();
    // user + "_" + number, the stem of the design's files; throws std::invalid_argument
    // for a name that is not plain.
    static std::string Stem(std::string_view user, int number);

    // The folders, created when missing (throws std::runtime_error when that fails).
    static std::filesystem::path Folder();
    static std::filesystem::path ThumbnailFolder();
    static std::filesystem::path IndexFile();
    static std::filesystem::path DesignFile(std::string_view user, int number);
    static std::filesystem::path ThumbnailFile(std::string_view user, int number);

    // The user and number of a design file's name ("<user>_<n>.xml", exactly as Stem
    // writes it, n from 1); none for any other name.
    static std::optional<std::pair<std::string, int>> ParseDesignFileName(std::string_view name);

    static std::string FormatDate(std::chrono::local_seconds date);
    // Throws std::invalid_argument naming the text when it is not in the pattern.
    static std::chrono::local_seconds ParseDate(const std::string& text);
    // The device's local date and time now (the pinned clock in tests).
    static std::chrono::local_seconds Now();
    // The local date and time the file was last written; throws when it cannot be read.
    static std::chrono::local_seconds FileDate(const std::filesystem::path& file);
};

}  // namespace game
