#include "engine/core/Check.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The path from the source root ("game/shell/Menu.cpp"), whatever folder the build ran in.
std::string_view FromSourceRoot(std::string_view file) {
    std::size_t first = std::string_view::npos;
    for (std::string_view root : {"/engine/", "/game/", "/content/", "/app/", "/tests/"})
        first = std::min(first, file.find(root));
    return first == std::string_view::npos ? file : file.substr(first + 1);
}

}  // namespace

void ReportFailedCheck(const char* file, int line, const char* condition) {
    Log::Error("check failed: " + std::string(FromSourceRoot(file)) + ":" + std::to_string(line) +
               ": " + condition);
}

}  // namespace engine
