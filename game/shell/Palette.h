// Palette: the game's interface colours, for the few controls built in code (the scene
// files write the same values as hex).
#pragma once

#include "engine/core/Math.h"

namespace game::Palette {

inline const engine::Color panel{1.0f, 249 / 255.0f, 246 / 255.0f, 0.94f};      // #FFF9F6F0
inline const engine::Color ink{58 / 255.0f, 35 / 255.0f, 64 / 255.0f, 1};       // #3A2340
inline const engine::Color accent{228 / 255.0f, 87 / 255.0f, 126 / 255.0f, 1};  // #E4577E
inline const engine::Color accentPressed{197 / 255.0f, 63 / 255.0f, 102 / 255.0f, 1};
inline const engine::Color gold{233 / 255.0f, 177 / 255.0f, 60 / 255.0f, 1};    // #E9B13C
inline const engine::Color muted{156 / 255.0f, 138 / 255.0f, 159 / 255.0f, 1};  // #9C8A9F

}  // namespace game::Palette
