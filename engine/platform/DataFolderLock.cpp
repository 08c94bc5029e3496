#include "engine/platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

struct Held {
    int fd = -1;
    std::filesystem::path folder;
};

Held& TheLock() {
    static Held held;
    return held;
}

}  // namespace

bool DataFolderLock::Acquire(const std::filesystem::path& folder, std::string& why) {
    Held& held = TheLock();
    if (held.fd >= 0 && held.folder == folder) return true;
    Release();
    const std::filesystem::path file = folder / kFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot open " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        const int error = errno;
        ::close(fd);
        why = error == EWOULDBLOCK ? "another Heelcraft is using the data folder " + folder.string()
                                   : "cannot lock " + file.string() + ": " + std::strerror(error);
        return false;
    }
    held.fd = fd;
    held.folder = folder;
    return true;
}

void DataFolderLock::Release() {
    Held& held = TheLock();
    if (held.fd >= 0) ::close(held.fd);
    held = {};
}

}  // namespace engine
