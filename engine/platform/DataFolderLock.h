// DataFolderLock: one game owns a data folder at a time. Two games saving into one folder
// would each write the design index from their own list, dropping the other's designs,
// and give two designs one number; the second game to start therefore stops before it
// writes anything.
//
// On the desktop the lock is an advisory lock (flock) on the file "heelcraft.lock" in the
// folder, held until the process ends, so a crash never leaves it taken. A backend with no
// such lock (a browser's one tab per origin) supplies its own DataFolderLock.cpp.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "heelcraft.lock";

    // Takes the lock on `folder` for this process (a second call for the same folder holds
    // it still; a call for another folder lets the first one go). False, with the reason
    // in `why`, when another process holds it or the lock file cannot be opened.
    static bool Acquire(const std::filesystem::path& folder, std::string& why);
    // Lets the folder go (tests; the process's end does it otherwise).
    static void Release();
};

}  // namespace engine
