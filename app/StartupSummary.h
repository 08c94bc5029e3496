// StartupSummary: a few lines on what the start-up load found (headless runs print it).
#pragma once

#include <string>

namespace app {

std::string StartupSummary();

}  // namespace app
