// Names: what a catalogue name says about a shape. Words of a CamelCase name are
// matched case-insensitively; a name with none of the words gets a stable variant from
// its hash, so two different parts never look alike by accident.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace content {

std::vector<std::string> SplitWords(std::string_view camelCase);
// True when one of the words of `name` starts with one of `keys`.
bool HasWord(std::string_view name, std::initializer_list<std::string_view> keys);
// FNV-1a: the same on every machine, so the model is the same on every build.
std::uint32_t StableHash(std::string_view text);

}  // namespace content
