/*
 * Loads a font face and a table of icon names, then renders single glyphs as coverage pictures.
 * The constructor reads the table first and then opens the font; Draw looks the name up, has
 * FreeType render the glyph into the face's own slot, and copies it out. That slot and the pixel
 * size belong to the shared face, so one IconFont must not draw from two threads at once, although
 * Draw is const.
 */
#include "content/ui/IconFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace content::ui {

struct IconFont::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face goes before the library that owns it. The null checks matter when the constructor
    // throws halfway, as this still runs then.
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot read");
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

std::map<std::string, unsigned> IconFont::ParseCodepoints(const std::string& text) {
    // The whole line must fit, with a lower-case name and 4 to 6 hex digits: "menu": e000, gives
    // 57344. The trailing \s* also takes the carriage return of Windows line ends.
    static const std::regex line(R"re(^\s*"([a-z0-9_]+)"\s*:\s*([0-9a-fA-F]{4,6})\s*,?\s*$)re");
    std::map<std::string, unsigned> out;
    std::istringstream in(text);
    std::string s;
    std::smatch m;
    while (std::getline(in, s))
        if (std::regex_match(s, m, line))
            out.emplace(m[1].str(), static_cast<unsigned>(std::stoul(m[2].str(), nullptr, 16)));
    return out;
}

IconFont::IconFont(const std::filesystem::path& font, const std::filesystem::path& codepoints)
    : face_(std::make_unique<Face>()), codepoints_(ParseCodepoints(ReadText(codepoints))) {
    if (codepoints_.empty()) throw std::runtime_error(codepoints.string() + ": no code points");
    if (FT_Init_FreeType(&face_->library)) throw std::runtime_error("cannot start FreeType");
    if (FT_New_Face(face_->library, font.string().c_str(), 0, &face_->face))
        throw std::runtime_error(font.string() + ": not a font FreeType can read");
}

// Defined here because unique_ptr needs the complete Face to delete it.
IconFont::~IconFont() = default;

GlyphCoverage IconFont::Draw(const std::string& name, int size, int em) const {
    const auto it = codepoints_.find(name);
    if (it == codepoints_.end()) throw std::runtime_error("no icon named '" + name + "'");
    FT_Face face = face_->face;
    const FT_UInt glyph = FT_Get_Char_Index(face, it->second);
    // Index 0 is FreeType's answer for a character the font lacks.
    if (glyph == 0) throw std::runtime_error("the icon font has no glyph for '" + name + "'");
    // A width of 0 means the same as the height. Without hinting or embedded bitmaps the outline
    // keeps its designed shape.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em)) ||
        FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL))
        throw std::runtime_error("cannot draw the icon '" + name + "'");

    // The em square's bottom-left corner (the pen on the baseline) in picture pixels.
    const int originX = (size - em) / 2, baselineY = (size + em) / 2;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    GlyphCoverage out{size, size,
                      std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size, 0)};
    for (unsigned row = 0; row < bitmap.rows; ++row)
        for (unsigned col = 0; col < bitmap.width; ++col) {
            const int x = originX + face->glyph->bitmap_left + static_cast<int>(col);
            // bitmap_top counts upwards from the baseline, rows count downwards. With size 48 and
            // em 24 the baseline is at 36, so a top of 22 starts at row 14.
            const int y = baselineY - face->glyph->bitmap_top + static_cast<int>(row);
            // Parts of the glyph outside the picture are cropped.
            if (x < 0 || y < 0 || x >= size || y >= size) continue;
            // Rows are pitch bytes apart, which can differ from the width.
            out.values[static_cast<std::size_t>(y) * size + x] =
                bitmap.buffer[static_cast<std::ptrdiff_t>(row) * bitmap.pitch + col];
        }
    return out;
}

}  // namespace content::ui
