// ScenePaths: the paths of the scene objects the C++ looks up, as content/scenes/ builds
// them. Grep a path here to find every user; the scene check test looks each one up in the
// real scene, so a renamed object fails there and not in a player's game.
//
// Header only; the lowest game folder holds it so every other one may use it.
#pragma once

namespace game::scene {

// The 3D stand.
inline constexpr const char* kSceneCamera = "ShoeStandScene/HolderCamera/SceneCamera";
inline constexpr const char* kRotationHolder = "ShoeStandScene/RotationHolder";
inline constexpr const char* kShoes = "ShoeStandScene/RotationHolder/Shoes";
inline constexpr const char* kShoesLeftCopy = "ShoeStandScene/RotationHolder/ShoesLeftCopy";
inline constexpr const char* kShoesRightCopy = "ShoeStandScene/RotationHolder/ShoesRightCopy";
inline constexpr const char* kShadow = "ShoeStandScene/RotationHolder/Shadow";
inline constexpr const char* kGlow = "ShoeStandScene/RotationHolder/Glow";
inline constexpr const char* kCenters = "ShoeStandScene/RotationHolder/Centers";
inline constexpr const char* kDecorations = "ShoeStandScene/RotationHolder/Decorations";
inline constexpr const char* kCreatedDecorations =
    "ShoeStandScene/RotationHolder/Decorations/Created";
inline constexpr const char* kGlitter = "ShoeStandScene/Glitter";

// The screens of the menu canvas (MenuManager.h has the map of which opens which).
inline constexpr const char* kPartsScreen = "UiCanvasMainMenu/BuildMode2";
inline constexpr const char* kColoursScreen = "UiCanvasMainMenu/BuildMode3";
inline constexpr const char* kDecorationsScreen = "UiCanvasMainMenu/BuildMode3.5";
inline constexpr const char* kDailyReward = "UiCanvasMainMenu/DailyReward";
inline constexpr const char* kExportProgress = "UiCanvasMainMenu/ExportProgress";

// The lists the screens fill.
inline constexpr const char* kPartsList =
    "UiCanvasMainMenu/BuildMode2/SCROLLholder/ScrollMesh/Scroll";
inline constexpr const char* kPartsScrollHolder = "UiCanvasMainMenu/BuildMode2/SCROLLholder";
inline constexpr const char* kColourList =
    "UiCanvasMainMenu/BuildMode3/SCROLLholder/ScrollMesh2/Scroll";
inline constexpr const char* kDecorationsList =
    "UiCanvasMainMenu/BuildMode3.5/SCROLLholder/ScrollMesh/Scroll";
inline constexpr const char* kDecorationsScrollHolder =
    "UiCanvasMainMenu/BuildMode3.5/SCROLLholder";

}  // namespace game::scene
