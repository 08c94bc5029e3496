/*
 * Opens a font file once and gives FreeType and HarfBuzz each their own view of the same bytes.
 * Load first looks for a live face in the cache, and only otherwise reads the file, builds both
 * views and stores the result. The blob with the bytes has to outlive both views, which fixes the
 * order in the destructor.
 */
#include "engine/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <fmt/format.h>
#include <cmath>
#include <map>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

FT_Library Library() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) Log::Error("FreeType could not start");
        return lib;
    }();
    return library;
}

// Weak, so a face is freed when the last Font using it goes.
std::map<std::pair<std::string, int>, std::weak_ptr<FontFace>>& Cache() {
    static std::map<std::pair<std::string, int>, std::weak_ptr<FontFace>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<FontFace> FontFace::Load(const std::string& path, int index) {
    // The map reference stays valid while other entries are added. A failed load leaves the slot
    // empty, so a later call tries again.
    auto& slot = Cache()[{path, index}];
    if (auto live = slot.lock()) return live;

    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (!blob) {
        Log::Error(fmt::format("Font file {} could not be read", path));
        return nullptr;
    }
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    FT_Face ft = nullptr;
    if (!Library() || FT_New_Memory_Face(Library(), reinterpret_cast<const FT_Byte*>(data),
                                         static_cast<FT_Long>(length), index, &ft) != 0) {
        Log::Error(fmt::format("Font file {} has no face {}", path, index));
        hb_blob_destroy(blob);
        return nullptr;
    }
    std::shared_ptr<FontFace> face(new FontFace());
    static std::uint32_t nextId = 1;
    face->path_ = path;
    face->index_ = index;
    // A file loaded again after its face was freed gets a new id, which the glyph atlas uses in
    // its keys.
    face->id_ = nextId++;
    face->family_ = ft->family_name ? ft->family_name : "";
    face->bold_ = (ft->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    face->italic_ = (ft->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    face->unitsPerEm_ = ft->units_per_EM ? ft->units_per_EM : 1000;
    face->ascender_ = ft->ascender;
    face->descender_ = ft->descender;
    // With ascender 800, descender -200 and height 1200 the gap is 200; a height of 900 would give
    // -100 and is clamped to 0.
    face->lineGap_ = std::max(0, ft->height - (ft->ascender - ft->descender));
    face->blob_ = blob;
    face->ftFace_ = ft;
    hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(index));
    face->hbFont_ = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    // Shaping works in font units; callers scale, so one shaping serves every size.
    hb_font_set_scale(face->hbFont_, face->unitsPerEm_, face->unitsPerEm_);
    slot = face;
    return face;
}

FontFace::~FontFace() {
    if (hbFont_) hb_font_destroy(hbFont_);
    // FreeType reads glyphs straight from the blob's memory, so its face is closed before the blob
    // goes.
    if (ftFace_) FT_Done_Face(ftFace_);
    if (blob_) hb_blob_destroy(blob_);
}

std::uint32_t FontFace::GlyphIndex(char32_t c) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(hbFont_, c, &glyph) ? glyph : 0;
}

FT_FaceRec_* FontFace::SizedFace(float pixels) {
    const long size = std::lround(pixels * 64.0f);
    if (size != sizedTo_) {
        // At 72 dpi a point is a pixel, so 12.5 pixels is passed as 800. The size stays on this
        // shared face until another is asked for.
        FT_Set_Char_Size(ftFace_, 0, size, 72, 72);
        sizedTo_ = size;
    }
    return ftFace_;
}

}  // namespace engine
