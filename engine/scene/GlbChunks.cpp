#include "engine/scene/GlbChunks.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace engine::gltf {

namespace {

// A forward reader of JSON that only finds where values start and end.
class JsonScan {
public:
    explicit JsonScan(std::string_view text) : s_(text) {}

    std::size_t at() const { return i_; }
    bool Peek(char c) {
        Space();
        return i_ < s_.size() && s_[i_] == c;
    }
    bool Take(char c) {
        if (!Peek(c)) return false;
        ++i_;
        return true;
    }
    // A string's raw contents (escapes left as they are).
    std::optional<std::string_view> String() {
        if (!Take('"')) return std::nullopt;
        const std::size_t start = i_;
        while (i_ < s_.size() && s_[i_] != '"') i_ += s_[i_] == '\\' ? 2 : 1;
        if (i_ >= s_.size()) return std::nullopt;
        return s_.substr(start, i_++ - start);
    }
    // Any value, skipped; false when the text breaks off or is not JSON.
    bool Skip(int depth = 0) {
        if (depth > 256) return false;
        Space();
        if (i_ >= s_.size()) return false;
        const char c = s_[i_];
        if (c == '"') return String().has_value();
        if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            ++i_;
            if (Take(close)) return true;
            do {
                if (c == '{' && !(String() && Take(':'))) return false;
                if (!Skip(depth + 1)) return false;
            } while (Take(','));
            return Take(close);
        }
        const std::size_t start = i_;
        while (i_ < s_.size() && std::strchr(",}] \t\r\n", s_[i_]) == nullptr) ++i_;
        return i_ > start;
    }
    // A whole number written plainly (no sign, fraction or exponent).
    std::optional<std::size_t> Count() {
        Space();
        std::size_t n = 0, digits = 0;
        for (; i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9'; ++i_, ++digits) {
            if (n > (std::numeric_limits<std::size_t>::max() - 9) / 10) return std::nullopt;
            n = n * 10 + static_cast<std::size_t>(s_[i_] - '0');
        }
        if (digits == 0 || (i_ < s_.size() && std::strchr(".eE", s_[i_]))) return std::nullopt;
        return n;
    }

private:
    void Space() {
        while (i_ < s_.size() && std::strchr(" \t\r\n", s_[i_]) && s_[i_]) ++i_;
    }
    std::string_view s_;
    std::size_t i_ = 0;
};

std::uint32_t Word(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The one buffer object: its byteLength, none when it has a uri or no plain byteLength.
std::optional<std::size_t> BufferLength(JsonScan& scan) {
    if (!scan.Take('{')) return std::nullopt;
    std::optional<std::size_t> length;
    if (scan.Take('}')) return std::nullopt;
    do {
        const auto key = scan.String();
        // An escaped key might spell "uri": such a file goes the whole way through tinygltf.
        if (!key || key->find('\\') != std::string_view::npos || !scan.Take(':'))
            return std::nullopt;
        if (*key == "uri") return std::nullopt;
        if (*key == "byteLength") {
            length = scan.Count();
            if (!length) return std::nullopt;
        } else if (!scan.Skip()) {
            return std::nullopt;
        }
    } while (scan.Take(','));
    if (!scan.Take('}')) return std::nullopt;
    return length;
}

}  // namespace

std::optional<SoleBuffer> FindSoleBuffer(std::string_view json) {
    JsonScan scan(json);
    if (!scan.Take('{')) return std::nullopt;
    std::optional<SoleBuffer> found;
    if (scan.Take('}')) return std::nullopt;
    do {
        const auto key = scan.String();
        if (!key || key->find('\\') != std::string_view::npos || !scan.Take(':'))
            return std::nullopt;
        if (*key != "buffers") {
            if (!scan.Skip()) return std::nullopt;
            continue;
        }
        if (found || !scan.Peek('[')) return std::nullopt;  // twice, or not a list
        SoleBuffer b;
        b.open = scan.at();
        scan.Take('[');
        const auto length = BufferLength(scan);
        if (!length || !scan.Peek(']')) return std::nullopt;
        b.close = scan.at();
        scan.Take(']');
        b.byteLength = *length;
        found = b;
    } while (scan.Take(','));
    if (!scan.Take('}')) return std::nullopt;
    return found;
}

std::optional<GlbChunks> FindGlbChunks(const unsigned char* bytes, std::size_t size) {
    constexpr std::uint32_t kJson = 0x4E4F534A, kBin = 0x004E4942;
    if (size < 20 || std::memcmp(bytes, "glTF", 4) != 0 || Word(bytes + 4) != 2)
        return std::nullopt;
    const std::size_t length = Word(bytes + 8), jsonLength = Word(bytes + 12);
    if (length > size || Word(bytes + 16) != kJson || jsonLength == 0) return std::nullopt;
    const std::size_t binHeader = 20 + jsonLength;  // cannot wrap: both are 32-bit
    if (binHeader % 4 != 0 || binHeader + 8 > length) return std::nullopt;
    const std::size_t binLength = Word(bytes + binHeader);
    if (Word(bytes + binHeader + 4) != kBin || binLength > length - binHeader - 8)
        return std::nullopt;
    GlbChunks chunks;
    chunks.json.assign(reinterpret_cast<const char*>(bytes + 20), jsonLength);
    const auto buffer = FindSoleBuffer(chunks.json);
    if (!buffer || buffer->byteLength > binLength) return std::nullopt;
    // The array is emptied in place (same length, so nothing moves): tinygltf then makes no
    // copy of the buffer, and the loader reads it from the file.
    for (std::size_t i = buffer->open + 1; i < buffer->close; ++i) chunks.json[i] = ' ';
    chunks.binOffset = binHeader + 8;
    chunks.bufferBytes = buffer->byteLength;
    return chunks;
}

}  // namespace engine::gltf
