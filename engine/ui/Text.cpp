#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Decides whether a cached layout may be reused, so it has to compare each field that Settings()
// fills in. A field added there but not here would leave stale text on screen.
bool Same(const TextSettings& a, const TextSettings& b) {
    return a.font == b.font && a.size == b.size && a.color == b.color && a.bold == b.bold &&
           a.italic == b.italic && a.width == b.width && a.height == b.height &&
           a.alignment == b.alignment && a.wrap == b.wrap && a.lineSpacing == b.lineSpacing &&
           a.richText == b.richText && a.bidi == b.bidi && a.language == b.language &&
           a.pixelScale == b.pixelScale;
}

// The index in this vector is the atlas page number, so entries are only appended or dropped all
// together.
std::vector<std::shared_ptr<Texture2D>>& Pages() {
    static std::vector<std::shared_ptr<Texture2D>> pages;
    return pages;
}

// The 2D batches of a frame point at page textures until the frame is drawn: pages of a
// cleared atlas live on until the next frame's check.
std::vector<std::shared_ptr<Texture2D>>& RetiredPages() {
    static std::vector<std::shared_ptr<Texture2D>> pages;
    return pages;
}

constexpr double kAtlasRestartSeconds = 10.0;

}  // namespace

Text::Text() { SetFontName("regular"); }

// The caches refer to nothing but values; a copy may keep them.
Text::Text(const Text& other) = default;

void Text::SetText(std::string text) { text_ = std::move(text); }

void Text::SetFont(std::shared_ptr<Font> font) {
    font_ = std::move(font);
    // Read from font_ because the parameter has been moved from; a null font also clears the name.
    fontName_ = font_ ? font_->name() : std::string();
}

std::string Text::fontName() const { return fontName_; }

void Text::SetFontName(std::string name) {
    // The lookup has to come before the name is moved away. The name is kept as it was asked for,
    // not replaced by the font's own.
    font_ = name.empty() ? nullptr : FontLibrary::Get(name);
    fontName_ = std::move(name);
}

GlyphAtlas& Text::atlas() {
    static GlyphAtlas a(1024);
    return a;
}

// The raw pointer is owned by the page list, so it must not be kept beyond the frame: a restart
// retires the page and the next check releases it.
Texture2D* Text::PageTexture(int page) { return PageTextureShared(page).get(); }

std::shared_ptr<Texture2D> Text::PageTextureShared(int page) {
    auto& pages = Pages();
    if (page < 0) return nullptr;
    // Fills every gap up to the requested page, so asking for page 2 first makes 0, 1 and 2 and
    // the index stays equal to the page number.
    while (static_cast<int>(pages.size()) <= page) {
        const int size = atlas().pageSize();
        auto t = std::make_shared<Texture2D>(size, size, TextureFormat::Alpha8, false);
        t->SetName("GlyphAtlas" + std::to_string(pages.size()));
        t->SetWrapMode(TextureWrapMode::Clamp);
        pages.push_back(std::move(t));
    }
    return pages[static_cast<std::size_t>(page)];
}

void Text::SyncAtlasTextures() {
    GlyphAtlas& a = atlas();
    for (int i = 0; i < a.pageCount(); ++i) {
        const AtlasPage& p = a.page(i);
        if (!p.dirty) continue;
        Texture2D* t = PageTexture(i);
        const int w = p.dirtyX1 - p.dirtyX0, h = p.dirtyY1 - p.dirtyY0;
        // An empty dirty rectangle has nothing to upload; its flag is still reset by ClearDirty()
        // below.
        if (w <= 0 || h <= 0) continue;
        // Alpha pages store what the atlas stores, byte for byte.
        t->SetRawPixels(p.dirtyX0, p.dirtyY0, w, h,
                        &p.pixels[static_cast<std::size_t>(p.dirtyY0) * p.width + p.dirtyX0],
                        static_cast<std::size_t>(p.width));
        t->Apply(false);
    }
    a.ClearDirty();
}

void Text::KeepAtlasBounded() {
    RetiredPages().clear();
    GlyphAtlas& a = atlas();
    // Starting one interval in the past lets the very first check restart the atlas.
    static double lastRestart = -kAtlasRestartSeconds;
    const double now = Time::unscaledTime();
    // If the clock jumps back from 500 to 2, the last restart becomes -8, so the wait counts as
    // over instead of lasting until 500 is reached again.
    if (now < lastRestart) lastRestart = now - kAtlasRestartSeconds;  // a new run's clock
    if (!a.overLimit() || now - lastRestart < kAtlasRestartSeconds) return;
    lastRestart = now;
    a.Clear();
    // Moved rather than destroyed, since queued batches may still hold raw pointers to these
    // textures. Emptying the list afterwards makes PageTextureShared() build new pages from 0.
    RetiredPages() = std::move(Pages());
    Pages().clear();
}

float Text::Scale() const {
    const Canvas* c = canvas();
    return c && c->scaleFactor() > 0 ? c->scaleFactor() : 1.0f;
}

TextSettings Text::Settings(float width, float height, float size) const {
    TextSettings s;
    s.font = font_;
    s.size = size;
    s.color = color;
    s.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    s.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    s.width = width;
    s.height = height;
    s.alignment = alignment;
    // A width of 0 means no limit, so preferredWidth() gets unwrapped lines by passing 0.
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap && width > 0;
    s.lineSpacing = lineSpacing;
    s.richText = supportRichText;
    s.bidi = bidi;
    s.language = language;
    s.pixelScale = Scale();
    return s;
}

float Text::usedFontSize() const {
    layout();
    return layoutCache_.size;
}

const TextLayoutResult& Text::layout() const {
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    TextSettings s = Settings(r.width, r.height, static_cast<float>(fontSize));
    const int fit[4] = {static_cast<int>(verticalOverflow), resizeTextForBestFit ? 1 : 0,
                        resizeTextMinSize, resizeTextMaxSize};
    if (layoutCache_.valid && layoutCache_.text == text_ && Same(layoutCache_.settings, s) &&
        std::equal(fit, fit + 4, layoutCache_.fit) &&
        layoutCache_.atlasGeneration == atlas().generation())
        return layoutCache_.result;
    std::copy(fit, fit + 4, layoutCache_.fit);
    layoutCache_.atlasGeneration = atlas().generation();
    layoutCache_.text = text_;
    layoutCache_.settings = s;
    layoutCache_.valid = true;
    layoutCache_.result = {};
    if (!font_ || text_.empty()) {
        layoutCache_.size = s.size;
        return layoutCache_.result;
    }
    bool truncate = verticalOverflow == VerticalWrapMode::Truncate && r.height > 0;
    if (resizeTextForBestFit) {
        // Wrapped text fits in height with every word whole; unwrapped text in both
        // directions.
        const auto fitsAt = [&](int size) {
            TextSettings m = s;
            m.size = static_cast<float>(size);
            const TextLayoutResult probe = MeasureText(text_, m);
            return probe.preferredHeight <= r.height + 0.01f &&
                   (m.wrap ? probe.wordBreaks == 0 : probe.preferredWidth <= r.width + 0.01f);
        };
        // The largest whole size whose text fits the rectangle.
        const int floor = std::max(1, resizeTextMinSize);
        int lo = floor, hi = std::max(lo, resizeTextMaxSize);
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (fitsAt(mid)) lo = mid;
            else hi = mid - 1;
        }
        s.size = static_cast<float>(lo);
        // Too long even at the smallest size: shown whole past its box, never left out.
        if (lo == floor && !fitsAt(lo)) truncate = false;
    }
    layoutCache_.size = s.size;
    TextLayoutResult result = LayoutText(text_, s, atlas());
    if (truncate) {
        // Leave out the quads of lines that stick out of the rectangle.
        std::vector<GlyphQuad> kept;
        kept.reserve(result.quads.size());
        for (TextLine& line : result.lines) {
            const bool fits = line.y >= -0.5f && line.y + line.height <= r.height + 0.5f;
            const int first = static_cast<int>(kept.size());
            if (fits)
                for (int i = 0; i < line.quadCount; ++i)
                    kept.push_back(result.quads[static_cast<std::size_t>(line.firstQuad + i)]);
            line.firstQuad = first;
            line.quadCount = fits ? line.quadCount : 0;
        }
        result.quads = std::move(kept);
    }
    layoutCache_.result = std::move(result);
    return layoutCache_.result;
}

float Text::preferredWidth() const {
    if (!font_ || text_.empty()) return 0;
    // Measured at fontSize, without best fit. The rectangle's size is left out, so resizing it
    // does not invalidate this cache.
    TextSettings s = Settings(0, 0, static_cast<float>(fontSize));
    Cache& c = measureCache_[0];
    if (!c.valid || c.text != text_ || !Same(c.settings, s)) {
        // The atlas generation stays at its default and is not compared, because measuring refers
        // to no glyphs in the atlas.
        c = {text_, s, s.size, {}, true, MeasureText(text_, s)};
    }
    return c.result.preferredWidth;
}

float Text::preferredHeight() const {
    if (!font_ || text_.empty()) return 0;
    const RectTransform* rt = rectTransform();
    // The current width decides where lines wrap, so the width has to be settled before this
    // height is asked for; a later change of width measures again.
    const float width = rt ? rt->rect().width : 0;
    TextSettings s = Settings(width, 0, static_cast<float>(fontSize));
    Cache& c = measureCache_[1];
    if (!c.valid || c.text != text_ || !Same(c.settings, s)) {
        c = {text_, s, s.size, {}, true, MeasureText(text_, s)};
    }
    return c.result.preferredHeight;
}

void Text::PopulateMesh(UiMesh& mesh) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const TextLayoutResult& l = layout();
    if (l.quads.empty()) return;
    const Rect r = rt->rect();
    const float left = r.xMin(), top = r.yMax();
    int page = -1;
    for (const GlyphQuad& q : l.quads) {
        // Sections follow the quads' order and are not merged: pages 0, 0, 1, 0 give three
        // sections.
        if (q.page != page || mesh.sections.empty()) {
            page = q.page;
            mesh.sections.push_back(
                {PageTexture(page), static_cast<std::uint32_t>(mesh.indices.size()), 0});
        }
        // Layout y grows downwards from the top; the atlas's row 0 is the glyph's top.
        const Vector2 lo(left + q.rect.x, top - q.rect.y - q.rect.height);
        const Vector2 hi(left + q.rect.x + q.rect.width, top - q.rect.y);
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        mesh.vertices.push_back({{lo.x, lo.y}, {q.uv.x, q.uv.y + q.uv.height}, q.color});
        mesh.vertices.push_back({{lo.x, hi.y}, {q.uv.x, q.uv.y}, q.color});
        mesh.vertices.push_back({{hi.x, hi.y}, {q.uv.x + q.uv.width, q.uv.y}, q.color});
        mesh.vertices.push_back(
            {{hi.x, lo.y}, {q.uv.x + q.uv.width, q.uv.y + q.uv.height}, q.color});
        for (std::uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) mesh.indices.push_back(base + i);
        mesh.sections.back().indexCount += 6;
    }
}

namespace {
// The position in this table is the numeric value of TextAnchor, which both conversions below rely
// on.
constexpr const char* kAnchorNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                        "MiddleLeft", "MiddleCenter", "MiddleRight",
                                        "LowerLeft",  "LowerCenter",  "LowerRight"};
}  // namespace

std::string Text::alignmentName() const { return kAnchorNames[static_cast<int>(alignment)]; }

void Text::SetAlignmentName(std::string name) {
    for (int i = 0; i < 9; ++i)
        if (name == kAnchorNames[i]) {
            alignment = static_cast<TextAnchor>(i);
            return;
        }
    char* end = nullptr;
    const long n = std::strtol(name.c_str(), &end, 10);
    // A number must use up the whole string and lie in 0 to 8: "4" gives MiddleCenter, while
    // "4px", "9" and an empty string only log a warning and leave the alignment as it was.
    if (end != name.c_str() && *end == 0 && n >= 0 && n < 9) alignment = static_cast<TextAnchor>(n);
    else Log::Warning("Text on '" + this->name() + "': unknown alignment '" + name + "'");
}

ENGINE_REGISTER_COMPONENT(Text, Graphic) {
    type.Property("text", &Text::text, &Text::SetText);
    type.Property("font", &Text::fontName, &Text::SetFontName);
    type.Field("fontSize", &Text::fontSize);
    // A second name for the same field, so whichever of the two is set last wins.
    type.Field("size", &Text::fontSize);
    type.Field("fontStyle", &Text::fontStyle);
    type.Property("alignment", &Text::alignmentName, &Text::SetAlignmentName);
    type.Field("supportRichText", &Text::supportRichText);
    type.Field("lineSpacing", &Text::lineSpacing);
    type.Field("horizontalOverflow", &Text::horizontalOverflow);
    type.Field("verticalOverflow", &Text::verticalOverflow);
    type.Field("resizeTextForBestFit", &Text::resizeTextForBestFit);
    type.Field("resizeTextMinSize", &Text::resizeTextMinSize);
    type.Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
    type.Field("language", &Text::language);
    type.Field("bidi", &Text::bidi);
    type.Method("SetText", &Text::SetText);
}

}  // namespace engine
