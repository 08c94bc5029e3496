// Text: a UI label laid out by the text engine (shaping, fall-back fonts, right-to-left
// runs, rich-text <b>, <i>, <color=...>, <size=...>), drawn from a shared glyph atlas.
//
// Sizes are canvas units; glyphs are rasterised at the canvas's scale so they stay sharp
// on any screen. Horizontal overflow Wrap breaks lines at the rectangle's width, Overflow
// never breaks; vertical overflow Truncate leaves out lines that do not fit. Best fit
// picks the largest size in [resizeTextMinSize, resizeTextMaxSize] that fits. Scene
// files and the game set the string by the field name "text" and the font by its name
// in the font library ("regular", "fallback", "korean").
#pragma once

#include <memory>
#include <string>

#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine {

class Font;

class Text : public Graphic, public ILayoutElement {
public:
    enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
    enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
    enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

    Text();
    Text(const Text& other);

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    const std::shared_ptr<Font>& font() const { return font_; }
    void SetFont(std::shared_ptr<Font> font);
    std::string fontName() const;
    void SetFontName(std::string name);

    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    float lineSpacing = 1;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    std::string language;  // BCP 47 hint for regional glyph forms ("ja", "ko", ...)
    bool bidi = true;      // false: the text is already in display order (pre-shaped Arabic)

    // Scene files: the alignment by name ("MiddleCenter") or number.
    std::string alignmentName() const;
    void SetAlignmentName(std::string name);

    // The layout as drawn now (lines, quads in units from the rectangle's top-left).
    const TextLayoutResult& layout() const;
    // Size actually used (differs from fontSize with best fit).
    float usedFontSize() const;

    void PopulateMesh(UiMesh& mesh) const override;

    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float minHeight() const override { return 0; }
    float preferredHeight() const override;

    // The one atlas every UI text draws from, and its page textures (made on demand).
    static GlyphAtlas& atlas();
    static Texture2D* PageTexture(int page);
    static std::shared_ptr<Texture2D> PageTextureShared(int page);
    // Copies newly rasterised glyphs into the page textures (before drawing).
    static void SyncAtlasTextures();
    // Before the UI lays out: an atlas past its page limit starts over, so the glyphs of
    // texts no longer shown (other languages, other sizes) go and those shown are made
    // again. At most once in a while, so a screen that needs more pages keeps them.
    static void KeepAtlasBounded();

private:
    TextSettings Settings(float width, float height, float size) const;
    float Scale() const;

    std::string text_;
    std::shared_ptr<Font> font_;
    std::string fontName_;

    struct Cache {
        std::string text;
        TextSettings settings;
        float size = 0;
        int fit[4] = {0, 0, 0, 0};  // what else shapes the result: overflow and best fit
        bool valid = false;
        TextLayoutResult result;
        std::uint64_t atlasGeneration = 0;  // of the glyphs the quads point at
    };
    mutable Cache layoutCache_;
    mutable Cache measureCache_[2];  // preferred width (unwrapped), preferred height
};

}  // namespace engine
