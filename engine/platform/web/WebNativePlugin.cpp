// The browser's stand-in for the phone's plug-in: the desktop's answers (no adverts, remote
// values from "native-values.txt"), with the page doing what the desktop hands to the
// system. A link opens in a new tab; a shared picture (or 3D file) goes to the browser's
// share sheet (the Web Share API) where there is one, else it downloads; "Exit" leaves the page as
// it is, since a page cannot close its own tab, and tells the player how to leave.
#include <emscripten.h>

#include <exception>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/DesktopNativePlugin.h"
#include "engine/platform/FileSystem.h"

namespace engine {

namespace {

// clang-format off
// Without "noopener" so the answer says whether the tab opened; the new page is then cut
// off from this one by hand.
EM_JS(int, OpenTab, (const char* url), {
    var opened = window.open(UTF8ToString(url), "_blank");
    if (!opened) return 0;
    opened.opener = null;
    return 1;
});
// clang-format on

// clang-format off
EM_JS(void, ShareFile, (const char* name, const char* type, const void* bytes, int size,
                        const char* text), {
    var file = new File([HEAPU8.slice(bytes, bytes + size)], UTF8ToString(name),
                        {type: UTF8ToString(type)});
    var words = UTF8ToString(text);
    var download = function() {
        var link = document.createElement("a");
        link.href = URL.createObjectURL(file);
        link.download = file.name;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
        console.log("heelcraft: share: " + file.name + " downloaded");
    };
    if (navigator.canShare && navigator.canShare({files: [file]})) {
        navigator.share({files: [file], text: words}).then(function() {
            console.log("heelcraft: share: " + file.name + " shared");
        }, download);
    } else {
        download();
    }
});
// clang-format on

// clang-format off
EM_JS(void, ShowNote, (const char* text), {
    if (Module.heelcraftNote) Module.heelcraftNote(UTF8ToString(text));
});
// clang-format on

class WebNativePlugin final : public DesktopNativePlugin {
protected:
    bool Launch(const std::string& url) override {
        if (!OpenTab(url.c_str())) {
            Log::Warning("OpenURL: " + url + " (the browser blocked the new tab)");
            return false;
        }
        Log::Info("OpenURL: " + url + " (a new tab)");
        return true;
    }

    void Exit() override {
        Log::Info("Native plug-in: Exit: a page cannot close its tab; it stays on the menu");
        ShowNote("To leave Heelcraft, close this tab.");
    }

    // The copy stays in the data folder's "shared/" (as a headless desktop keeps it), so the
    // player keeps it should the share sheet or the download be declined.
    std::string Share(const std::filesystem::path& file, const std::string& text) override {
        const std::filesystem::path copy =
            SharePicture(file, std::filesystem::path(Application::persistentDataPath()) / "shared");
        if (copy.empty()) return {};
        try {
            const std::string bytes = FileSystem::ReadFile(copy);
            const std::string name = copy.filename().string();
            const char* type = copy.extension() == ".glb" ? "model/gltf-binary" : "image/png";
            ShareFile(name.c_str(), type, bytes.data(), static_cast<int>(bytes.size()),
                      text.c_str());
            Log::Info("Share: " + name + " handed to the browser");
            return name + " (the browser's downloads)";
        } catch (const std::exception& e) {
            Log::Warning(std::string("Share: ") + e.what() + "; not handed to the browser");
            return copy.string();
        }
    }
};

}  // namespace

std::unique_ptr<NativePlugin> NativePlugin::CreateDefault() {
    return std::make_unique<WebNativePlugin>();
}

}  // namespace engine
