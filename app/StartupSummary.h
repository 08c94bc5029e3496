// StartupSummary: a few lines on what the start-up load found (headless runs print it
// once the game has read its player, or at their end if it never did).
#pragma once

#include <string>

namespace app {

std::string StartupSummary();

}  // namespace app
