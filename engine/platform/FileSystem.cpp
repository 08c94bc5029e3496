#include "engine/platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <system_error>

#include "engine/platform/Clock.h"
#include "engine/platform/Persistence.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTemporaryMark = ".tmp";

[[noreturn]] void Fail(const char* what, const fs::path& path, int error) {
    throw std::runtime_error(std::string(what) + " " + path.string() + ": " + std::strerror(error));
}

// Writes everything, retrying short writes and interrupted calls.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

void FileSystem::WriteFileAtomic(const fs::path& target, std::string_view bytes) {
    static std::atomic<unsigned> counter{0};
    fs::path temp = target;
    temp += kTemporaryMark + std::to_string(::getpid()) + "_" + std::to_string(counter++);

    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail("cannot write", target, errno);
    // fsync before the rename: otherwise a power cut can leave the new name on an empty file.
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        Fail("cannot write", target, error);
    }
    if (::close(fd) != 0 || ::rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        Fail("cannot replace", target, error);
    }
    SyncFolder(target.has_parent_path() ? target.parent_path() : fs::path("."));
}

bool FileSystem::IsTemporaryName(std::string_view name) {
    const std::size_t at = name.rfind(kTemporaryMark);
    if (at == std::string_view::npos || at == 0) return false;
    const std::string_view tail = name.substr(at + std::strlen(kTemporaryMark));
    const std::size_t bar = tail.find('_');
    auto digits = [](std::string_view s) {
        return !s.empty() &&
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return bar != std::string_view::npos && digits(tail.substr(0, bar)) &&
           digits(tail.substr(bar + 1));
}

std::vector<std::string> FileSystem::RemoveStrayTemporaries(const fs::path& folder) {
    std::vector<std::string> removed;
    // Our own pid's files may be a write in flight on another thread.
    const std::string ours = kTemporaryMark + std::to_string(::getpid()) + "_";
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (!IsTemporaryName(name) || name.find(ours) != std::string::npos) continue;
        std::error_code type;
        if (!e.is_regular_file(type)) continue;
        if (std::error_code gone; fs::remove(e.path(), gone)) removed.push_back(name);
    }
    return removed;
}

fs::path FileSystem::MoveAside(const fs::path& path, std::string_view why) {
    const std::time_t now = std::chrono::system_clock::to_time_t(Clock::Now());
    std::tm local{};
    localtime_r(&now, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y%m%d-%H%M%S", &local);
    const std::string stem = path.filename().string() + "." + std::string(why) + "-" + date;
    fs::path aside = path.parent_path() / stem;
    std::error_code ec;
    for (int n = 2; fs::symlink_status(aside, ec).type() != fs::file_type::not_found; ++n)
        aside = path.parent_path() / (stem + "-" + std::to_string(n));
    if (::rename(path.c_str(), aside.c_str()) != 0) Fail("cannot move aside", path, errno);
    SyncFolder(path.has_parent_path() ? path.parent_path() : fs::path("."));
    return aside;
}

void FileSystem::SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) Fail("cannot open folder", folder, errno);
    // EINVAL: a file system that has nothing to sync for a folder.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        const int error = errno;
        ::close(fd);
        Fail("cannot sync folder", folder, error);
    }
    ::close(fd);
    // Renamed and synced: what must last (the browser copies it to its storage).
    Persistence::Changed();
}

// Read into a string of the file's size at once: grown as a stream grows it, a
// megabyte's picture went through a dozen copies and as many fresh pages.
std::string FileSystem::ReadFile(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail("cannot open", path, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        Fail("cannot read", path, error);
    }
    std::string bytes;
    // One byte more than the size, so a file grown since is read on to its end.
    bytes.resize(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            Fail("cannot read", path, error);
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(filled);
    return bytes;
}

fs::path FileSystem::JoinUnder(const fs::path& folder, std::string_view relative) {
    const fs::path rel(relative);
    if (relative.empty() || rel.is_absolute() || rel.has_root_name() || rel.has_root_directory())
        throw std::invalid_argument("path '" + std::string(relative) + "' is not a name under " +
                                    folder.string());
    for (const fs::path& piece : rel)
        if (piece == "..")
            throw std::invalid_argument("path '" + std::string(relative) + "' leaves " +
                                        folder.string());
    return folder / rel;
}

void FileSystem::EnsureFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) Fail("cannot create folder", folder, ec.value());
}

}  // namespace engine
