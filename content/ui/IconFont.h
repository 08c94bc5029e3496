// IconFont: the Material Design icon font, read with FreeType, and its glyphs drawn
// into pictures by icon name ("arrow_back").
//
// The font's em square is the icons' 24-unit design grid, the glyph drawn inside it as
// designed (2 units of padding for most icons), so icons keep one visual size: the tool
// places the em square, never the glyph's own box. Names map to code points through the
// codepoints table the font package ships with its stylesheets ("name": hex).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/textures/Image.h"

namespace content::ui {

// 8-bit coverage, rows from the top.
struct GlyphCoverage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> values;
    float at(int x, int y) const {
        return values[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)] /
               255.0f;
    }
};

class IconFont {
public:
    // Throws std::runtime_error naming the file when the font or the table cannot be read.
    IconFont(const std::filesystem::path& font, const std::filesystem::path& codepoints);
    ~IconFont();
    IconFont(const IconFont&) = delete;
    IconFont& operator=(const IconFont&) = delete;

    bool has(const std::string& name) const { return codepoints_.contains(name); }
    // The glyph's coverage in a `size` square picture whose centre holds the em square
    // of `em` pixels. Throws when the name is not in the table or the glyph is missing.
    GlyphCoverage Draw(const std::string& name, int size, int em) const;

    // "name": hex lines of the stylesheet table; other lines are skipped.
    static std::map<std::string, unsigned> ParseCodepoints(const std::string& text);

private:
    struct Face;
    std::unique_ptr<Face> face_;
    std::map<std::string, unsigned> codepoints_;
};

}  // namespace content::ui
