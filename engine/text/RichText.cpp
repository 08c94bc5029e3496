#include "engine/text/RichText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/TextValues.h"
#include "engine/text/Utf8.h"

namespace engine {

std::string StyledText::plain() const { return EncodeUtf8(chars); }

namespace {

struct NamedColor {
    std::string_view name;
    std::uint32_t rgba;
};

// Packed as red, green, blue, alpha from the high byte down. Names are compared exactly, so "Red"
// is not found.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffffff},    {"black", 0x000000ff},     {"blue", 0x0000ffff},
    {"brown", 0xa52a2aff},   {"cyan", 0x00ffffff},      {"darkblue", 0x0000a0ff},
    {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},     {"grey", 0x808080ff},
    {"gray", 0x808080ff},    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},    {"navy", 0x000080ff},
    {"olive", 0x808000ff},   {"orange", 0xffa500ff},    {"purple", 0x800080ff},
    {"red", 0xff0000ff},     {"silver", 0xc0c0c0ff},    {"teal", 0x008080ff},
    {"white", 0xffffffff},   {"yellow", 0xffff00ff},
};

Color FromRgba(std::uint32_t v) {
    return {((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f,
            (v & 0xFF) / 255.0f};
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view Unquote(std::string_view v) {
    // Two characters are needed, or a lone quote would count as both its own opening and closing.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::optional<float> ParseSize(std::string_view v) {
    v = Unquote(v);
    float size = 0;
    if (!ReadFloat(v, size) || !std::isfinite(size) || size <= 0 || size > 4096)
        return std::nullopt;
    return size;
}

enum class TagKind { Bold, Italic, Color, Size };

struct Tag {
    TagKind kind;
    bool closing;
    // end is one past the '>': in "a<b>c" the tag runs from 1 to 4.
    std::size_t begin, end;  // byte range of "<...>"
    Color color{};
    float size = 0;
};

// Reads the tag starting at s[at] == '<'; nullopt when it is not one we know.
std::optional<Tag> ReadTag(std::string_view s, std::size_t at) {
    const auto close = s.find('>', at + 1);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view body = s.substr(at + 1, close - at - 1);
    Tag tag{TagKind::Bold, false, at, close + 1};
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    const auto eq = body.find('=');
    // Without '=' the position is npos and substr takes the whole body. The match is exact, so "<b
    // >" stays text.
    const std::string_view name = body.substr(0, eq);
    const bool hasValue = eq != std::string_view::npos;
    if (name == "b" || name == "i") {
        if (hasValue) return std::nullopt;
        tag.kind = name == "b" ? TagKind::Bold : TagKind::Italic;
        return tag;
    }
    if (name != "color" && name != "size") return std::nullopt;
    tag.kind = name == "color" ? TagKind::Color : TagKind::Size;
    // A closing tag must carry no value: "</color=red>" is text.
    if (tag.closing) return hasValue ? std::nullopt : std::optional<Tag>(tag);
    if (!hasValue) return std::nullopt;
    const auto value = body.substr(eq + 1);
    if (tag.kind == TagKind::Color) {
        auto color = ParseColor(Unquote(value));
        if (!color) return std::nullopt;
        tag.color = *color;
    } else {
        auto size = ParseSize(value);
        if (!size) return std::nullopt;
        tag.size = *size;
    }
    return tag;
}

}  // namespace

std::optional<Color> ParseColor(std::string_view v) {
    if (!v.empty() && v.front() == '#') {
        v.remove_prefix(1);
        std::uint32_t value = 0;
        for (char c : v) {
            const int d = HexDigit(c);
            if (d < 0) return std::nullopt;
            // More than eight digits push the high bits out, but the length checks below then
            // refuse the value.
            value = (value << 4) | static_cast<std::uint32_t>(d);
        }
        if (v.size() == 3) {
            const std::uint32_t r = (value >> 8) & 0xF, g = (value >> 4) & 0xF, b = value & 0xF;
            // Multiplying by 17 doubles a hex digit: "#f80" gives 0xff, 0x88 and 0x00, the same as
            // "#ff8800".
            return FromRgba((r * 17u << 24) | (g * 17u << 16) | (b * 17u << 8) | 0xFF);
        }
        if (v.size() == 6) return FromRgba((value << 8) | 0xFF);
        if (v.size() == 8) return FromRgba(value);
        return std::nullopt;
    }
    for (const auto& named : kNamedColors)
        if (named.name == v) return FromRgba(named.rgba);
    return std::nullopt;
}

// With richText off no tags are collected, and the final emit passes the whole input through in
// the base style.
StyledText ParseRichText(std::string_view utf8, const TextStyle& base, bool richText) {
    // Pass 1: find tags and pair each closing tag with the innermost open tag of its
    // kind; open tags left inside a pair, and unpaired ones, are shown as text.
    std::vector<Tag> tags;
    std::vector<bool> active;
    if (richText) {
        std::vector<int> open;
        for (std::size_t at = utf8.find('<'); at != std::string_view::npos;
             at = utf8.find('<', at + 1)) {
            auto tag = ReadTag(utf8, at);
            // The search resumes one byte on, so in "<<b>" the inner tag is still found.
            if (!tag) continue;
            const int index = static_cast<int>(tags.size());
            tags.push_back(*tag);
            active.push_back(false);
            if (!tag->closing) {
                open.push_back(index);
                // Lands on the '>', and the loop's at + 1 then continues just past the tag.
                at = tag->end - 1;
                continue;
            }
            auto match = std::find_if(open.rbegin(), open.rend(),
                                      [&](int o) { return tags[o].kind == tag->kind; });
            if (match != open.rend()) {
                active[*match] = active[index] = true;
                // next(match).base() points at the matched entry itself, so it goes together with
                // everything opened inside it. In "<b><i>x</b></i>" the b pair becomes active, the
                // i is dropped from open, and its closing tag then finds no partner: the output is
                // "<i>x" in bold and "</i>" in the base style.
                open.erase(std::next(match).base(), open.end());
            }
            at = tag->end - 1;
        }
    }

    // Pass 2: emit the text between active tags with the style of the open stack.
    StyledText out;
    // The base entry is never popped: active tags come in properly nested pairs, so each pop has
    // its push.
    std::vector<TextStyle> stack{base};
    auto emit = [&](std::size_t from, std::size_t to) {
        if (from >= to) return;
        // Pieces are cut only before a '<' and after a '>', single bytes in UTF-8, so no character
        // is split.
        const auto decoded = DecodeUtf8(utf8.substr(from, to - from));
        const int start = static_cast<int>(out.chars.size());
        out.chars += decoded.chars;
        for (auto offset : decoded.offsets)
            out.offsets.push_back(static_cast<std::uint32_t>(from + offset));
        const int end = static_cast<int>(out.chars.size());
        // Empty pairs leave no seam: "a<b></b>c" becomes one span of two characters.
        if (!out.spans.empty() && out.spans.back().style == stack.back() &&
            out.spans.back().end == start)
            out.spans.back().end = end;
        else out.spans.push_back({start, end, stack.back()});
    };
    std::size_t cursor = 0;
    for (std::size_t t = 0; t < tags.size(); ++t) {
        if (!active[t]) continue;
        const Tag& tag = tags[t];
        // Emitted before the stack changes, since this text precedes the tag and keeps the style
        // in force until then.
        emit(cursor, tag.begin);
        cursor = tag.end;
        if (tag.closing) {
            stack.pop_back();
            continue;
        }
        // A copy of the enclosing style with one attribute replaced, so the others are inherited.
        TextStyle style = stack.back();
        switch (tag.kind) {
            case TagKind::Bold: style.bold = true; break;
            case TagKind::Italic: style.italic = true; break;
            case TagKind::Color: style.color = tag.color; break;
            case TagKind::Size: style.size = tag.size; break;
        }
        stack.push_back(style);
    }
    emit(cursor, utf8.size());
    return out;
}

}  // namespace engine
