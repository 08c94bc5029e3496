// FileSystem: the few file operations every writer and loader of the game shares.
//
// Writers never write a file in place: WriteFileAtomic writes a temporary file beside the
// target and renames it over, so a crash leaves the old file or the new one, never half
// of one. JoinUnder turns a name read from a file into a path that cannot leave its
// folder. Failures throw std::runtime_error naming the path and the cause.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class FileSystem {
public:
    // Replaces `target` with `bytes` (temporary file in the same folder, then a rename).
    // The folder must exist.
    static void WriteFileAtomic(const std::filesystem::path& target, std::string_view bytes);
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
