// ResidentBytes: the memory this process holds now (its resident pages).
#pragma once

#include <unistd.h>

#include <cstddef>
#include <fstream>

namespace testing_support {

inline std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace testing_support
