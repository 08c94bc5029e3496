/*
 * Turns text into numbers and bools, and narrows doubles to int or float without an undefined
 * cast. Parsing trims blanks first and reports failure through the return value. The NumberTo
 * functions refuse what does not fit, while RoundToIntSaturated always yields an int.
 */
#include "engine/core/TextValues.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool ParseNumber(std::string_view s, double& out) {
    s = TrimBlanks(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    // from_chars takes no leading '+', hence the strip above. For "1.5x" it stops at the x, so the
    // end check fails although out already holds 1.5; callers must test the result.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool ParseBool(std::string_view s, bool& out) {
    s = TrimBlanks(s);
    if (EqualsIgnoreCase(s, "true") || s == "1") return out = true, true;
    if (EqualsIgnoreCase(s, "false") || s == "0") return out = false, true;
    return false;
}

bool NumberToIntIn(double d, int lo, int hi, int& out) {
    // The comparisons come first: they are false for NaN and hold the cast in range.
    if (!(d >= lo && d <= hi) || d != std::trunc(d)) return false;
    out = static_cast<int>(d);
    return true;
}

bool NumberToInt(double d, int& out) {
    return NumberToIntIn(d, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), out);
}

bool NumberToFloat(double d, float& out) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (!(d >= -kMax && d <= kMax)) return false;
    out = static_cast<float>(d);
    return true;
}

int RoundToIntSaturated(double d) {
    constexpr double kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    if (std::isnan(d)) return 0;
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. Infinities are caught by the
    // limit checks before the cast.
    const double r = std::round(d);
    if (r <= kMin) return std::numeric_limits<int>::min();
    if (r >= kMax) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

}  // namespace engine
