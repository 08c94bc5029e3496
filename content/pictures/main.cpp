// heelcraft_pictures: renders the pictures of the parts lists from the generated shoe
// model into <assets>/Screens/, one PNG per part, kind and heel height the lists can
// show. Reads the catalogues under <assets>/XML/, <assets>/models/shoe.glb, the material
// textures and the shaders there.
//
//   heelcraft_pictures --assets DIR [--size N]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "content/pictures/PictureList.h"
#include "content/pictures/PictureStudio.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Display.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Resources.h"
#include "game/catalogue/Parser.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::fputs("usage: heelcraft_pictures --assets DIR [--size N]\n", stderr);
    return 2;
}

// Pictures of parts gone from the catalogue would still load; the folder is ours alone.
void RemoveStale(const fs::path& screens, const std::set<fs::path>& written) {
    if (!fs::exists(screens)) return;
    std::vector<fs::path> stale;
    for (const auto& entry : fs::recursive_directory_iterator(screens))
        if (entry.is_regular_file() && !written.count(entry.path())) stale.push_back(entry.path());
    for (const auto& path : stale) fs::remove(path);
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets;
    int size = 256;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--assets" && i + 1 < argc) assets = argv[++i];
        else if (arg == "--size" && i + 1 < argc) size = std::atoi(argv[++i]);
        else return Usage();
    }
    if (assets.empty() || size < 16 || size > 2048) return Usage();

    const auto start = std::chrono::steady_clock::now();
    // The model's loader notes what only the game scene supplies (its clips); a build
    // tool shows errors only.
    engine::Log::SetConsoleEnabled(false);
    engine::Log::AddSink([](const engine::LogLine& line) {
        if (line.level == engine::LogLevel::Error)
            std::fprintf(stderr, "heelcraft_pictures: %s\n", line.text.c_str());
    });
    try {
        engine::Resources::SetAssetsPath(assets);
        game::Parser::ParseModelXML("Shoes");
        // The slots' default looks come from the material catalogue and the palette.
        game::Parser::ParseColors("SavedColors");
        game::Parser::ParseMaterialXML("SavedMaterials");
        const auto pictures = content::ListPartPictures();

        // llvmpipe's raster threads can settle a few edge pixels differently from run to
        // run under load; one thread gives the same bytes every time.
        setenv("LP_NUM_THREADS", "1", 0);
        auto display = engine::Display::CreateHeadless(size, size);
        engine::Scene scene("Pictures");
        content::PictureStudio studio(assets + "/models/shoe.glb", size);
        std::set<fs::path> written;
        for (const auto& picture : pictures) {
            const fs::path file = fs::path(assets) / (picture.path + ".png");
            engine::FileSystem::EnsureFolder(file.parent_path());
            const auto png = studio.Shoot(picture).EncodeToPNG();
            engine::FileSystem::WriteFileAtomic(
                file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
            written.insert(file);
        }
        RemoveStale(fs::path(assets) / "Screens", written);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("heelcraft_pictures: %zu part pictures in %.1f s\n", pictures.size(), seconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "heelcraft_pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
