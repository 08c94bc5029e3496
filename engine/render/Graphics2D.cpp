#include "engine/render/Graphics2D.h"

#include <algorithm>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Gpu.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

struct Batch {
    const Texture2D* texture;
    std::optional<Rect> scissor;
    std::uint32_t first, count;  // indices
    bool opaque;                 // nothing to blend: drawn with blending off
};

// Whether what the texture and the colours draw covers what lies below entirely.
bool Opaque(const Texture2D* texture, std::span<const Vertex2D> vertices) {
    if (texture && texture->format() != TextureFormat::RGB24) return false;
    for (const Vertex2D& v : vertices)
        if (v.color.a < 1.0f) return false;
    return true;
}

struct Layer {
    int order;
    // Ids start at 1, which leaves 0 free to mark a removed layer that is still in the list.
    int id;
    std::function<void()> draw;
};

struct State {
    std::vector<Layer> layers;
    std::vector<Layer> added;  // while the layers run
    bool running = false;
    int nextId = 1;
    std::vector<Vertex2D> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Batch> batches;
    std::vector<Rect> scissors;
    // The context the three buffer names below were created in; they mean nothing in another one.
    std::uint64_t context = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    int drawCalls = 0;
    std::shared_ptr<Shader> shader;
    bool shaderMissing = false;
};
State& S() {
    static State s;
    return s;
}

std::optional<Rect> CurrentScissor() {
    const State& s = S();
    if (s.scissors.empty()) return std::nullopt;
    return s.scissors.back();
}

// Opens a batch for the texture and scissor in force, or extends the last one.
void Reserve(const Texture2D* texture, std::uint32_t indexCount, bool opaque) {
    State& s = S();
    const std::optional<Rect> scissor = CurrentScissor();
    if (!s.batches.empty()) {
        Batch& last = s.batches.back();
        if (last.texture == texture && last.scissor == scissor && last.opaque == opaque) {
            last.count += indexCount;
            return;
        }
    }
    s.batches.push_back(
        {texture, scissor, static_cast<std::uint32_t>(s.indices.size()), indexCount, opaque});
}

void EnsureBuffers() {
    State& s = S();
    if (s.context == gpu::ContextId() && s.vao) return;
    s.context = gpu::ContextId();
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    glGenBuffers(1, &s.ibo);
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    // The vertex array remembers this index buffer binding, so Flush can fill the buffer after
    // binding the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
    const GLsizei stride = sizeof(Vertex2D);
    glEnableVertexAttribArray(gpu::kPosition);
    glVertexAttribPointer(gpu::kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(gpu::kUV);
    glVertexAttribPointer(gpu::kUV, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(gpu::kColor);
    glVertexAttribPointer(gpu::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex2D, color)));
    glBindVertexArray(0);
}

void Flush(int width, int height) {
    State& s = S();
    if (s.batches.empty()) return;
    if (!s.shader && !s.shaderMissing) {
        s.shader = Shader::Find("UI");
        s.shaderMissing = !s.shader;
    }
    if (!s.shader) return;
    gpu::Program& textured = gpu::ProgramOf(*s.shader);
    if (textured.failed) return;
    EnsureBuffers();
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.vertices.size() * sizeof(Vertex2D)),
                 s.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(s.indices.size() * sizeof(std::uint32_t)),
                 s.indices.data(), GL_STREAM_DRAW);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    int unit = 0;
    for (const auto& slot : textured.slots)
        if (slot.type == GL_SAMPLER_2D) unit = slot.unit;
    // Pictures not decoded yet decode side by side on the workers while the first batches
    // draw.
    // The plain colours' program is made on the first frame that draws one.
    const gpu::Program* plain = &textured;
    for (const Batch& b : s.batches)
        if (b.texture) b.texture->DecodeAhead();
        else if (plain == &textured) plain = &gpu::ProgramOf(*s.shader->untextured());
    if (plain->failed) plain = &textured;
    const gpu::Program* bound = nullptr;
    std::optional<bool> blending;
    for (const Batch& b : s.batches) {
        if (b.scissor) {
            const Rect& r = *b.scissor;
            if (r.width <= 0 || r.height <= 0) continue;
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(r.x), static_cast<GLint>(r.y),
                      static_cast<GLsizei>(r.width), static_cast<GLsizei>(r.height));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        const gpu::Program* program = b.texture ? &textured : plain;
        if (program != bound) {
            bound = program;
            glUseProgram(program->id);
            if (program->screenSize >= 0)
                glUniform2f(program->screenSize, static_cast<float>(width),
                            static_cast<float>(height));
        }
        // Blending reads every pixel below: what covers it whole is written as it is.
        if (blending != !b.opaque) {
            blending = !b.opaque;
            if (*blending) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
        }
        if (program == &textured) gpu::BindTexture(b.texture, unit, false);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(b.first) * 4));
        ++s.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void InsertLayer(Layer layer) {
    auto& layers = S().layers;
    // The upper bound places a layer behind those of equal order: adding order 5 to 0, 5, 9 puts
    // it between 5 and 9.
    const auto at = std::upper_bound(layers.begin(), layers.end(), layer.order,
                                     [](int o, const Layer& l) { return o < l.order; });
    layers.insert(at, std::move(layer));
}

}  // namespace

int Graphics2D::AddLayer(int order, std::function<void()> draw) {
    State& s = S();
    const int id = s.nextId++;
    Layer layer{order, id, std::move(draw)};
    // Inserting while RenderLayers walks the list could move the layers under its loop, including
    // the callback being run.
    if (s.running) s.added.push_back(std::move(layer));
    else InsertLayer(std::move(layer));
    return id;
}

void Graphics2D::RemoveLayer(int id) {
    State& s = S();
    std::erase_if(s.added, [id](const Layer& l) { return l.id == id; });
    // Marking instead of erasing keeps the list still during the loop and lets a layer remove
    // itself from inside its own callback.
    for (Layer& l : s.layers)
        if (l.id == id) l.id = 0;  // dropped after the layers ran
    if (!s.running) std::erase_if(s.layers, [](const Layer& l) { return l.id == 0; });
}

void Graphics2D::DrawQuad(const Texture2D* texture, const Vertex2D (&corners)[4]) {
    State& s = S();
    Reserve(texture, 6, Opaque(texture, corners));
    const auto base = static_cast<std::uint32_t>(s.vertices.size());
    s.vertices.insert(s.vertices.end(), corners, corners + 4);
    // bottom-left, top-left, top-right, bottom-right; no culling, any winding will do.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) s.indices.push_back(base + i);
}

void Graphics2D::DrawRect(const Rect& p, const Color& color, const Texture2D* texture,
                          const Rect& uv) {
    const Vertex2D corners[4] = {
        {{p.xMin(), p.yMin()}, {uv.xMin(), uv.yMin()}, color},
        {{p.xMin(), p.yMax()}, {uv.xMin(), uv.yMax()}, color},
        {{p.xMax(), p.yMax()}, {uv.xMax(), uv.yMax()}, color},
        {{p.xMax(), p.yMin()}, {uv.xMax(), uv.yMin()}, color},
    };
    DrawQuad(texture, corners);
}

void Graphics2D::DrawTriangles(const Texture2D* texture, std::span<const Vertex2D> vertices,
                               std::span<const std::uint32_t> indices) {
    State& s = S();
    const std::size_t usable = indices.size() - indices.size() % 3;
    for (std::size_t i = 0; i < usable; ++i)
        if (indices[i] >= vertices.size()) return;  // a bad index would read past the batch
    Reserve(texture, static_cast<std::uint32_t>(usable), Opaque(texture, vertices));
    const auto base = static_cast<std::uint32_t>(s.vertices.size());
    s.vertices.insert(s.vertices.end(), vertices.begin(), vertices.end());
    for (std::size_t i = 0; i < usable; ++i) s.indices.push_back(base + indices[i]);
}

void Graphics2D::PushScissor(const Rect& r) {
    State& s = S();
    Rect clipped = r;
    if (!s.scissors.empty()) {
        const Rect& outer = s.scissors.back();
        const float x0 = std::max(r.xMin(), outer.xMin()), y0 = std::max(r.yMin(), outer.yMin());
        const float x1 = std::min(r.xMax(), outer.xMax()), y1 = std::min(r.yMax(), outer.yMax());
        // Pushing (50, 50, 100, 100) inside (0, 0, 100, 100) leaves (50, 50, 50, 50). Without
        // overlap the size is clamped to zero, which draws nothing but still needs its pop.
        clipped = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    s.scissors.push_back(clipped);
}

void Graphics2D::PopScissor() {
    if (!S().scissors.empty()) S().scissors.pop_back();
}

void Graphics2D::RenderLayers(int width, int height) {
    State& s = S();
    s.drawCalls = 0;
    s.vertices.clear();
    s.indices.clear();
    s.batches.clear();
    s.scissors.clear();
    // Layers added or removed by a layer take effect after this frame's layers ran.
    s.running = true;
    for (Layer& layer : s.layers) {
        // A layer removed by an earlier one in this pass is already skipped here, although its
        // entry is erased only after the loop.
        if (layer.id == 0) continue;
        Scene::Contain(nullptr, "2D layer", layer.draw);
        // A push left without its pop must not clip the layers that follow.
        s.scissors.clear();
    }
    s.running = false;
    std::erase_if(s.layers, [](const Layer& l) { return l.id == 0; });
    auto added = std::move(s.added);
    s.added.clear();
    // These layers join after the loop, so their first call comes in the next frame.
    for (Layer& l : added) InsertLayer(std::move(l));
    Flush(width, height);
}

// Counts the batches actually drawn; it reads 0 while the layers run, as RenderLayers resets it
// first.
int Graphics2D::drawCallsLastFrame() { return S().drawCalls; }

}  // namespace engine
