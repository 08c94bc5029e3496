#include "game/catalogue/SavedDesignFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"

namespace game {

namespace fs = std::filesystem;

// Works byte by byte, so a letter outside ASCII fails and the size limit counts bytes. The empty
// name passes because the loop has nothing to reject.
bool SavedDesignFiles::IsPlainName(std::string_view user) {
    if (user.size() > kMaxUserName || user == "." || user == "..") return false;
    for (char c : user) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == ' ';
        if (!ok) return false;
    }
    return true;
}

std::string SavedDesignFiles::CurrentUser() {
    return engine::PlayerPrefs::HasKey(kUserKey) ? engine::PlayerPrefs::GetString(kUserKey) : "";
}

std::string SavedDesignFiles::Stem(std::string_view user, int number) {
    if (!IsPlainName(user))
        throw std::invalid_argument("user name '" + std::string(user) + "' is not a plain name");
    // A name may hold underscores itself, so the number follows the last one: "a_b" and 7 give
    // "a_b_7".
    return std::string(user) + "_" + std::to_string(number);
}

fs::path SavedDesignFiles::Folder() {
    const fs::path folder =
        engine::FileSystem::JoinUnder(engine::Application::persistentDataPath(), kFolder);
    engine::FileSystem::EnsureFolder(folder);
    return folder;
}

fs::path SavedDesignFiles::ThumbnailFolder() {
    const fs::path folder = engine::FileSystem::JoinUnder(Folder(), kThumbnails);
    engine::FileSystem::EnsureFolder(folder);
    return folder;
}

fs::path SavedDesignFiles::IndexFile() { return Folder() / kIndexName; }

fs::path SavedDesignFiles::DesignFile(std::string_view user, int number) {
    return engine::FileSystem::JoinUnder(Folder(), Stem(user, number) + ".xml");
}

fs::path SavedDesignFiles::ThumbnailFile(std::string_view user, int number) {
    return engine::FileSystem::JoinUnder(ThumbnailFolder(), Stem(user, number) + ".png");
}

std::string SavedDesignFiles::FormatDate(std::chrono::local_seconds date) {
    using namespace std::chrono;
    // Rounding down to midnight keeps the time of day from going negative for dates before 1970.
    const local_days day = floor<days>(date);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> time{date - day};
    // Hour 0 becomes 12, 12 stays 12 and 15 becomes 3, so 15:04:05 is written "03:04:05" and
    // ParseDate returns 03:04:05.
    int hour = static_cast<int>(time.hours().count()) % 12;
    if (hour == 0) hour = 12;
    char text[32];
    std::snprintf(text, sizeof text, "%02u.%02u.%04d %02d:%02d:%02d",
                  static_cast<unsigned>(ymd.day()), static_cast<unsigned>(ymd.month()),
                  static_cast<int>(ymd.year()), hour, static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

std::chrono::local_seconds SavedDesignFiles::ParseDate(const std::string& text) {
    using namespace std::chrono;
    unsigned d = 0, mo = 0, y = 0, h = 0, mi = 0, s = 0;
    int consumed = 0;
    // sscanf alone would take signs and blanks where digits belong.
    constexpr std::string_view kMask = "dd.dd.dddd dd:dd:dd";
    // The length is compared first, since the loop indexes the text by positions of the mask.
    bool shaped = text.size() == kMask.size();
    for (std::size_t i = 0; shaped && i < kMask.size(); ++i)
        shaped = kMask[i] == 'd' ? text[i] >= '0' && text[i] <= '9' : text[i] == kMask[i];
    if (!shaped ||
        std::sscanf(text.c_str(), "%2u.%2u.%4u %2u:%2u:%2u%n", &d, &mo, &y, &h, &mi, &s,
                    &consumed) != 6 ||
        consumed != 19 || h < 1 || h > 12 || mi > 59 || s > 59)
        throw std::invalid_argument("date \"" + text + "\" is not dd.MM.yyyy hh:mm:ss");
    const year_month_day day{year(static_cast<int>(y)), month(mo), std::chrono::day(d)};
    // The ranges above cover the time alone; this rejects days such as 31.02.2024.
    if (!day.ok()) throw std::invalid_argument("date \"" + text + "\" is not a calendar day");
    return local_days(day) + hours(h % 12) + minutes(mi) + seconds(s);
}

namespace {

std::chrono::local_seconds LocalDate(std::time_t t) {
    using namespace std::chrono;
    std::tm local{};
    localtime_r(&t, &local);
    const year_month_day day{year(local.tm_year + 1900), month(local.tm_mon + 1),
                             std::chrono::day(local.tm_mday)};
    return local_days(day) + hours(local.tm_hour) + minutes(local.tm_min) +
           seconds(std::min(local.tm_sec, 59));
}

}  // namespace

std::chrono::local_seconds SavedDesignFiles::Now() {
    return LocalDate(std::chrono::system_clock::to_time_t(engine::Clock::Now()));
}

std::chrono::local_seconds SavedDesignFiles::FileDate(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        throw std::runtime_error("cannot read the date of " + file.string() + ": " +
                                 std::strerror(errno));
    return LocalDate(info.st_mtime);
}

std::optional<std::pair<std::string, int>> SavedDesignFiles::ParseDesignFileName(
    std::string_view name) {
    constexpr std::string_view kExtension = ".xml";
    if (name.size() <= kExtension.size() ||
        name.substr(name.size() - kExtension.size()) != kExtension)
        return std::nullopt;
    const std::string_view stem = name.substr(0, name.size() - kExtension.size());
    const std::size_t bar = stem.rfind('_');
    if (bar == std::string_view::npos) return std::nullopt;
    const std::string_view digits = stem.substr(bar + 1);
    int number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec != std::errc() || end != digits.data() + digits.size() || number < 1)
        return std::nullopt;
    std::string user(stem.substr(0, bar));
    // "guest_01" or "guest_+1" would read as 1 but is not the file of design 1.
    if (!IsPlainName(user) || Stem(user, number) != stem) return std::nullopt;
    return std::pair{std::move(user), number};
}

}  // namespace game
