// Text layout: from a UTF-8 string and its settings to positioned glyph quads.
//
// Used by the UI Text widget and 3D labels. Handles rich-text tags, font fall-back per
// character, shaping (HarfBuzz), right-to-left runs and bidi reordering (FriBidi), word
// wrapping by the Unicode line-break rules (ICU: between words and between ideographs;
// only a word wider than the line is cut, never a joined Arabic one, and the result
// counts such cuts so a label can shrink instead), alignment in a rectangle and line
// spacing. Coordinates are in the caller's units from the rectangle's top-left corner,
// y growing downwards; glyphs are rasterised at size * pixelScale device pixels and
// snapped to that pixel grid. Main thread only: the line breaker, the face cache and the
// atlas are shared.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class TextDirection { Auto, LeftToRight, RightToLeft };

struct TextSettings {
    std::shared_ptr<Font> font;
    float size = 14.0f;  // units (pixels at pixelScale 1)
    Color color = Colors::black;
    bool bold = false, italic = false;  // base style; tags add to it
    float width = 0, height = 0;        // the rectangle
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;          // wraps only when width > 0
    float lineSpacing = 1.0f;  // multiplies the distance between lines
    bool richText = true;
    TextDirection direction = TextDirection::Auto;  // of each paragraph; Auto: first strong letter
    bool bidi = true;                               // false: the text is already in display order
    std::string language;     // BCP 47 hint for regional forms ("ja", "zh-Hant", "ko")
    float pixelScale = 1.0f;  // device pixels per unit
};

struct GlyphQuad {
    int page = 0;  // atlas page
    Rect rect;     // on screen, units
    Rect uv;       // in the page, 0..1 (v = 0 is the page's row 0)
    Color color;
    std::uint32_t textIndex = 0;  // byte offset in the source string of the drawn char
};

struct TextLine {
    float x = 0, y = 0;           // left and top, after alignment
    float width = 0, height = 0;  // ink advance (trailing spaces left out) and line box
    float baseline = 0;           // y of the baseline
    int firstQuad = 0, quadCount = 0;
    std::uint32_t textStart = 0, textEnd = 0;  // byte range of the source
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    std::vector<TextLine> lines;
    float preferredWidth = 0;   // widest paragraph, unwrapped
    float preferredHeight = 0;  // all lines, wrapped at the settings' width
    int missingGlyphs = 0;      // characters no face of the font has
    int wordBreaks = 0;         // lines ended inside a word, which was wider than the line
};

TextLayoutResult LayoutText(std::string_view utf8, const TextSettings& settings, GlyphAtlas& atlas);
// The same lines and sizes without rasterising anything (quads stay empty).
TextLayoutResult MeasureText(std::string_view utf8, const TextSettings& settings);
// Forgets the shaping results kept between layouts (they are bounded; this is for
// measuring and for freeing memory).
void ClearShapeCache();

}  // namespace engine
