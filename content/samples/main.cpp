// heelcraft_samples: the thumbnails of the sample designs shipped with the game, drawn
// from the design files themselves. Every design of the samples' index
// (<assets>/XML/SAVED_DESIGNS/StartSave.xml) is put on the game's own stand the way the
// load screen puts it there, and the centre square of the frame is scaled to 256 x 256
// as a save's thumbnail is, into <assets>/XML/SAVED_DESIGNS/thumbnails/<user>_<n>.png.
//
//   heelcraft_samples --assets DIR
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/Display.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Resources.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneLoader.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/SavedDesignFiles.h"
#include "game/decorations/AccessoriesMenager.h"
#include "game/lists/ScrollItem.h"
#include "game/model/ModelMenager.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    std::string assets;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--assets" && i + 1 < argc) assets = argv[++i];
        else break;
    }
    if (assets.empty()) {
        std::fputs("usage: heelcraft_samples --assets DIR\n", stderr);
        return 2;
    }
    engine::Log::SetConsoleEnabled(false);
    engine::Log::AddSink([](const engine::LogLine& line) {
        if (line.level != engine::LogLevel::Info)
            std::fprintf(stderr, "heelcraft_samples: %s\n", line.text.c_str());
    });
    // The same bytes every build (see heelcraft_pictures).
    setenv("LP_NUM_THREADS", "1", 0);
    try {
        engine::Resources::SetAssetsPath(assets);
        // A data folder of its own: the player record the model component reads at start.
        const fs::path data =
            fs::temp_directory_path() / ("heelcraft-samples-" + std::to_string(getpid()));
        engine::FileSystem::EnsureFolder(data);
        engine::Application::SetPersistentDataPath(data.string());

        // The game's own screen shape, so a sample is framed as a player's save is.
        const int width = 1280, height = 720;
        auto display = engine::Display::CreateHeadless(width, height);
        engine::Graphics::Attach();
        engine::Scene scene("Samples");
        if (!engine::SceneLoader::LoadFile(assets + "/scenes/ShoeStand.xml"))
            throw std::runtime_error("cannot load " + assets + "/scenes/ShoeStand.xml");
        engine::GameObject* camera =
            engine::GameObject::Find("ShoeStandScene/HolderCamera/SceneCamera");
        if (!camera) throw std::runtime_error("the stand has no SceneCamera");
        // As the game scene prepares the stand: every part hidden until a design shows
        // it, the camera as far out as on the build screens.
        if (engine::GameObject* shoes =
                engine::GameObject::Find("ShoeStandScene/RotationHolder/Shoes"))
            for (engine::Renderer* r : shoes->GetComponentsInChildren<engine::Renderer>(true))
                r->SetEnabled(false);
        camera->AddComponent<game::ModelMenager>();
        auto* decorations = camera->AddComponent<game::AccessoriesMenager>();
        decorations->zoomOUTShoe = 36;
        decorations->zoomOUTAccessory = 36;
        engine::Runtime::StepFrames(2);

        const fs::path out = fs::path(assets) / "XML/SAVED_DESIGNS/thumbnails";
        engine::FileSystem::EnsureFolder(out);
        int written = 0;
        for (const auto& item : *game::GlobalVariables::listSaveItem) {
            if (!game::ScrollItem::PutOnStand(*item))
                throw std::runtime_error("sample " + std::to_string(item->indexName) +
                                         " does not load");
            // Past the parts' pop-in and the camera's glide.
            engine::Runtime::StepSeconds(2);
            engine::Runtime::StepFrames(1);
            auto frame = engine::ScreenCapture::CaptureScreenshotAsTexture();
            engine::Texture2D square(height, height, engine::TextureFormat::RGB24, false);
            square.SetPixels(frame->GetPixels((width - height) / 2, 0, height, height));
            square.Resize(256, 256);
            const auto png = square.EncodeToPNG();
            engine::FileSystem::WriteFileAtomic(
                out / (game::SavedDesignFiles::Stem(item->userName.value_or(""), item->indexName) +
                       ".png"),
                std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
            ++written;
        }
        engine::Graphics::Detach();
        fs::remove_all(data);
        std::printf("heelcraft_samples: %d sample thumbnails\n", written);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "heelcraft_samples: %s\n", e.what());
        return 1;
    }
    return 0;
}
