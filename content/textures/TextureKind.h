// TextureKind: which procedural surface a catalogue material gets.
//
// Chosen from the material's label (the comment above it in the catalogue) by keyword,
// else from its group. The keyword table is in TextureKind.cpp and in content/README.md.
#pragma once

#include <string_view>

#include "content/textures/Catalogue.h"

namespace content::textures {

enum class TextureKind {
    Leather,
    Patent,
    Suede,
    Velvet,
    Satin,
    Snake,
    Croc,
    Denim,
    Lace,
    Glitter,
    Tweed,
    MetallicLeather,
    PolishedMetal,
    BrushedMetal,
    HammeredMetal,
    AntiqueMetal,
    Rubber,
    LeatherSole,
    Crepe,
    Cork,
    Wood,
    Lacquer,
};
inline constexpr int kTextureKindCount = static_cast<int>(TextureKind::Lacquer) + 1;

std::string_view KindName(TextureKind kind);
TextureKind KindFor(const MaterialEntry& material);

}  // namespace content::textures
