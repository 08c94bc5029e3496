// Graphics2D: an immediate 2D batch over the screen for the UI. Layers added here are
// called every frame after the 3D cameras, in order; inside them, quads and triangles in
// screen pixels (y up from the bottom) with a texture and vertex colours are queued in
// call order, clipped by the scissor rectangle in force, and drawn with the "UI" shader
// (alpha blended, no depth). Consecutive quads with the same texture and scissor go out
// in one draw call.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "engine/core/Math.h"

namespace engine {

class Texture2D;

struct Vertex2D {
    Vector2 position;  // pixels
    Vector2 uv;
    Color color = Colors::white;
};

class Graphics2D {
public:
    // A drawing callback run every frame; lower order first, then by the order added.
    static int AddLayer(int order, std::function<void()> draw);
    static void RemoveLayer(int id);

    // Corners in order bottom-left, top-left, top-right, bottom-right. A null texture is
    // plain white (vertex colour only).
    static void DrawQuad(const Texture2D* texture, const Vertex2D (&corners)[4]);
    static void DrawRect(const Rect& pixels, const Color& color, const Texture2D* texture = nullptr,
                         const Rect& uv = {0, 0, 1, 1});
    // Triangles (three indices each) into `vertices`.
    static void DrawTriangles(const Texture2D* texture, std::span<const Vertex2D> vertices,
                              std::span<const std::uint32_t> indices);

    // Clips what follows to a rectangle in pixels until the matching PopScissor; nested
    // rectangles intersect.
    static void PushScissor(const Rect& pixels);
    static void PopScissor();

    // Used by Graphics: runs the layers and draws their batch onto the bound target.
    static void RenderLayers(int width, int height);
    static int drawCallsLastFrame();
};

}  // namespace engine
