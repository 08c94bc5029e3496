/*
 * Rasterises glyphs with FreeType and packs them into square pages in rows called shelves. Get
 * answers from a map when it can; otherwise it loads the outline, fakes the style, renders, has
 * Place find room, copies the pixels and widens the page's dirty rectangle. pages_ and packing_
 * grow together, so one index serves both. Clear empties them along with the map, since the stored
 * glyphs point into pages by index.
 */
#include "engine/text/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kPadding = 1;  // keeps bilinear sampling from bleeding between glyphs

// The size field starts at bit 24 and counts 1/64 pixels, so 16 pixels is stored there as 1024.
std::uint64_t Key(const StyledFace& f, std::uint32_t glyph, long size64) {
    // face id 16 bits | flags 2 | size in 1/64 px 22 | glyph 24
    return (std::uint64_t(f.face->id() & 0xFFFF) << 48) | (std::uint64_t(f.fakeBold) << 47) |
           (std::uint64_t(f.fakeItalic) << 46) | (std::uint64_t(size64 & 0x3FFFFF) << 24) |
           (glyph & 0xFFFFFF);
}

}  // namespace

GlyphAtlas::GlyphAtlas(int pageSize, int pageLimit)
    : pageSize_(std::max(64, pageSize)), pageLimit_(std::max(1, pageLimit)) {}

// Fails only when the padded glyph is larger than a whole page, and then leaves the outputs
// untouched. The page limit is not consulted: a full atlas gets another page, so quads of a layout
// under way stay good.
bool GlyphAtlas::Place(int width, int height, int& page, int& x, int& y) {
    const int w = width + kPadding, h = height + kPadding;
    if (w > pageSize_ || h > pageSize_) return false;
    for (std::size_t p = 0; p < packing_.size(); ++p) {
        auto& state = packing_[p];
        // A shelf no more than a third taller than the glyph keeps waste low.
        for (auto& shelf : state.shelves) {
            // A glyph 12 high needs h = 13 and accepts shelves from 13 to 13 + 4 + 2 = 19.
            if (shelf.height >= h && shelf.height <= h + h / 3 + 2 && shelf.x + w <= pageSize_) {
                page = static_cast<int>(p), x = shelf.x, y = shelf.y;
                shelf.x += w;
                return true;
            }
        }
        if (state.nextY + h <= pageSize_) {
            state.shelves.push_back({state.nextY, h, w});
            page = static_cast<int>(p), x = 0, y = state.nextY;
            state.nextY += h;
            return true;
        }
    }
    auto fresh = std::make_unique<AtlasPage>();
    fresh->width = fresh->height = pageSize_;
    fresh->pixels.assign(static_cast<std::size_t>(pageSize_) * pageSize_, 0);
    pages_.push_back(std::move(fresh));
    packing_.push_back({{{0, h, w}}, h});
    page = static_cast<int>(pages_.size()) - 1, x = 0, y = 0;
    return true;
}

const AtlasGlyph& GlyphAtlas::Get(const StyledFace& styled, std::uint32_t glyph, float pixels) {
    const long size64 = std::lround(pixels * 64.0f);
    const auto key = Key(styled, glyph, size64);
    // The returned reference survives later insertions, as unordered_map does not move its
    // elements, but it does not survive Clear.
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    AtlasGlyph out;
    FT_Face ft = styled.face->SizedFace(pixels);
    if (FT_Load_Glyph(ft, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) == 0) {
        FT_GlyphSlot slot = ft->glyph;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            // Both fakes reshape the outline, so they must come before rendering. At 24 pixels the
            // bold strength is 1 pixel, passed as 64.
            if (styled.fakeBold) {
                const auto strength = static_cast<FT_Pos>(FakeBoldStrength(pixels) * 64.0f);
                FT_Outline_EmboldenXY(&slot->outline, strength, strength);
            }
            if (styled.fakeItalic) {
                // In 16.16 fixed point the second entry is about 0.213, so a point 10 pixels above
                // the baseline moves right by about 2.1 and one on it stays.
                const FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
                FT_Outline_Transform(&slot->outline, &shear);
            }
        }
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& bitmap = slot->bitmap;
            out.width = static_cast<int>(bitmap.width);
            out.height = static_cast<int>(bitmap.rows);
            out.left = slot->bitmap_left;
            out.top = slot->bitmap_top;
            if (out.width > 0 && out.height > 0) {
                if (Place(out.width, out.height, out.page, out.x, out.y)) {
                    AtlasPage& page = *pages_[out.page];
                    for (int row = 0; row < out.height; ++row) {
                        // Source rows are pitch bytes apart, which can be more than the width.
                        const std::uint8_t* src = bitmap.buffer + row * bitmap.pitch;
                        std::copy(
                            src, src + out.width,
                            page.pixels.begin() + (std::size_t(out.y + row) * page.width + out.x));
                    }
                    const int x1 = out.x + out.width, y1 = out.y + out.height;
                    // ClearDirty resets only the flag, so the first glyph after it must overwrite
                    // the old rectangle instead of joining it.
                    if (!page.dirty) {
                        page.dirty = true;
                        page.dirtyX0 = out.x, page.dirtyY0 = out.y, page.dirtyX1 = x1,
                        page.dirtyY1 = y1;
                    } else {
                        page.dirtyX0 = std::min(page.dirtyX0, out.x);
                        page.dirtyY0 = std::min(page.dirtyY0, out.y);
                        page.dirtyX1 = std::max(page.dirtyX1, x1);
                        page.dirtyY1 = std::max(page.dirtyY1, y1);
                    }
                } else {
                    Log::Warning(fmt::format("Glyph {} of {} at {} px does not fit an atlas page",
                                             glyph, styled.face->familyName(), pixels));
                }
            }
        }
    }
    // Stored even when nothing was drawn, so spaces and failed glyphs are not rasterised again at
    // each request.
    return glyphs_.emplace(key, out).first->second;
}

void GlyphAtlas::ClearDirty() {
    for (auto& page : pages_) page->dirty = false;
}

void GlyphAtlas::Clear() {
    pages_.clear();
    packing_.clear();
    glyphs_.clear();
    ++generation_;
}

}  // namespace engine
