/*
 * Breaks part names into lower-case words for prefix tests, and hashes whole names into numbers
 * from which variants are picked.
 */
#include "content/generator/Names.h"

#include <cctype>

namespace content {

std::vector<std::string> SplitWords(std::string_view s) {
    std::vector<std::string> words;
    std::string cur;
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u)) {
            if (!cur.empty()) words.push_back(cur);
            cur.clear();
            continue;
        }
        // A capital opens a new word but a digit does not: "ToeCap2" gives "toe" and "cap2", and
        // "ABC" gives three one-letter words.
        if (std::isupper(u) && !cur.empty()) {
            words.push_back(cur);
            cur.clear();
        }
        cur.push_back(static_cast<char>(std::tolower(u)));
    }
    if (!cur.empty()) words.push_back(cur);
    return words;
}

bool HasWord(std::string_view name, std::initializer_list<std::string_view> keys) {
    for (const std::string& w : SplitWords(name))
        for (std::string_view k : keys) {
            std::string key;
            for (char c : k)
                key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
            // Looking backwards from position 0 can match only there, so "Lug" finds "lugs" but
            // not "plug".
            if (w.rfind(key, 0) == 0) return true;
        }
    return false;
}

std::uint32_t StableHash(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

}  // namespace content
