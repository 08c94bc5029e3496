// MenuAssets: the asset folders a screen shows that may not have arrived yet (the browser
// fetches them after the start), and those worth fetching while a screen is up because
// the screens after it show them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

// What screen `menu` needs before it opens, for the design being built.
std::vector<std::string> AssetsNeededBy(std::string_view menu);
// What to fetch in the background while `menu` is up, most likely needed first.
std::vector<std::string> AssetsAheadOf(std::string_view menu);
// Whether screen `menu` can open now: its folders asked for, true when all are here.
bool AssetsReadyFor(std::string_view menu);

}  // namespace game
