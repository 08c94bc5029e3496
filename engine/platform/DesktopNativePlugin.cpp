#include "engine/platform/DesktopNativePlugin.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/Display.h"
#include "engine/platform/FileSystem.h"

// POSIX leaves this declaration to the program; Launch passes it on so that xdg-open gets the
// game's environment.
extern char** environ;

namespace engine {

namespace {

std::string Quoted(std::string_view method, const std::vector<std::string>& arguments) {
    std::string line = "Native plug-in: " + std::string(method) + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i)
        line += (i ? ", \"" : "\"") + arguments[i] + "\"";
    return line + ")";
}

constexpr std::array<std::string_view, 3> kShareMethods = {"ShareToAll", "ShareToTwitter",
                                                           "ShareModel"};

// False both for a headless display and for no display at all; sharing and opening addresses
// depend on it.
bool WindowShown() {
    const Display* display = Display::current();
    return display && !display->headless();
}

// $XDG_PICTURES_DIR, else the user-dirs.dirs entry, else ~/Pictures; empty without a home.
std::filesystem::path PicturesFolder() {
    if (const char* set = std::getenv("XDG_PICTURES_DIR"); set && *set) return set;
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path dirs =
        std::filesystem::path(config && *config ? config : std::string(home) + "/.config") /
        "user-dirs.dirs";
    std::ifstream in(dirs);
    for (std::string line; std::getline(in, line);) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        // The key already ends in a quote, so a line cut off right after it would pass the last
        // test; the length check rejects it before the subtraction below can wrap around.
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // "$HOME" is five characters: with the home /home/a, "$HOME/Bilder" becomes
        // /home/a/Bilder.
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        // A relative or empty entry is passed over and the search goes on; with no usable line,
        // ~/Pictures is the answer.
        if (!value.empty() && value.front() == '/') return value;
    }
    return std::filesystem::path(home) / "Pictures";
}

// "Heelcraft-2026-03-14-093000" on the local wall clock.
std::string DatedName(Clock::TimePoint time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    std::strftime(text, sizeof text, "Heelcraft-%Y-%m-%d-%H%M%S", &local);
    return text;
}

void Answer(const char* method, std::string text) {
    NativePlugin::Post(DesktopNativePlugin::kReceiver, method, std::move(text));
}

void EndThePlay() {
    const Display* display = Display::current();
    // The display only decides the wording of the log; the quit request is the same in both cases.
    if (display && !display->headless()) Log::Info("Native plug-in: Exit: the program quits");
    else Log::Info("Native plug-in: Exit: headless, the play ends normally");
    Runtime::RequestQuit();
}

}  // namespace

void DesktopNativePlugin::Listen(std::string_view receiver) {
    Log::Info("Native plug-in: listening to '" + std::string(receiver) + "'");
    if (receiver == kReceiver) Answer("onCMSReady", "true");
}

void DesktopNativePlugin::Call(std::string_view method, const std::vector<std::string>& arguments) {
    Log::Info(Quoted(method, arguments));
    const auto needs = [&](std::size_t count) {
        if (arguments.size() >= count) return true;
        Log::Warning("Native plug-in: " + std::string(method) + " needs " + std::to_string(count) +
                     " texts, got " + std::to_string(arguments.size()) + "; no answer");
        return false;
    };
    if (method == "startAction") {
        if (needs(1) && arguments[0] == "Exit") Exit();
    } else if (method == "showBanner") {
        Answer("BannerAlert", "Unavailable");
    } else if (method == "isVideoReady") {
        Answer("VideoADAlert", "NotReady");
    } else if (method == "IsInterstitialReady" || method == "ShowKorvaniCMSInterstitial") {
        if (needs(1)) Answer("InterstitialStatus", "NotReady#" + arguments[0]);
    } else if (method == "isActionLoaded") {
        if (needs(1)) Answer("isActionLoadedResult", "NotReady#" + arguments[0]);
    } else if (method == "getCurrentTimeFromServer") {
        Answer("CurrentTime", FormatServerTime(Clock::Now()));
    } else if (method == "getValue") {
        if (needs(2))
            Answer("ValueFromServer",
                   arguments[0] + "#" + arguments[1] + "#" + ReadValue(arguments[0], arguments[1]));
    } else if (method == "getValueFromServer") {
        if (needs(2))
            Answer("ReturnedValueFromServer",
                   ReadValue(arguments[0], arguments[1]) + "#" + arguments[0] + "#" + arguments[1]);
    } else if (IsShareMethod(method)) {
        if (needs(1)) {
            const std::string where =
                Share(arguments[0], arguments.size() > 1 ? arguments[1] : std::string());
            // The model's copy is told back: the game says where it went.
            if (method == "ShareModel") Answer("ModelShared", where);
        }
    } else if (method != "hideBanner" && method != "getNativeId") {
        Log::Warning("Native plug-in: no method '" + std::string(method) + "'");
    }
}

std::string DesktopNativePlugin::ReadValue(std::string_view option, std::string_view field) {
    const std::filesystem::path path =
        std::filesystem::path(Application::persistentDataPath()) / kValuesFile;
    // Opened afresh on each call, so an edit to the file counts from the next request.
    std::ifstream in(path);
    if (!in) {
        Log::Info("Native plug-in: no " + path.string() + "; " + std::string(option) + "/" +
                  std::string(field) + " reads " + kUnknownValue);
        return kUnknownValue;
    }
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::istringstream words(line);
        std::string first, second, value;
        // Only a # that starts the first word makes a comment; one inside the value is kept.
        if (!(words >> first) || first.front() == '#') continue;
        // Skipping the blanks here lets getline take the rest with its inner spaces: "Shop Offer
        // 3 gems" gives the value "3 gems". If a word is missing, `value` stays empty and the line
        // is rejected below.
        words >> second >> std::ws;
        std::getline(words, value);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
        if (second.empty() || value.empty()) {
            Log::Warning(path.string() + ":" + std::to_string(number) +
                         ": expected OPTION FIELD VALUE; line skipped");
            continue;
        }
        // The first matching line wins; later duplicates are not reached.
        if (first == option && second == field) return value;
    }
    Log::Info("Native plug-in: " + path.string() + " has no value for " + std::string(option) +
              "/" + std::string(field) + "; it reads " + kUnknownValue);
    return kUnknownValue;
}

std::string DesktopNativePlugin::FormatServerTime(Clock::TimePoint time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    // tm_mon counts from 0 and tm_year from 1900: months 2 and years 126 print as 03 and 2026.
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", utc.tm_mday, utc.tm_mon + 1,
                  utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

}  // namespace engine

namespace engine {

bool DesktopNativePlugin::IsShareMethod(std::string_view method) {
    for (std::string_view m : kShareMethods)
        if (m == method) return true;
    return false;
}

std::filesystem::path DesktopNativePlugin::ShareFolder() {
    const std::filesystem::path pictures =
        WindowShown() ? PicturesFolder() : std::filesystem::path();
    // An empty path means no window or no home folder, and both fall back to the data folder.
    if (!pictures.empty()) return pictures / "Heelcraft";
    return std::filesystem::path(Application::persistentDataPath()) / "shared";
}

std::filesystem::path DesktopNativePlugin::SharePicture(const std::filesystem::path& picture,
                                                        const std::filesystem::path& into) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(picture, ec)) {
        Log::Warning("Share: no picture at " + picture.string() + "; nothing shared");
        return {};
    }
    try {
        const std::string bytes = FileSystem::ReadFile(picture);
        const std::filesystem::path folder = into.empty() ? ShareFolder() : into;
        FileSystem::EnsureFolder(folder);
        const std::string stem = DatedName(Clock::Now());
        const std::string extension = picture.extension().string();
        std::filesystem::path target = folder / (stem + extension);
        for (int n = 2; std::filesystem::exists(target, ec); ++n)
            target = folder / (stem + "-" + std::to_string(n) + extension);
        FileSystem::WriteFileAtomic(target, bytes);
        Log::Info("Share: the picture is in " + target.string());
        return target;
    } catch (const std::exception& e) {
        Log::Warning(std::string("Share: ") + e.what() + "; nothing shared");
        return {};
    }
}

void DesktopNativePlugin::Exit() { EndThePlay(); }

std::string DesktopNativePlugin::Share(const std::filesystem::path& file, const std::string&) {
    return SharePicture(file).string();
}

bool DesktopNativePlugin::Launch(const std::string& url) {
    if (!WindowShown()) {
        Log::Info("OpenURL: " + url + " (no window: recorded, not opened)");
        return false;
    }
    // Straight to the program with the address as its only argument: no shell reads it.
    std::string program = "xdg-open";
    // argv needs writable char pointers, hence the local copies.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself rather than setting errno. Success means that
    // the program was started, not that a page opened.
    if (const int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ)) {
        Log::Warning("OpenURL: cannot run xdg-open for " + url + ": " + std::strerror(error));
        return false;
    }
    // Reaped beside the game, which never waits for the browser.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    Log::Info("OpenURL: " + url);
    return true;
}

}  // namespace engine
