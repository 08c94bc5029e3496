// GlyphAtlas: rasterised glyphs packed into 8-bit alpha pages on the CPU.
//
// Text layout asks for glyphs here; a glyph is rasterised once per face, size and
// synthetic style. Pages grow and are marked dirty (with the changed rows' rectangle) so
// the renderer uploads what changed when it next draws, then calls ClearDirty. Past the
// page limit the owner clears the atlas where no layout is under way; every layout made
// before holds stale quads then, which a changed generation() tells. No graphics device
// is needed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/text/Font.h"

namespace engine {

struct AtlasPage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // width * height, row 0 first (v = 0)
    bool dirty = false;
    int dirtyX0 = 0, dirtyY0 = 0, dirtyX1 = 0, dirtyY1 = 0;  // changed area while dirty

    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct AtlasGlyph {
    int page = -1;              // -1: nothing to draw (spaces, glyphs too big for a page)
    int x = 0, y = 0;           // top-left pixel in the page
    int width = 0, height = 0;  // bitmap size in pixels
    int left = 0, top = 0;      // bitmap offset from the pen: right, and up from the baseline
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(int pageSize = 1024, int pageLimit = 4);

    // The glyph of `face` at `pixels`, rasterised and packed on first use.
    const AtlasGlyph& Get(const StyledFace& face, std::uint32_t glyph, float pixels);

    int pageSize() const { return pageSize_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    const AtlasPage& page(int index) const { return *pages_[index]; }
    void ClearDirty();
    std::size_t glyphCount() const { return glyphs_.size(); }
    // Forgets every glyph and page (layouts made before hold stale quads).
    void Clear();
    // Counts the Clears: a layout made in another generation must be made again.
    std::uint64_t generation() const { return generation_; }
    // Pages the owner lets the atlas keep; a layout may take more, until the next Clear.
    int pageLimit() const { return pageLimit_; }
    void SetPageLimit(int pages) { pageLimit_ = std::max(1, pages); }
    bool overLimit() const { return pageCount() > pageLimit_; }

    // Outline growth of synthetic bold, in pixels at `pixels` size.
    static float FakeBoldStrength(float pixels) { return pixels / 24.0f; }

private:
    struct Shelf {
        int y, height, x;
    };
    struct PageState {
        std::vector<Shelf> shelves;
        int nextY = 0;
    };
    bool Place(int width, int height, int& page, int& x, int& y);

    int pageSize_;
    int pageLimit_;
    std::uint64_t generation_ = 0;
    std::vector<std::unique_ptr<AtlasPage>> pages_;
    std::vector<PageState> packing_;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
};

}  // namespace engine
