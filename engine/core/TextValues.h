// Reading values from text the way scene files and calls by name write them: numbers in
// the invariant form ("1.5", "-2", "+3"), bools as true/false in any case or 1/0.
// Surrounding blanks are ignored.
#pragma once

#include <string_view>

namespace engine {

std::string_view TrimBlanks(std::string_view s);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// True, with `out` set, when the whole text is one number.
bool ParseNumber(std::string_view s, double& out);
bool ParseBool(std::string_view s, bool& out);

}  // namespace engine
