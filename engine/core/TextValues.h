// Reading values from text the way scene files and calls by name write them: numbers in
// the invariant form ("1.5", "-2", "+3"), bools as true/false in any case or 1/0.
// Surrounding blanks are ignored.
//
// Numbers from files are doubles; converting one that the target type cannot hold is
// undefined behaviour, so every conversion of a number read from a file goes through the
// checked conversions below and an out-of-range value is refused, not clamped.
#pragma once

#include <string>
#include <string_view>

namespace engine {

std::string_view TrimBlanks(std::string_view s);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// True, with `out` set, when the whole text is one number.
bool ParseNumber(std::string_view s, double& out);
// The whole of `s` as one number, read as std::from_chars reads it (no blanks, no '+'):
// every floating-point read goes through these, since the browser build's standard library
// has no floating-point from_chars.
bool ReadDouble(std::string_view s, double& out);
bool ReadFloat(std::string_view s, float& out);
// True, with `out` set, when the text, blanks around it ignored, is one decimal integer
// with an optional sign that an int holds ("12", "-3", "+4"; not "1.0", "1e3", "12abc").
bool ReadInt(std::string_view s, int& out);
// The shortest text that reads back as the same float ("0.35", "1e-05").
std::string ShortestText(float value);
bool ParseBool(std::string_view s, bool& out);

// True, with `out` set, when `d` is a whole number an int holds (NaN never is).
bool NumberToInt(double d, int& out);
// True, with `out` set, when `d` is a whole number in lo..hi.
bool NumberToIntIn(double d, int lo, int hi, int& out);
// True, with `out` set, when `d` is finite and within a float's range.
bool NumberToFloat(double d, float& out);
// Rounds to the nearest int, saturating at int's limits (NaN gives 0): for values the
// engine computed itself, such as animated floats driving an int field.
int RoundToIntSaturated(double d);

}  // namespace engine
