// Catalogue: what the texture tool needs from the shipped catalogue documents.
//
// Materials come from the material document with their group and the name given by the
// comment just above each "material" element (the catalogue's own label, such as
// "Snakeskin"); decorations from the decoration document, with each rhinestone's
// palette colour resolved. Loaders throw std::runtime_error naming the file and element.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace content::textures {

struct MaterialEntry {
    int id = 0;
    std::string group;  // "OtherParts", "Metal" or "Sole"
    std::string name;   // the label comment, empty when there is none
    int diffuseTexture = 0;
    int normalTexture = 0;
    bool oneColor = false;
    float tileX = 1, tileY = 1;
};

struct DecorationEntry {
    std::string kind;  // "ribbons" or "rhinestones"
    std::string name;
    int id = 0;
    int idOfColor = 0;  // rhinestones only
};

using Rgba = std::array<float, 4>;  // 0..1

std::vector<MaterialEntry> LoadMaterials(const std::filesystem::path& file);
std::vector<DecorationEntry> LoadDecorations(const std::filesystem::path& file);
// Palette colours by id.
std::map<int, Rgba> LoadPalette(const std::filesystem::path& file);

}  // namespace content::textures
