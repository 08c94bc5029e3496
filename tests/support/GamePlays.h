// Play-script openings several end-to-end plays share, and the recorded plays' texts: from the main
// menu through NEW DESIGN, a regular shoe at high heels and the parts screen to the decorations
// screen.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

// The text of tests/e2e/plays/<name>.
inline std::string ReadPlay(const std::string& name) {
    std::ifstream in(std::string(HEELCRAFT_SOURCE_DIR) + "/tests/e2e/plays/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// From the main menu to the parts screen of a regular shoe at high heels.
#define HEELCRAFT_TO_THE_PARTS_SCREEN                                     \
    "wait-for /UiCanvasMainMenu/MainMenu 20\n"                            \
    "tap-object /UiCanvasMainMenu/MainMenu/NewDesignButton\n"             \
    "wait-for /UiCanvasMainMenu/BuildMode1 5\n"                           \
    "tap-object /UiCanvasMainMenu/BuildMode1/Choices/RegularButton\n"     \
    "wait-for /UiCanvasMainMenu/BuildMode1.5 5\n"                         \
    "tap-object /UiCanvasMainMenu/BuildMode1.5/Choices/HighHeelsButton\n" \
    "wait-for /UiCanvasMainMenu/BuildMode2 5\nseconds 0.5\n"

// On from the parts screen by its NEXT button.
#define HEELCRAFT_ON_TO_DECORATIONS                        \
    "tap-object /UiCanvasMainMenu/BuildMode2/NextButton\n" \
    "wait-for /UiCanvasMainMenu/BuildMode3.5 5\n"

inline constexpr const char* kToThePartsScreen = HEELCRAFT_TO_THE_PARTS_SCREEN;
inline constexpr const char* kOnToDecorations = HEELCRAFT_ON_TO_DECORATIONS;
inline constexpr const char* kToTheDecorationsScreen =
    HEELCRAFT_TO_THE_PARTS_SCREEN HEELCRAFT_ON_TO_DECORATIONS;

#undef HEELCRAFT_TO_THE_PARTS_SCREEN
#undef HEELCRAFT_ON_TO_DECORATIONS

}  // namespace testing_support
