// TempDataFolder: a fresh persistent data folder for one test, as on a first start.
//
// Points the app's data folder at a new temporary folder, so the preferences store opens
// an empty database there; on destruction closes the store and removes the folder.
// Restart() closes the store so the next read opens the same folder again, as a new
// start of the app would.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"

namespace testing_support {

class TempDataFolder {
public:
    TempDataFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "heelcraft-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        engine::PlayerPrefs::Close();
        engine::Application::SetPersistentDataPath(path_.string());
    }
    ~TempDataFolder() {
        engine::PlayerPrefs::Close();
        engine::Application::SetPersistentDataPath({});
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void Restart() const { engine::PlayerPrefs::Close(); }

private:
    std::filesystem::path path_;
};

}  // namespace testing_support
