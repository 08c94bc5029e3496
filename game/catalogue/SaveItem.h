// SaveItem: one entry of the saved-design index (design number, user, save date), and
// DataClass, an empty record kept for data files that name it.
#pragma once

#include <chrono>

#include "game/catalogue/Collections.h"

namespace game {

class SaveItem {
public:
    int indexName = 0;
    NullableString userName;
    // A calendar date and time of day, without a time zone.
    std::chrono::local_seconds date;

    // 1 January 2000, 00:00:00.
    SaveItem();
    SaveItem(int indexName, std::string userName, std::chrono::local_seconds date)
        : indexName(indexName), userName(std::move(userName)), date(date) {}
};

class DataClass {};

}  // namespace game
