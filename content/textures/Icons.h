// Icons: list pictures of the decorations, one per decoration name.
//
// Rhinestones are drawn as faceted gems in light greys, because the decorations list
// tints each icon with the stone's palette colour; ribbons are drawn in their own
// colours (the list shows them untinted). The cut or bow style follows a word in the
// name ("Heart", "Star", "Drop", "Square", "Flower"; "Satin", "Rosette", "Knot",
// "Butterfly", "Lace"), a plain round stone or bow otherwise.
#pragma once

#include <string>
#include <vector>

#include "content/textures/Image.h"

namespace content::textures {

inline constexpr int kIconSize = 128;

Image MakeRhinestoneIcon(const std::string& name, int size = kIconSize);
Image MakeRibbonIcon(const std::string& name, int size = kIconSize);

struct SheetSprite {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;  // pixels, y from the bottom of the sheet
};
struct SpriteSheet {
    Image image;
    std::vector<SheetSprite> sprites;
};
// Icons in rows of up to four, the first at the top left.
SpriteSheet PackSheet(const std::vector<std::string>& names, const std::vector<Image>& icons);
// The atlas naming each sprite's rectangle (see content/README.md).
std::string AtlasJson(const std::string& imagePath, const SpriteSheet& sheet);

}  // namespace content::textures
