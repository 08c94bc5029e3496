// heelcraft_content: builds the game's generated assets from the sources in content/.
//
//   heelcraft_content --catalogue content/XML/Shoes.xml --out build/assets
//
// Writes models/shoe.glb. The same inputs give byte-identical files.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "content/generator/Catalogue.h"
#include "content/generator/SceneObjects.h"
#include "content/generator/ShoeModel.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: heelcraft_content --catalogue <Shoes.xml> --out <assets folder>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string catalogue, out;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--catalogue" && i + 1 < argc)
            catalogue = argv[++i];
        else if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else
            return Usage();
    }
    if (catalogue.empty() || out.empty()) return Usage();
    try {
        const auto start = std::chrono::steady_clock::now();
        const content::Catalogue cat = content::ReadCatalogue(catalogue);
        const auto scene = content::BuildShoeScene(cat);
        const std::filesystem::path models = std::filesystem::path(out) / "models";
        std::filesystem::create_directories(models);
        content::WriteModelFile(*scene, (models / "shoe.glb").string());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("heelcraft_content: %ld triangles in %.2f s\n", scene->triangleCount(), seconds);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "heelcraft_content: %s\n", e.what());
        return 1;
    }
}
