// TempFolder: a new empty temporary folder, removed at the end.
// TempDataFolder: a fresh persistent data folder for one test, as on a first start: the
// preferences store opens an empty database there. Restart() closes the store so the next
// read opens the same folder again, as a new start of the app would.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"

namespace testing_support {

// A new empty temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "heelcraft-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class TempDataFolder : public TempFolder {
public:
    TempDataFolder() {
        engine::PlayerPrefs::Close();
        engine::Application::SetPersistentDataPath(path().string());
    }
    ~TempDataFolder() {
        engine::PlayerPrefs::Close();
        engine::Application::SetPersistentDataPath({});
    }

    void Restart() const { engine::PlayerPrefs::Close(); }
};

}  // namespace testing_support
