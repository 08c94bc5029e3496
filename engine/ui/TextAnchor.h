// TextAnchor: where content sits in a rectangle (texts, layout groups' children).
// Numbered row by row from the top left, as scene files give them.
#pragma once

namespace engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

}  // namespace engine
