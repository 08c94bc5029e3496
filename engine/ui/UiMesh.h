// UiMesh: the triangles one graphic draws, in its rectangle's local space, before the
// canvas transforms them to the screen and batches them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct UiVertex {
    Vector2 position{0};
    Vector2 uv{0};
    Color color{1};
};

class Texture2D;

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles
    // Runs of indices drawn with their own texture (a text over several atlas pages);
    // empty: everything with the graphic's main texture.
    struct Section {
        Texture2D* texture = nullptr;
        std::uint32_t firstIndex = 0, indexCount = 0;
    };
    std::vector<Section> sections;

    void Clear() {
        vertices.clear();
        indices.clear();
        sections.clear();
    }
    // Axis-aligned quad from lo to hi with texture coordinates uvLo..uvHi.
    void AddQuad(Vector2 lo, Vector2 hi, Vector2 uvLo, Vector2 uvHi, const Color& c);
    void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
    // Area covered by the triangles (for tests and culling).
    float Area() const;
};

}  // namespace engine
