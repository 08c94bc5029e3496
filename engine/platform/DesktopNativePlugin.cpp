#include "engine/platform/DesktopNativePlugin.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/Display.h"

namespace engine {

namespace {

std::string Quoted(std::string_view method, const std::vector<std::string>& arguments) {
    std::string line = "Native plug-in: " + std::string(method) + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i)
        line += (i ? ", \"" : "\"") + arguments[i] + "\"";
    return line + ")";
}

void Answer(const char* method, std::string text) {
    NativePlugin::Post(DesktopNativePlugin::kReceiver, method, std::move(text));
}

void EndThePlay() {
    const Display* display = Display::current();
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
        if (needs(1) && arguments[0] == "Exit") EndThePlay();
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
    } else if (method != "hideBanner" && method != "getNativeId") {
        Log::Warning("Native plug-in: no method '" + std::string(method) + "'");
    }
}

std::string DesktopNativePlugin::ReadValue(std::string_view option, std::string_view field) {
    const std::filesystem::path path =
        std::filesystem::path(Application::persistentDataPath()) / kValuesFile;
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
        if (!(words >> first) || first.front() == '#') continue;
        words >> second >> std::ws;
        std::getline(words, value);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
        if (second.empty() || value.empty()) {
            Log::Warning(path.string() + ":" + std::to_string(number) +
                         ": expected OPTION FIELD VALUE; line skipped");
            continue;
        }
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
    std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", utc.tm_mday, utc.tm_mon + 1,
                  utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

}  // namespace engine
