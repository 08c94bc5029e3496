// UiArt: every picture of the interface the tool draws, by resource name ("UI/Panel",
// "UI/Icons/back"), with the nine-slice border its sidecar carries, and the files it
// writes into the assets folder (see content/README.md for the list).
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "content/textures/Image.h"
#include "content/ui/IconFont.h"

namespace content::ui {

struct UiPicture {
    std::string name;  // resource path without extension
    textures::Image image;
    bool sliced = false;
    std::array<int, 4> border{};  // left, bottom, right, top in pixels, when sliced
};

// Our icon name and the Material icon drawn for it.
struct IconName {
    const char* name;
    const char* material;
};
const std::vector<IconName>& IconNames();

inline constexpr int kIconPicture = 128;  // icons' picture size
inline constexpr int kIconEm = 120;       // 5 pixels per design unit: 14 px around most icons

// The gold coin: a disc with a lighter rim and the coin's mark in darker gold.
textures::Image MakeCoinGold(const IconFont& font);

// Shapes, then icons, then the coin.
std::vector<UiPicture> DrawUiArt(const IconFont& font);

// Writes assets/<name>.png for each picture and its .sprite sidecar when sliced; a
// sidecar left from an earlier, sliced version of an unsliced picture is removed.
void WriteUiArt(const std::filesystem::path& assets, const std::vector<UiPicture>& pictures);

// Every picture on one sheet for a look: white pictures over the ink colour, the shadow
// over the panel colour, in rows of `columns`.
textures::Image ContactSheet(const std::vector<UiPicture>& pictures, int columns = 8);

}  // namespace content::ui
