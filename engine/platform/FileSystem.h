// FileSystem: the few file operations every writer and loader of the game shares.
//
// Writers never write a file in place: WriteFileAtomic writes a temporary file beside the
// target, renames it over and syncs the folder, so a crash leaves the old file or the new
// one, never half of one, and a power cut does not undo the rename. Every file the game
// writes goes through it, so a backend that must copy written files elsewhere (a browser's
// store) has this one place to hook. JoinUnder turns a name read from a file into a path that
// cannot leave its folder. Failures throw std::runtime_error naming the path and the cause.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileSystem {
public:
    // Replaces `target` with `bytes` (temporary file in the same folder, then a rename).
    // The folder must exist.
    static void WriteFileAtomic(const std::filesystem::path& target, std::string_view bytes);
    // Whether `name` is a temporary file of WriteFileAtomic ("<target>.tmp<pid>_<n>").
    static bool IsTemporaryName(std::string_view name);
    // Deletes the temporary files of WriteFileAtomic in `folder` (not below it) that no
    // write of this process has open: a kill mid-write leaves them. The names deleted.
    static std::vector<std::string> RemoveStrayTemporaries(const std::filesystem::path& folder);
    // Renames a file or folder the game cannot read to "<name>.<why>-<yyyymmdd-hhmmss>"
    // (the clock's date; "-2", "-3", ... when taken) beside it, so the player's bytes are
    // kept and the name is free for a fresh one. The new path; throws when the rename fails.
    static std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view why);
    // Flushes the folder's entries (a rename in it) to the disk; throws when that fails.
    static void SyncFolder(const std::filesystem::path& folder);
    // The whole file; throws when it cannot be opened or read.
    static std::string ReadFile(const std::filesystem::path& path);
    // `folder` / `relative`, refusing names that would escape the folder: absolute paths,
    // ".." pieces, empty names. Throws std::invalid_argument.
    static std::filesystem::path JoinUnder(const std::filesystem::path& folder,
                                           std::string_view relative);
    // Creates the folder and its parents when missing; throws when that fails.
    static void EnsureFolder(const std::filesystem::path& folder);
};

}  // namespace engine
