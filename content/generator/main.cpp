// heelcraft_content: builds the game's generated assets from the sources in content/.
//
//   heelcraft_content --catalogue content/XML/Shoes.xml
//                     --decorations content/XML/Decorations.xml --out build/assets
//
// Writes models/shoe.glb: the shoe, the decoration templates, the glitter and the studio.
// The same inputs give byte-identical files.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "content/decorations/DecorationScene.h"
#include "content/decorations/Studio.h"
#include "content/generator/Catalogue.h"
#include "content/generator/SceneObjects.h"
#include "content/generator/ShoeModel.h"

namespace {

// Decorations turn with the shoe; the glitter and the studio stay with the camera.
void AddSurroundings(content::ModelNode& stand,
                     const std::vector<content::decor::DecorationRecord>& records) {
    content::decor::AddDecorationsNode(stand.Child("RotationHolder"), records);
    content::decor::AddGlitter(stand, {0, 0.6f, 0});
    content::decor::AddStudio(stand);
    // The studio is laid out for a camera looking along +z; the scene camera looks along
    // -z at the outer side, so the wall goes behind the shoe.
    stand.Child("Studio").rotation = engine::EulerToQuaternion({0, 180, 0});
}

int Usage() {
    std::fprintf(stderr,
                 "usage: heelcraft_content --catalogue <Shoes.xml> --decorations <Decorations.xml> "
                 "--out <assets folder>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string catalogue, decorations, out;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--catalogue" && i + 1 < argc) catalogue = argv[++i];
        else if (a == "--decorations" && i + 1 < argc) decorations = argv[++i];
        else if (a == "--out" && i + 1 < argc) out = argv[++i];
        else return Usage();
    }
    if (catalogue.empty() || decorations.empty() || out.empty()) return Usage();
    try {
        const auto start = std::chrono::steady_clock::now();
        const content::Catalogue cat = content::ReadCatalogue(catalogue);
        const auto scene = content::BuildShoeScene(cat);
        AddSurroundings(*scene, content::decor::ReadDecorations(decorations));
        const std::filesystem::path models = std::filesystem::path(out) / "models";
        std::filesystem::create_directories(models);
        content::WriteModelFile(*scene, (models / "shoe.glb").string());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("heelcraft_content: %ld triangles in %.2f s\n", scene->triangleCount(),
                    seconds);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "heelcraft_content: %s\n", e.what());
        return 1;
    }
}
