// TempDataFolder: a fresh persistent data folder for one test, as on a first start: the
// preferences store opens an empty database there. Restart() closes the store so the next
// read opens the same folder again, as a new start of the app would.
#pragma once

#include <filesystem>
#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "support/TempFolder.h"

namespace testing_support {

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
