// FontFace: one face of one font file, for shaping (HarfBuzz) and rasterising (FreeType).
//
// The file is mapped once and shared by both libraries. Faces are cached by file and
// face index, so every Font that names the same file uses the same face. Metrics are
// in font units; scale by size / unitsPerEm for pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct hb_blob_t;
struct hb_font_t;
struct FT_FaceRec_;

namespace engine {

class FontFace {
public:
    // The face at `index` of a .ttf/.otf/.ttc file; nullptr (and a logged error naming
    // the file) when it cannot be opened.
    static std::shared_ptr<FontFace> Load(const std::string& path, int index = 0);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    std::uint32_t GlyphIndex(char32_t c) const;  // 0 when the face lacks it
    bool HasGlyph(char32_t c) const { return GlyphIndex(c) != 0; }

    const std::string& path() const { return path_; }
    int index() const { return index_; }
    std::uint32_t id() const { return id_; }  // unique per loaded face
    const std::string& familyName() const { return family_; }
    bool isBold() const { return bold_; }
    bool isItalic() const { return italic_; }
    int unitsPerEm() const { return unitsPerEm_; }
    int ascender() const { return ascender_; }    // above the baseline, > 0
    int descender() const { return descender_; }  // below the baseline, < 0
    int lineGap() const { return lineGap_; }

    hb_font_t* hbFont() const { return hbFont_; }
    // Sets the FreeType face to `pixels` (cached, so repeated calls are free).
    FT_FaceRec_* SizedFace(float pixels);

private:
    FontFace() = default;
    std::string path_;
    int index_ = 0;
    std::uint32_t id_ = 0;
    std::string family_;
    bool bold_ = false, italic_ = false;
    int unitsPerEm_ = 1000, ascender_ = 0, descender_ = 0, lineGap_ = 0;
    hb_blob_t* blob_ = nullptr;
    hb_font_t* hbFont_ = nullptr;
    FT_FaceRec_* ftFace_ = nullptr;
    long sizedTo_ = -1;  // 26.6 pixels
};

}  // namespace engine
