// UiRenderer: draws the canvases through the 2D batch after the 3D cameras, lowest
// sorting order first and each canvas in hierarchy order. Graphics under a mask are
// clipped by scissor; canvas-group alpha and the selectables' tint multiply the colours.
#pragma once

#include <vector>

#include "engine/render/Graphics2D.h"

namespace engine {

class Canvas;

class UiRenderer {
public:
    // Queues one canvas's graphics (also used by tests that look at the vertices).
    static void DrawCanvas(const Canvas& canvas);
    // The vertices queued for the last graphic drawn, in screen pixels.
    static const std::vector<Vertex2D>& lastVertices();
    // Order of the UI among the 2D layers.
    static constexpr int kLayerOrder = 100;
};

}  // namespace engine
