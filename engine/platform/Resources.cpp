/*
 * Finds asset files under one configurable folder by trying a list of extensions, and loads text
 * through the same lookup. A missing file or a refused name gives an empty result.
 */
#include "engine/platform/Resources.h"

#include <stdexcept>
#include <system_error>

#include "engine/platform/FileSystem.h"

#ifndef HEELCRAFT_ASSETS_DIR
#define HEELCRAFT_ASSETS_DIR "assets"
#endif

namespace engine {

namespace {
std::string& AssetsFolder() {
    static std::string folder = HEELCRAFT_ASSETS_DIR;
    return folder;
}
}  // namespace

const std::string& Resources::assetsPath() { return AssetsFolder(); }

void Resources::SetAssetsPath(std::string path) {
    // An empty path restores the built-in folder.
    AssetsFolder() = path.empty() ? std::string(HEELCRAFT_ASSETS_DIR) : std::move(path);
}

std::optional<std::filesystem::path> Resources::Resolve(
    std::string_view path, std::span<const std::string_view> extensions) {
    std::filesystem::path base;
    try {
        base = FileSystem::JoinUnder(assetsPath(), path);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
    // The first match wins, so the order of extensions is the priority.
    for (std::string_view ext : extensions) {
        std::filesystem::path candidate = base;
        // Appends without replacing: "a.b" with ".txt" becomes "a.b.txt".
        candidate += ext;
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    const auto file = Resolve(path, kTextExtensions);
    if (!file) return std::nullopt;
    // A file that exists but cannot be read throws.
    return FileSystem::ReadFile(*file);
}

}  // namespace engine
