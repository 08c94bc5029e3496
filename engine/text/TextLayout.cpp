#include "engine/text/TextLayout.h"

#include <fribidi.h>
#include <hb.h>
#include <unicode/ubrk.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/text/RichText.h"

namespace engine {

namespace {

// Whether a face of the chain, opened or not, has a glyph for `c`; none has no glyphs.
bool HasGlyph(const FontFace* face, char32_t c) { return face && face->HasGlyph(c); }

// A UnitGlyph scaled to its run's size, with the run's start added to its cluster.
struct ShapedGlyph {
    std::uint32_t id;
    int cluster;  // paragraph-local char index
    float advance, dx, dy;
};

// Holds nothing that depends on size, colour or place in the paragraph, so a cached result can be
// reused when the same run turns up elsewhere.
struct UnitGlyph {
    std::uint32_t id;
    int cluster;          // from the start of its run
    int advance, dx, dy;  // font units
};

// Face ids are never reused, so an entry can only go stale by being forgotten.
constexpr std::size_t kShapeCacheSize = 1024;
// One cache shared by all layouts. References to its vectors survive inserts and rehashing, but
// not a clear.
std::unordered_map<std::u32string, std::vector<UnitGlyph>>& ShapeCache() {
    static std::unordered_map<std::u32string, std::vector<UnitGlyph>> cache;
    return cache;
}

// A stretch shaped in one call. The glyph range indexes glyphs_ and is filled in only after
// shaping.
struct Run {
    int start, end;  // paragraph-local chars
    int level;
    hb_script_t script;
    StyledFace face;
    float size;
    int firstGlyph = 0, glyphEnd = 0;  // in visual order inside the run
};

// The part of a run that falls on one line: `run` indexes runs_, from and to are paragraph-local
// chars. A run can be spread over several lines, so reordering works on these and not on runs.
struct Piece {
    int run, from, to, level;
};

// Copies face, size and colour, because runs_ and glyphs_ are refilled by the next paragraph
// before any line is placed.
struct PlacedGlyph {
    StyledFace face;
    std::uint32_t id;
    float size;
    float x, dy;  // pen x from the line start; dy up from the baseline
    Color color;
    std::uint32_t textIndex;
};

// A finished line before alignment. The source range takes in trailing spaces, while the width
// leaves them out.
struct Line {
    std::vector<PlacedGlyph> glyphs;
    float width, ascent, descent, height;
    std::uint32_t textStart, textEnd;
};

// Space separators include the no-break space, so it too may hang past the edge and is trimmed
// from a line's end.
bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000 ||
           hb_unicode_general_category(hb_unicode_funcs_get_default(), c) ==
               HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR;
}

// Zero-width joiners, variation selectors and combining marks act on the char before them, so they
// should share its face; in another face they could not combine with it.
bool IsMarkOrJoiner(char32_t c) {
    if (c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F)) return true;
    const auto cat = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    return cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           cat == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           cat == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

// These scripts say nothing about which shaping rules to use, so such chars borrow a neighbour's
// script.
bool IsNeutralScript(hb_script_t s) {
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

// Controls have no glyph; shaping sees them as spaces (tab) or as nothing.
char32_t ForShaping(char32_t c) {
    // Always one char in, one char out: shaping_ must keep the same indices as the paragraph,
    // since clusters are used to index both.
    if (c == '\t') return ' ';
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return 0x200B;
    return c;
}

// Opened on first use and kept for later layouts. If ICU cannot open it, the null is kept too and
// there is no second try.
UBreakIterator* LineBreaker() {
    static UBreakIterator* breaker = [] {
        UErrorCode status = U_ZERO_ERROR;
        UBreakIterator* b = ubrk_open(UBRK_LINE, "", nullptr, 0, &status);
        return U_SUCCESS(status) ? b : nullptr;
    }();
    return breaker;
}

// allowed[i]: a line may start at char i (i > 0) by the Unicode line-break rules.
void FindBreaks(const char32_t* text, int n, std::vector<char>& allowed) {
    // With no breaker the flags stay zero, and wrapping can then only cut between clusters.
    allowed.assign(n + 1, 0);
    UBreakIterator* breaker = LineBreaker();
    if (!breaker || n == 0) return;
    std::vector<UChar> utf16;
    std::vector<int> charAt;  // utf16 index -> char index
    utf16.reserve(n);
    for (int i = 0; i < n; ++i) {
        const char32_t c = text[i];
        if (c > 0xFFFF) {
            utf16.push_back(static_cast<UChar>(U16_LEAD(c)));
            utf16.push_back(static_cast<UChar>(U16_TRAIL(c)));
            // A char above 0xFFFF takes two UTF-16 units, and both map back to it. For one such
            // char followed by "a", charAt is {0, 0, 1, 2}, so a boundary at unit 2 means char 1.
            charAt.push_back(i), charAt.push_back(i);
        } else {
            utf16.push_back(static_cast<UChar>(c));
            charAt.push_back(i);
        }
    }
    charAt.push_back(n);
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(breaker, utf16.data(), static_cast<int32_t>(utf16.size()), &status);
    if (U_FAILURE(status)) return;
    // ICU also reports the start and the end of the text; neither is a place to start a new line.
    for (int32_t at = ubrk_first(breaker); at != UBRK_DONE; at = ubrk_next(breaker))
        if (at > 0 && at < static_cast<int32_t>(utf16.size())) allowed[charAt[at]] = 1;
    // The breaker outlives this call but utf16 does not, so it must not keep pointing at that
    // buffer.
    ubrk_setText(breaker, nullptr, 0, &status);
}

// Rule L2 of the bidi algorithm over pieces that each hold one level.
void ReorderPieces(std::vector<Piece>& pieces) {
    // With no odd level, lowestOdd stays above any level and the loop below does not run: purely
    // left-to-right text keeps its order.
    int highest = 0, lowestOdd = 255;
    for (const auto& p : pieces) {
        highest = std::max(highest, p.level);
        if (p.level % 2) lowestOdd = std::min(lowestOdd, p.level);
    }
    // From the highest level down, each stretch at or above the level is flipped. Pieces A B C D
    // with levels 0 1 2 1: level 2 flips C alone, level 1 flips B C D, giving A D C B. Glyphs
    // inside a piece need no flip, as HarfBuzz already returns them in visual order.
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (std::size_t i = 0; i < pieces.size();) {
            if (pieces[i].level < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < pieces.size() && pieces[j].level >= level) ++j;
            std::reverse(pieces.begin() + static_cast<long>(i),
                         pieces.begin() + static_cast<long>(j));
            i = j;
        }
    }
}

class Layouter {
public:
    Layouter(const TextSettings& settings, GlyphAtlas* atlas) : s_(settings), atlas_(atlas) {}

    TextLayoutResult Lay(std::string_view utf8) {
        TextLayoutResult result;
        // Without a font the result has no lines at all, unlike empty text, which still gets one.
        if (!s_.font) return result;
        const TextStyle base{s_.bold, s_.italic, s_.color, s_.size};
        text_ = ParseRichText(utf8, base, s_.richText);
        // Maps each char straight to its span, so StyleAt needs no search.
        spanOf_.assign(text_.chars.size(), 0);
        for (std::size_t k = 0; k < text_.spans.size(); ++k)
            for (int i = text_.spans[k].start; i < text_.spans[k].end; ++i)
                spanOf_[i] = static_cast<int>(k);
        sourceSize_ = static_cast<std::uint32_t>(utf8.size());

        const int total = static_cast<int>(text_.chars.size());
        int start = 0;
        // Runs one step past the end to close the last paragraph. Empty text therefore gives one
        // blank line, and a final newline adds one. "a\r\nb" gives the paragraphs [0, 1) and [3,
        // 4).
        for (int i = 0; i <= total; ++i) {
            if (i < total && text_.chars[i] != '\n' && text_.chars[i] != 0x2029) continue;
            int end = i;
            if (end > start && text_.chars[end - 1] == '\r') --end;
            LayParagraph(start, end, result);
            start = i + 1;
        }
        Place(result);
        return result;
    }

private:
    const TextStyle& StyleAt(int globalIndex) const {
        if (text_.spans.empty()) return fallbackStyle_;
        // A blank last line asks for the index just past the text; it takes the style of the last
        // char.
        const int i = std::clamp(globalIndex, 0, static_cast<int>(spanOf_.size()) - 1);
        return spanOf_.empty() ? fallbackStyle_ : text_.spans[spanOf_[i]].style;
    }

    // An index past the last char gives the source size, so the last line's range also covers
    // closing tags behind its text.
    std::uint32_t SourceOffset(int globalIndex) const {
        return globalIndex < static_cast<int>(text_.offsets.size()) ? text_.offsets[globalIndex]
                                                                    : sourceSize_;
    }

    void LayParagraph(int ps, int pe, TextLayoutResult& result) {
        const int n = pe - ps;
        const char32_t* p = text_.chars.data() + ps;
        const Font& font = *s_.font;

        // Bidi levels.
        levels_.assign(n, 0);
        if (s_.bidi && n > 0) {
            std::vector<FriBidiCharType> types(n);
            std::vector<FriBidiBracketType> brackets(n);
            std::vector<FriBidiLevel> levels(n);
            fribidi_get_bidi_types(reinterpret_cast<const FriBidiChar*>(p), n, types.data());
            fribidi_get_bracket_types(reinterpret_cast<const FriBidiChar*>(p), n, types.data(),
                                      brackets.data());
            FriBidiParType dir = s_.direction == TextDirection::RightToLeft   ? FRIBIDI_PAR_RTL
                                 : s_.direction == TextDirection::LeftToRight ? FRIBIDI_PAR_LTR
                                                                              : FRIBIDI_PAR_ON;
            if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &dir,
                                                    levels.data())) {
                for (int i = 0; i < n; ++i) levels_[i] = levels[i];
            }
        }

        // Scripts, with neutral characters taking their neighbours' script.
        scripts_.assign(n, HB_SCRIPT_COMMON);
        hb_unicode_funcs_t* ufuncs = hb_unicode_funcs_get_default();
        hb_script_t last = HB_SCRIPT_COMMON;
        int firstReal = -1;
        for (int i = 0; i < n; ++i) {
            const hb_script_t sc = hb_unicode_script(ufuncs, p[i]);
            if (!IsNeutralScript(sc)) {
                last = sc;
                if (firstReal < 0) firstReal = i;
            }
            scripts_[i] = IsNeutralScript(sc) ? last : sc;
        }
        for (int i = 0; i < firstReal; ++i) scripts_[i] = scripts_[firstReal];

        // Faces: the first family that has the char; marks, joiners and neutral chars
        // stay with the face before them when it has them, so a word is not split.
        faces_.assign(n, StyledFace{});
        int prevFamily = -1;
        for (int i = 0; i < n; ++i) {
            const char32_t c = ForShaping(p[i]);
            int family = -1;
            const bool sticky =
                IsMarkOrJoiner(c) || c == 0x200B || IsNeutralScript(hb_unicode_script(ufuncs, c));
            if (sticky && prevFamily >= 0 &&
                (c == 0x200B || HasGlyph(font.families()[prevFamily].regular.get(), c)))
                family = prevFamily;
            if (family < 0) family = font.FamilyFor(c);
            if (family < 0) family = prevFamily >= 0 ? prevFamily : 0;
            const TextStyle& style = StyleAt(ps + i);
            faces_[i] = font.Resolve(family, c, style.bold, style.italic);
            prevFamily = family;
        }

        // Runs of one level, script, face and size, shaped one by one with the whole
        // paragraph as context so joining carries across a style change.
        runs_.clear();
        for (int i = 0; i < n;) {
            int j = i + 1;
            const float size = StyleAt(ps + i).size;
            while (j < n && levels_[j] == levels_[i] && scripts_[j] == scripts_[i] &&
                   faces_[j] == faces_[i] && StyleAt(ps + j).size == size)
                ++j;
            runs_.push_back({i, j, levels_[i], scripts_[i], faces_[i], size});
            i = j;
        }
        shaping_.resize(n);
        for (int i = 0; i < n; ++i) shaping_[i] = static_cast<std::uint32_t>(ForShaping(p[i]));
        glyphs_.clear();
        advance_.assign(n, 0.0f);
        clusterStart_.assign(n, 0);
        if (!buffer_) buffer_ = hb_buffer_create();
        const hb_language_t language = s_.language.empty()
                                           ? HB_LANGUAGE_INVALID
                                           : hb_language_from_string(s_.language.c_str(), -1);
        for (auto& run : runs_) {
            const auto& shaped = Shape(run, n, language);
            const float scale = run.size / static_cast<float>(run.face.face->unitsPerEm());
            const float extra = run.face.fakeBold ? GlyphAtlas::FakeBoldStrength(run.size) : 0.0f;
            run.firstGlyph = static_cast<int>(glyphs_.size());
            for (const auto& g : shaped) {
                const int cluster = run.start + g.cluster;
                float advance = g.advance * scale;
                if (advance > 0) advance += extra;
                glyphs_.push_back({g.id, cluster, advance, g.dx * scale, g.dy * scale});
                advance_[cluster] += advance;
                clusterStart_[cluster] = 1;
                if (g.id == 0 && shaping_[cluster] != 0x200B) ++result.missingGlyphs;
            }
            run.glyphEnd = static_cast<int>(glyphs_.size());
        }

        // Unwrapped width, for the preferred size.
        float full = 0;
        for (int i = 0; i < VisibleEnd(p, 0, n); ++i) full += advance_[i];
        result.preferredWidth = std::max(result.preferredWidth, full);

        // Greedy line filling at the allowed breaks; a word wider than the line is cut
        // between clusters, except inside Arabic, whose joined words are never torn.
        std::vector<std::pair<int, int>> lines;
        const bool wrap = s_.wrap && s_.width > 0;
        if (wrap) {
            FindBreaks(p, n, breaks_);
            const float limit = s_.width + 0.001f;
            int lineStart = 0, lastBreak = -1;
            float x = 0;
            for (int i = 0; i < n; ++i) {
                if (i > lineStart && breaks_[i] && clusterStart_[i]) lastBreak = i;
                if (!IsSpace(p[i]) && advance_[i] > 0 && x + advance_[i] > limit && i > lineStart) {
                    if (lastBreak > lineStart) {
                        lines.emplace_back(lineStart, lastBreak);
                        lineStart = lastBreak;
                        x = 0;
                        for (int k = lineStart; k < i; ++k) x += advance_[k];
                    } else if (clusterStart_[i] && !(scripts_[i] == HB_SCRIPT_ARABIC &&
                                                     scripts_[i - 1] == HB_SCRIPT_ARABIC)) {
                        lines.emplace_back(lineStart, i);
                        lineStart = i;
                        x = 0;
                        ++result.wordBreaks;
                    }
                    lastBreak = -1;
                }
                x += advance_[i];
            }
            lines.emplace_back(lineStart, n);
        } else {
            lines.emplace_back(0, n);
        }

        for (auto [from, to] : lines) EmitLine(ps, p, from, to);
    }

    // Glyphs of a run in font units, clusters from the run's start. Shaping is most of
    // the cost of a layout and UI texts are laid out again with the same words (a new
    // width, alignment or colour), so results are kept by run, context and properties.
    const std::vector<UnitGlyph>& Shape(const Run& run, int n, hb_language_t language) {
        // The shaper sees the paragraph around the run, and neighbours can change its joined
        // forms, so nearby chars are part of the key.
        constexpr int kContext = 5;
        const int before = std::min(kContext, run.start), after = std::min(kContext, n - run.end);
        std::u32string& key = key_;
        key.clear();
        key += static_cast<char32_t>(run.face.face->id());
        key += static_cast<char32_t>(run.level % 2);
        key += static_cast<char32_t>(run.script);
        // Both lengths are needed: "ab" could be the run "b" after an "a", or the run "a" before a
        // "b".
        key += static_cast<char32_t>(before);
        key += static_cast<char32_t>(after);
        for (const char* c = language != HB_LANGUAGE_INVALID ? hb_language_to_string(language) : "";
             *c; ++c)
            key += static_cast<char32_t>(*c);
        // Ends the language tag, whose length varies, so that it cannot run into the text.
        key += U'\0';
        key.append(reinterpret_cast<const char32_t*>(shaping_.data()) + run.start - before,
                   static_cast<std::size_t>(before + (run.end - run.start) + after));
        auto& cache = ShapeCache();
        if (auto it = cache.find(key); it != cache.end()) return it->second;

        // Also resets direction, script and language, so nothing carries over from the previous
        // run.
        hb_buffer_clear_contents(buffer_);
        // Passing the whole paragraph with an offset gives HarfBuzz the context, and makes
        // clusters count from the paragraph's start. They are rebased below: cluster 12 in a run
        // starting at 10 is stored as 2.
        hb_buffer_add_utf32(buffer_, shaping_.data(), n, static_cast<unsigned>(run.start),
                            run.end - run.start);
        hb_buffer_set_direction(buffer_, run.level % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer_, run.script);
        if (language != HB_LANGUAGE_INVALID) hb_buffer_set_language(buffer_, language);
        hb_shape(run.face.face->hbFont(), buffer_, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
        std::vector<UnitGlyph> glyphs(count);
        for (unsigned g = 0; g < count; ++g)
            glyphs[g] = {info[g].codepoint, static_cast<int>(info[g].cluster) - run.start,
                         pos[g].x_advance, pos[g].x_offset, pos[g].y_offset};
        // A full cache is dropped whole before the insert, so it never exceeds the limit.
        if (cache.size() >= kShapeCacheSize) cache.clear();
        return cache.emplace(key, std::move(glyphs)).first->second;
    }

    int VisibleEnd(const char32_t* p, int from, int to) const {
        while (to > from && IsSpace(p[to - 1])) --to;
        return to;
    }

    void EmitLine(int ps, const char32_t* p, int from, int to) {
        // Trailing spaces go before reordering; otherwise, in right-to-left text, they would end
        // up at the left and shift the words.
        const int visible = VisibleEnd(p, from, to);
        std::vector<Piece> pieces;
        for (int r = 0; r < static_cast<int>(runs_.size()); ++r) {
            const auto& run = runs_[r];
            const int a = std::max(run.start, from), b = std::min(run.end, visible);
            if (a < b) pieces.push_back({r, a, b, run.level});
        }
        ReorderPieces(pieces);

        Line line;
        line.textStart = SourceOffset(ps + from);
        line.textEnd = SourceOffset(ps + to);
        // Line height comes from the primary face alone, at each size used, so a fall-back glyph
        // does not change the spacing.
        const FontFace& primary = s_.font->primary();
        const float em = static_cast<float>(primary.unitsPerEm());
        float ascent = 0, descent = 0, gap = 0;
        auto measure = [&](float size) {
            ascent = std::max(ascent, primary.ascender() * size / em);
            descent = std::max(descent, -primary.descender() * size / em);
            gap = std::max(gap, primary.lineGap() * size / em);
        };
        // A blank line has no run to measure and takes its height from the style at its position.
        if (pieces.empty()) measure(StyleAt(ps + from).size);
        float x = 0;
        for (const auto& piece : pieces) {
            const auto& run = runs_[piece.run];
            measure(run.size);
            for (int g = run.firstGlyph; g < run.glyphEnd; ++g) {
                const auto& glyph = glyphs_[g];
                // The run was shaped whole, so the glyphs belonging to other lines are skipped
                // here.
                if (glyph.cluster < piece.from || glyph.cluster >= piece.to) continue;
                const int global = ps + glyph.cluster;
                // The offset shifts only the drawn glyph; the pen moves by the advance alone.
                // Colour comes from the cluster's first char, so a ligature has one colour.
                line.glyphs.push_back({run.face, glyph.id, run.size, x + glyph.dx, glyph.dy,
                                       StyleAt(global).color, SourceOffset(global)});
                x += glyph.advance;
            }
        }
        line.width = x;
        line.ascent = ascent;
        line.descent = descent;
        line.height = ascent + descent + gap;
        lines_.push_back(std::move(line));
    }

    // Alignment, pixel snapping and atlas lookups, once every line is known.
    void Place(TextLayoutResult& result) {
        // Spacing applies between lines, not after the last: three lines of height 20 at spacing
        // 1.5 give 30 + 30 + 20 = 80.
        float total = 0;
        for (std::size_t i = 0; i < lines_.size(); ++i)
            total += i + 1 < lines_.size() ? lines_[i].height * s_.lineSpacing : lines_[i].height;
        result.preferredHeight = total;

        // Relies on TextAnchor listing its values row by row, three to a row: MiddleRight is 5, so
        // column 2 and row 1. Reordering the enum would break this.
        const int anchor = static_cast<int>(s_.alignment);
        const int column = anchor % 3, row = anchor / 3;
        const float oy = row == 0   ? 0.0f
                         : row == 1 ? (s_.height - total) * 0.5f
                                    : s_.height - total;
        const float scale = s_.pixelScale > 0 ? s_.pixelScale : 1.0f;
        // Returns device pixels; divide by scale to get units again. At scale 1.5, 3 units become
        // 4.5, rounded to 5 pixels.
        auto snap = [scale](float v) { return std::round(v * scale); };

        float top = oy;
        for (auto& line : lines_) {
            const float ox = column == 0   ? 0.0f
                             : column == 1 ? (s_.width - line.width) * 0.5f
                                           : s_.width - line.width;
            TextLine out;
            out.x = ox;
            out.y = top;
            out.width = line.width;
            out.height = line.height;
            out.baseline = snap(top + line.ascent) / scale;
            out.firstQuad = static_cast<int>(result.quads.size());
            out.textStart = line.textStart;
            out.textEnd = line.textEnd;
            // When only measuring there is no atlas; the line is still reported, with a quad count
            // of 0.
            if (atlas_) {
                const float baseY = snap(top + line.ascent);
                for (const auto& g : line.glyphs) {
                    const AtlasGlyph& a = atlas_->Get(g.face, g.id, g.size * scale);
                    // No image to draw; the pen positions already include its advance, so the
                    // glyphs after it stay in place.
                    if (a.page < 0) continue;
                    // Each pen position is rounded from the exact sum, so rounding errors do not
                    // build up along the line.
                    const float penX = snap(ox + g.x);
                    // dy points up while screen y grows downwards, hence the minus here and for
                    // the bitmap's top.
                    const float penY = baseY - snap(g.dy);
                    const auto& page = atlas_->page(a.page);
                    GlyphQuad quad;
                    quad.page = a.page;
                    quad.rect = {(penX + a.left) / scale, (penY - a.top) / scale, a.width / scale,
                                 a.height / scale};
                    quad.uv = {static_cast<float>(a.x) / page.width,
                               static_cast<float>(a.y) / page.height,
                               static_cast<float>(a.width) / page.width,
                               static_cast<float>(a.height) / page.height};
                    quad.color = g.color;
                    quad.textIndex = g.textIndex;
                    result.quads.push_back(quad);
                }
            }
            out.quadCount = static_cast<int>(result.quads.size()) - out.firstQuad;
            result.lines.push_back(out);
            top += line.height * s_.lineSpacing;
        }
    }

    const TextSettings& s_;
    GlyphAtlas* atlas_;
    StyledText text_;
    std::vector<int> spanOf_;
    // Used when there are no spans. It is built from s_, which must stay declared before it.
    TextStyle fallbackStyle_{s_.bold, s_.italic, s_.color, s_.size};
    std::uint32_t sourceSize_ = 0;

    std::vector<int> levels_;
    std::vector<hb_script_t> scripts_;
    std::vector<StyledFace> faces_;
    std::vector<Run> runs_;
    std::vector<std::uint32_t> shaping_;
    std::vector<ShapedGlyph> glyphs_;
    std::vector<float> advance_;
    std::vector<char> clusterStart_;
    std::vector<char> breaks_;
    std::u32string key_;
    std::vector<Line> lines_;
    // Created by the first paragraph, reused for each later run and owned by this object.
    hb_buffer_t* buffer_ = nullptr;

public:
    ~Layouter() {
        if (buffer_) hb_buffer_destroy(buffer_);
    }
};

}  // namespace

TextLayoutResult LayoutText(std::string_view utf8, const TextSettings& settings,
                            GlyphAtlas& atlas) {
    return Layouter(settings, &atlas).Lay(utf8);
}

// Takes the same path as LayoutText up to the quads, so wrapping and sizes agree.
TextLayoutResult MeasureText(std::string_view utf8, const TextSettings& settings) {
    return Layouter(settings, nullptr).Lay(utf8);
}

// Must not be called during a layout, which holds references into the cache.
void ClearShapeCache() { ShapeCache().clear(); }

}  // namespace engine
