// The shapes the catalogue is held in. Records are shared by pointer, never copied, so a
// field changed on a record is seen by every holder. Collections are themselves shared
// and may be null: a loader replaces a collection with a new one while those who kept
// the old one keep what they had.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

// A text field that may be null.
using NullableString = std::optional<std::string>;

template <class T>
using List = std::vector<std::shared_ptr<T>>;
template <class T>
using ListPtr = std::shared_ptr<List<T>>;
template <class K, class T>
using MapPtr = std::shared_ptr<std::map<K, std::shared_ptr<T>>>;

using StringList = std::shared_ptr<std::vector<std::string>>;
using IntList = std::shared_ptr<std::vector<int>>;

}  // namespace game
