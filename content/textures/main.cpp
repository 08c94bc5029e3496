// heelcraft_textures: draws the material textures, shadows and decoration icons into
// the assets folder. The build runs it whenever the catalogue or the tool changes.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "content/textures/Generate.h"

namespace {

// Goes to standard output even after a bad option, while the error message itself goes to standard
// error.
void Usage() {
    std::puts(
        "usage: heelcraft_textures --materials SavedMaterials.xml --decorations Decorations.xml\n"
        "                          --colors SavedColors.xml --out ASSETS_DIR\n"
        "                          [--preview DIR] [--size N] [--threads N]\n"
        "  --preview DIR  also write contact sheets of everything drawn into DIR\n"
        "  --size N       material textures of N x N pixels (default 512)\n"
        "  --threads N    worker threads (default: one per core)");
}

}  // namespace

// Reads the options, checks them and runs the generator. Exit code 2 means a bad command line, 1 a
// failure while generating, 0 success or --help, so a build step can tell them apart. A repeated
// option keeps its last value.
int main(int argc, char** argv) {
    content::textures::GenerateOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option. It takes whatever follows, even a word starting with two dashes.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        try {
            if (arg == "--materials") options.materials = value();
            else if (arg == "--decorations") options.decorations = value();
            else if (arg == "--colors") options.colors = value();
            else if (arg == "--out") options.out = value();
            else if (arg == "--preview") options.preview = value();
            else if (arg == "--size") options.textureSize = std::stoi(value());
            else if (arg == "--threads") options.threads = std::stoi(value());
            else if (arg == "--help") {
                Usage();
                return 0;
            } else throw std::invalid_argument("unknown option " + arg);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "heelcraft_textures: %s\n", e.what());
            Usage();
            return 2;
        }
    }
    // The four paths have no fallback here, and sizes below 8 are turned away before any drawing
    // starts.
    if (options.materials.empty() || options.decorations.empty() || options.colors.empty() ||
        options.out.empty() || options.textureSize < 8) {
        Usage();
        return 2;
    }
    try {
        // A steady clock keeps the measured time right if the system time is changed during the
        // run.
        const auto start = std::chrono::steady_clock::now();
        const auto files = content::textures::Generate(options);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("heelcraft_textures: %zu files in %.2f s\n", files.size(), seconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "heelcraft_textures: %s\n", e.what());
        return 1;
    }
    return 0;
}
