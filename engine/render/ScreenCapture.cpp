#include "engine/render/ScreenCapture.h"

#include <exception>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
struct Pending {
    std::vector<std::string> paths;
    // Zero means no hook is installed.
    int hook = 0;
};
Pending& P() {
    static Pending p;
    return p;
}

void WritePending() {
    Pending& p = P();
    auto paths = std::move(p.paths);
    p.paths.clear();
    Runtime::RemoveHook(p.hook);
    p.hook = 0;
    try {
        RenderTexture* previous = RenderTexture::active();
        RenderTexture::SetActive(nullptr);
        const auto frame = ScreenCapture::CaptureScreenshotAsTexture();
        RenderTexture::SetActive(previous);
        const auto png = frame->EncodeToPNG();
        const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
        for (const std::string& path : paths) {
            // A play names its pictures' folder ("whole-game/01.png"): made where missing.
            if (const auto folder = std::filesystem::path(path).parent_path(); !folder.empty())
                FileSystem::EnsureFolder(folder);
            FileSystem::WriteFileAtomic(path, bytes);
            Log::Info("screenshot written to " + path);
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("screenshot failed: ") + e.what());
    }
}
}  // namespace

void ScreenCapture::CaptureScreenshot(const std::string& path) {
    Pending& p = P();
    // Requests made before the hook runs share one hook and one frame.
    p.paths.push_back(path);
    // A render hook added now runs after the renderer's, which was attached first.
    if (!p.hook) p.hook = Runtime::AddHook(Runtime::Phase::Render, &WritePending);
}

bool ScreenCapture::pending() { return !P().paths.empty(); }

std::unique_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
    const int w = Screen::width(), h = Screen::height();
    auto frame = std::make_unique<Texture2D>(w, h, TextureFormat::RGB24, false);
    frame->ReadPixels({0, 0, static_cast<float>(w), static_cast<float>(h)}, 0, 0);
    return frame;
}

}  // namespace engine
