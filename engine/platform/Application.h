// Application: facts about the running app that the game asks for by name: the
// persistent data folder (preferences, saved designs, pictures), the app's own data
// folder and the platform name.
//
// The data folder is a setting: SetPersistentDataPath (the app passes --data-dir, tests
// a temporary folder), else $HEELCRAFT_DATA_DIR, else $XDG_DATA_HOME/heelcraft, else
// ~/.local/share/heelcraft. It is created when first asked for.
#pragma once

#include <string>

namespace engine {

class Application {
public:
    // The persistent data folder, created when missing.
    static const std::string& persistentDataPath();
    // Overrides the data folder; an empty path goes back to the default search.
    static void SetPersistentDataPath(std::string path);
    // The app's own (shipped) data folder: the assets folder.
    static std::string dataPath();
    // "Linux", "Windows", "macOS", "Android", "iOS" or "Web".
    static std::string platform();
    // The frame rate the main loop aims for; -1: as fast as the display allows.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace engine
