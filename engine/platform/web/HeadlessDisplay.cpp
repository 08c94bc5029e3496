// The page always has its canvas: the browser build has no offscreen display.
#include <stdexcept>

#include "engine/platform/Display.h"

namespace engine {

std::unique_ptr<Display> Display::CreateHeadless(int, int) {
    throw std::runtime_error("headless: the browser build draws into its page's canvas only");
}

}  // namespace engine
