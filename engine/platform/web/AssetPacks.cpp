#include "engine/platform/AssetPacks.h"

#include <emscripten.h>

#include <string>
#include <vector>

// The page's packs (app/web/packs.js); a page without them (a bare test page) has every
// file it will read already.
namespace {

// clang-format off
EM_JS(int, PageNeed, (const char* folder), {
    return Module.heelcraftPacks ? (Module.heelcraftPacks.need(UTF8ToString(folder)) ? 1 : 0) : 1;
});
EM_JS(void, PageAhead, (const char* folder, int first), {
    if (Module.heelcraftPacks) Module.heelcraftPacks.ahead(UTF8ToString(folder), first !== 0);
});
EM_JS(int, PageArriving, (const char* path, int shows), {
    return Module.heelcraftPacks && Module.heelcraftPacks.arriving(UTF8ToString(path), shows !== 0) ? 1 : 0;
});
EM_JS(int, PageWaiting, (), {
    return Module.heelcraftPacks && Module.heelcraftPacks.waiting() ? 1 : 0;
});
// clang-format on

std::vector<std::function<void()>>& Listeners() {
    static std::vector<std::function<void()>> listeners;
    return listeners;
}

}  // namespace

// The page calls this once a pack's files are in the file system.
extern "C" EMSCRIPTEN_KEEPALIVE void heelcraft_pack_landed() {
    for (const auto& landed : Listeners()) landed();
}

namespace engine::AssetPacks {

bool Need(std::string_view folder) { return PageNeed(std::string(folder).c_str()) != 0; }
void Ahead(std::string_view folder, bool first) {
    PageAhead(std::string(folder).c_str(), first ? 1 : 0);
}
bool Arriving(std::string_view path, bool shows) {
    return PageArriving(std::string(path).c_str(), shows ? 1 : 0) != 0;
}
bool waiting() { return PageWaiting() != 0; }

void OnLanded(std::function<void()> landed) { Listeners().push_back(std::move(landed)); }

}  // namespace engine::AssetPacks
