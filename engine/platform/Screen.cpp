/*
 * Holds one process-wide size and density, created on first use; setters replace zero or negative
 * values, so code dividing by them never meets a zero.
 */
#include "engine/platform/Screen.h"

namespace engine {

namespace {
struct ScreenState {
    int width = 1920;
    int height = 1080;
    float dpi = 96.0f;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }
void Screen::SetSize(int width, int height) {
    S().width = width > 0 ? width : 1;
    S().height = height > 0 ? height : 1;
}
void Screen::SetDpi(float dpi) { S().dpi = dpi > 0 ? dpi : 96.0f; }

}  // namespace engine
