#include "engine/platform/SystemInfo.h"

#include <fstream>
#include <sstream>

#include "engine/platform/Application.h"
#include "engine/platform/Display.h"

namespace engine {

int SystemInfo::ParseMemTotalMegabytes(const std::string& meminfo) {
    std::istringstream in(meminfo);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("MemTotal:", 0) != 0) continue;
        // 9 is the length of "MemTotal:". Extraction skips the padding, so "MemTotal:   2048000
        // kB" gives 2048000 / 1024 = 2000.
        std::istringstream fields(line.substr(9));
        long long amount = 0;
        std::string unit;
        if (!(fields >> amount)) return 0;
        fields >> unit;
        // A missing unit counts as kB; an unknown one falls through to 0.
        if (unit == "kB" || unit.empty()) return static_cast<int>(amount / 1024);
        if (unit == "MB") return static_cast<int>(amount);
        if (unit == "GB") return static_cast<int>(amount * 1024);
        return 0;
    }
    return 0;
}

int SystemInfo::systemMemorySize() {
    // Computed once per process, so a file that could not be opened stays 0 for later calls too.
    static const int megabytes = [] {
        std::ifstream file("/proc/meminfo");
        if (!file) return 0;
        std::stringstream text;
        text << file.rdbuf();
        return ParseMemTotalMegabytes(text.str());
    }();
    return megabytes;
}

std::size_t SystemInfo::privateResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("RssAnon:", 0) == 0) return std::stoull(line.substr(8)) * 1024;
    return 0;
}

std::string SystemInfo::operatingSystem() { return Application::platform(); }

std::string SystemInfo::graphicsDeviceName() {
    Display* display = Display::current();
    return display ? display->rendererName() : std::string();
}

}  // namespace engine
