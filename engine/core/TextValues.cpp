#include "engine/core/TextValues.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include <fast_float/fast_float.h>
#include <fmt/format.h>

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
    return ReadDouble(s, out);
}

namespace {

// Whether the digits before any exponent are all zero.
bool ZeroDigits(std::string_view s) {
    for (char c : s) {
        if (c == 'e' || c == 'E') break;
        if (c >= '1' && c <= '9') return false;
    }
    return true;
}

// As std::from_chars: a number past the type's range (1e400, 1e-400) is refused, not
// rounded to infinity or zero; "inf" and "nan" are read as such.
template <class T>
bool ReadWhole(std::string_view s, T& out) {
    if (s.empty()) return false;
    T value = 0;
    const auto [end, ec] = fast_float::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    const bool named = s.find_first_of("iInN") != std::string_view::npos;
    if ((std::isinf(value) && !named) || (value == 0 && !ZeroDigits(s))) return false;
    out = value;
    return true;
}

}  // namespace

bool ReadDouble(std::string_view s, double& out) { return ReadWhole(s, out); }

bool ReadFloat(std::string_view s, float& out) { return ReadWhole(s, out); }

bool ReadInt(std::string_view s, int& out) {
    s = TrimBlanks(s);
    // from_chars takes no leading "+".
    if (s.size() > 1 && s.front() == '+' && s[1] != '-') s.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return false;
    out = value;
    return true;
}

std::string ShortestText(float value) {
    char buffer[32];
#if defined(__cpp_lib_to_chars)
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
#else
    // The same digits; only the choice between plain and exponent form may differ.
    const auto end = fmt::format_to_n(buffer, sizeof buffer, "{}", value).out;
    return std::string(buffer, end);
#endif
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
