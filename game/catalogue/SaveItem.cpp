/*
 * Gives a default-constructed index entry a fixed, valid date.
 */
#include "game/catalogue/SaveItem.h"

namespace game {

using namespace std::chrono;

SaveItem::SaveItem() : date(local_days{year{2000} / January / 1}) {}

}  // namespace game
