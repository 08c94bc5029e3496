#include "engine/ui/UiRenderer.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Reused every frame: drawing allocates nothing once the sizes have settled.
UiMesh& Scratch() {
    static UiMesh mesh;
    return mesh;
}
std::vector<Vertex2D>& Screen2D() {
    static std::vector<Vertex2D> v;
    return v;
}

void DrawAll() {
    // The atlas may restart only before any layout of this frame; the upload comes last because
    // filling the meshes can still add glyphs.
    Text::KeepAtlasBounded();
    Canvas::UpdateAll();
    for (const Canvas* c : Canvas::ordered()) UiRenderer::DrawCanvas(*c);
    Text::SyncAtlasTextures();
}

[[maybe_unused]] const int uiLayer = Graphics2D::AddLayer(UiRenderer::kLayerOrder, &DrawAll);

}  // namespace

const std::vector<Vertex2D>& UiRenderer::lastVertices() { return Screen2D(); }

void UiRenderer::DrawCanvas(const Canvas& canvas) {
    bool scissor = false;
    Rect current;
    const Rect screen{0, 0, static_cast<float>(Screen::width()),
                      static_cast<float>(Screen::height())};
    for (const Canvas::Item& item : canvas.items()) {
        const Graphic* g = item.graphic;
        const Color multiply = g->tint() * Color(1, 1, 1, item.alpha);
        if (multiply.a <= 0) continue;
        if (item.clipped && (item.clip.width <= 0 || item.clip.height <= 0)) continue;
        UiMesh& mesh = Scratch();
        mesh.Clear();
        g->PopulateMesh(mesh);
        if (mesh.indices.empty()) continue;
        if (item.clipped != scissor || (item.clipped && !(item.clip == current))) {
            if (scissor) Graphics2D::PopScissor();
            scissor = item.clipped;
            current = item.clip;
            if (scissor) Graphics2D::PushScissor(current);
        }
        const Matrix4& m = g->transform()->localToWorldMatrix();
        auto& out = Screen2D();
        out.clear();
        Vector2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (const UiVertex& v : mesh.vertices) {
            const Vector2 p(m * Vector4(v.position, 0, 1));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            out.push_back({p, v.uv, v.color * multiply});
        }
        // Cards scrolled out of their view and panels slid off the screen cost their
        // vertices and a batch break for nothing.
        const Rect shown = item.clipped ? item.clip : screen;
        if (hi.x <= shown.xMin() || hi.y <= shown.yMin() || lo.x >= shown.xMax() ||
            lo.y >= shown.yMax())
            continue;
        if (mesh.sections.empty()) {
            Graphics2D::DrawTriangles(g->mainTexture(), out, mesh.indices);
        } else {
            const std::span<const std::uint32_t> all(mesh.indices);
            for (const UiMesh::Section& s : mesh.sections)
                Graphics2D::DrawTriangles(s.texture, out, all.subspan(s.firstIndex, s.indexCount));
        }
    }
    if (scissor) Graphics2D::PopScissor();
}

}  // namespace engine
