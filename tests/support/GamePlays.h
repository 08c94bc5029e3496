// Play-script openings several end-to-end plays share: from the main menu through NEW
// DESIGN, a regular shoe at high heels and the parts screen to the decorations screen.
#pragma once

namespace testing_support {

inline constexpr const char* kToTheDecorationsScreen =
    "wait-for /UiCanvasMainMenu/MainMenu 20\n"
    "tap-object /UiCanvasMainMenu/MainMenu/NewDesignButton\n"
    "wait-for /UiCanvasMainMenu/BuildMode1 5\n"
    "tap-object /UiCanvasMainMenu/BuildMode1/Choices/RegularButton\n"
    "wait-for /UiCanvasMainMenu/BuildMode1.5 5\n"
    "tap-object /UiCanvasMainMenu/BuildMode1.5/Choices/HighHeelsButton\n"
    "wait-for /UiCanvasMainMenu/BuildMode2 5\nseconds 0.5\n"
    "tap-object /UiCanvasMainMenu/BuildMode2/NextButton\n"
    "wait-for /UiCanvasMainMenu/BuildMode3.5 5\n";

}  // namespace testing_support
