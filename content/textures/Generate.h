// Generate: every picture the texture tool makes, from the catalogue documents.
//
// Writes into the assets folder: Textures/thumb_diffuse_<id>.png and
// Textures/thumb_normal_<id>.png for every texture id of the materials,
// Shadows/<name>.png, and the decoration icons (a folder of single pictures plus a
// sheet with its atlas) for each kind. The same documents always give the same bytes.
#pragma once

#include <filesystem>
#include <vector>

namespace content::textures {

// One UV unit of the shoe model is 62.5 mm (1.6 repeats per 10 cm of surface).
inline constexpr float kUvUnitMm = 62.5f;

struct GenerateOptions {
    std::filesystem::path materials, decorations, colors;
    std::filesystem::path out;      // the assets folder
    std::filesystem::path preview;  // contact sheets go here when set
    int textureSize = 512;
    int threads = 0;  // 0 = one per core
};

// The files written, relative to `out`, sorted. Throws on unreadable input or output.
std::vector<std::filesystem::path> Generate(const GenerateOptions& options);

}  // namespace content::textures
