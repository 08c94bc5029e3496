// Rich-text markup: <b>, <i>, <color=#rrggbb[aa]> or <color=name>, <size=N>.
//
// Tags nest and each needs its matching closing tag; a tag that is unknown, has a bad
// value, is never closed or is closed out of order stays in the text as typed. The
// result is the plain text with style spans, ready for layout.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct TextStyle {
    bool bold = false;
    bool italic = false;
    Color color = Colors::black;
    float size = 14.0f;  // pixels
    bool operator==(const TextStyle&) const = default;
};

struct StyleSpan {
    int start = 0, end = 0;  // [start, end) in StyledText::chars
    TextStyle style;
};

struct StyledText {
    std::u32string chars;
    std::vector<std::uint32_t> offsets;  // byte offset in the source of each char
    std::vector<StyleSpan> spans;        // cover chars in order, without gaps

    std::string plain() const;
};

// With richText false the whole text is one span of `base`, tags and all.
StyledText ParseRichText(std::string_view utf8, const TextStyle& base, bool richText = true);

// "#rgb", "#rrggbb", "#rrggbbaa" or a colour name ("red", "white", ...).
std::optional<Color> ParseColor(std::string_view value);

}  // namespace engine
