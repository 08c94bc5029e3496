// SystemInfo: facts about the device the game adapts to (it lowers texture quality on
// devices with little memory).
#pragma once

#include <cstddef>
#include <string>

namespace engine {

class SystemInfo {
public:
    // Physical memory in MB (MemTotal of /proc/meminfo on Linux); 0 when unknown.
    static int systemMemorySize();
    // Parses the text of a /proc/meminfo file; 0 when it has no MemTotal line.
    static int ParseMemTotalMegabytes(const std::string& meminfo);
    // The resident pages this process holds itself (RssAnon of /proc/self/status: heaps,
    // the driver's buffers and compiled shaders), not those mapped from files (code, fonts,
    // models), which are clean and go whenever the kernel wants them; 0 when unknown.
    static std::size_t privateResidentBytes();
    // "Linux", "Android", ... as Application::platform.
    static std::string operatingSystem();
    // The GL renderer of the current display, "" without one.
    static std::string graphicsDeviceName();
};

}  // namespace engine
