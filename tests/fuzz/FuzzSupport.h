// Shared by the fuzzers: a quiet log and, for each process, its own assets and data
// folders, so that a document can be fed the way the game reads it (a resource by name,
// the preferences in the data folder).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Resources.h"

namespace fuzz {

// <workspace>/assets and <workspace>/data, made once per process under
// $HEELCRAFT_FUZZ_TMP (scripts/fuzz puts it in the build folder) or the system's
// temporary folder, and removed at a normal exit.
inline const std::filesystem::path& Workspace() {
    static const std::filesystem::path folder = [] {
        const char* base = std::getenv("HEELCRAFT_FUZZ_TMP");
        std::filesystem::path root =
            base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
        std::filesystem::create_directories(root);
        std::string pattern = (root / "fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        std::filesystem::path made(pattern);
        std::filesystem::create_directories(made / "assets");
        std::filesystem::create_directories(made / "data");
        // Quiet while fuzzing; HEELCRAFT_FUZZ_LOG=1 shows what a replayed input logs.
        const char* log = std::getenv("HEELCRAFT_FUZZ_LOG");
        engine::Log::SetConsoleEnabled(log && std::string_view(log) == "1");
        engine::Resources::SetAssetsPath((made / "assets").string());
        engine::Application::SetPersistentDataPath((made / "data").string());
        static const std::filesystem::path removed = made;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removed, ignored);
        });
        return made;
    }();
    return folder;
}

inline std::filesystem::path Assets() { return Workspace() / "assets"; }

// Writes `size` bytes to assets/<relative>, making its folders.
inline void WriteAsset(std::string_view relative, const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path path = Assets() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A shipped file from the source tree, copied into the workspace's assets.
inline void CopyContent(std::string_view relative) {
    const std::filesystem::path from =
        std::filesystem::path(HEELCRAFT_SOURCE_DIR) / "content" / relative;
    const std::filesystem::path to = Assets() / relative;
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace fuzz
