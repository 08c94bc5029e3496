/*
 * Picks a surface for a catalogue material by searching its lower-cased name for the keywords in
 * table order, and falls back to its group when none is found. A second table, in the order of the
 * enum, gives the display names. Both tables are fixed at compile time, so lookups share no
 * changing state.
 */
#include "content/textures/TextureKind.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace content::textures {

namespace {

// The word must be lower case, as it is compared with a lower-cased label.
struct Keyword {
    std::string_view word;
    TextureKind kind;
};

// Longer phrases first: "Leather sole" is no upper leather, "Metallic leather" no plain one.
constexpr std::array kKeywords{
    Keyword{"leather sole", TextureKind::LeatherSole},
    Keyword{"metallic", TextureKind::MetallicLeather},
    Keyword{"mirror", TextureKind::Patent},
    Keyword{"patent", TextureKind::Patent},
    Keyword{"suede", TextureKind::Suede},
    Keyword{"nubuck", TextureKind::Suede},
    Keyword{"velvet", TextureKind::Velvet},
    Keyword{"satin", TextureKind::Satin},
    Keyword{"silk", TextureKind::Satin},
    Keyword{"snake", TextureKind::Snake},
    Keyword{"python", TextureKind::Snake},
    Keyword{"croc", TextureKind::Croc},
    Keyword{"alligator", TextureKind::Croc},
    Keyword{"denim", TextureKind::Denim},
    Keyword{"canvas", TextureKind::Denim},
    Keyword{"lacquer", TextureKind::Lacquer},
    Keyword{"lace", TextureKind::Lace},
    Keyword{"glitter", TextureKind::Glitter},
    Keyword{"sequin", TextureKind::Glitter},
    Keyword{"tweed", TextureKind::Tweed},
    Keyword{"wool", TextureKind::Tweed},
    Keyword{"polished", TextureKind::PolishedMetal},
    Keyword{"chrome", TextureKind::PolishedMetal},
    Keyword{"gold", TextureKind::PolishedMetal},
    Keyword{"silver", TextureKind::PolishedMetal},
    Keyword{"brushed", TextureKind::BrushedMetal},
    Keyword{"hammered", TextureKind::HammeredMetal},
    Keyword{"antique", TextureKind::AntiqueMetal},
    Keyword{"rubber", TextureKind::Rubber},
    Keyword{"crepe", TextureKind::Crepe},
    Keyword{"cork", TextureKind::Cork},
    Keyword{"wood", TextureKind::Wood},
    Keyword{"leather", TextureKind::Leather},
};

// Indexed by the enum's value, so a new kind needs its name at the same position. A missing last
// entry would still compile and give an empty name.
constexpr std::array<std::string_view, kTextureKindCount> kNames{
    "leather",        "patent",        "suede",          "velvet",
    "satin",          "snake",         "croc",           "denim",
    "lace",           "glitter",       "tweed",          "metallic leather",
    "polished metal", "brushed metal", "hammered metal", "antique metal",
    "rubber",         "leather sole",  "crepe",          "cork",
    "wood",           "lacquer",
};

}  // namespace

// The view points at a string literal and stays valid for the whole run.
std::string_view KindName(TextureKind kind) { return kNames[static_cast<std::size_t>(kind)]; }

TextureKind KindFor(const MaterialEntry& material) {
    std::string label = material.name;
    std::transform(label.begin(), label.end(), label.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The first hit wins and parts of words count: "Patent Leather" stops at "patent" before
    // reaching "leather", and "Crocodile" matches "croc".
    for (const auto& k : kKeywords)
        if (label.find(k.word) != std::string::npos) return k.kind;
    // Groups are compared exactly, including case; other groups end as plain leather.
    if (material.group == "Metal") return TextureKind::BrushedMetal;
    if (material.group == "Sole") return TextureKind::Rubber;
    return TextureKind::Leather;
}

}  // namespace content::textures
