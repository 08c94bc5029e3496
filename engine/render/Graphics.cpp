#include "engine/render/Graphics.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Gpu.h"
#include "engine/render/Graphics2D.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// One sub-mesh with its material, for one camera's pass. The pointers own nothing and are meant to
// last only until that camera is drawn.
struct DrawItem {
    Renderer* renderer;
    Mesh* mesh;
    // Null until Collect has made the geometry and uploaded it.
    gpu::MeshBuffers* buffers;
    int subMesh;
    Material* material;
    gpu::Program* program;
    // Squared, from the eye to the centre of the bounds. Squares sort in the same order as
    // distances and save the root.
    float distance;
    int queue;
};

// The last key of the draw order: made later, then the later sub-mesh.
bool Later(const DrawItem& a, const DrawItem& b) {
    const std::uint64_t x = a.renderer->instanceId(), y = b.renderer->instanceId();
    // The sorts ask Later(b, a) to learn whether a goes first. Identical keys give false both
    // ways, as std::sort demands.
    return x != y ? x > y : a.subMesh > b.subMesh;
}

// Kept between cameras and frames, so the lists reuse their memory.
struct State {
    std::vector<DrawItem> opaque, transparent;
    std::vector<const Mesh*> toMake;  // this camera's deferred meshes
    std::vector<Camera*> cameras;
    Graphics::Stats stats;
    // Raised before each camera draws, so the first stamp is 1 and a new program, whose frameStamp
    // is 0, does not match it.
    std::uint64_t cameraStamp = 0;
    // Zero means not attached.
    int renderHook = 0, presentHook = 0;
    // The screen's multisampled stand-in when QualitySettings asks for it.
    std::unique_ptr<RenderTexture> msaaScreen;
};
State& S() {
    static State s;
    return s;
}

using Planes = std::array<Vector4, 6>;

// GLM stores columns, so row i is gathered across m[0] to m[3]. A point is inside when -w <= x <=
// w, and likewise for y and z; row 3 plus row 0 is the first half of that test. The normals point
// inwards and are not unit length, which is enough for a test of signs.
Planes FrustumPlanes(const Matrix4& m) {
    auto row = [&m](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    return {row(3) + row(0), row(3) - row(0), row(3) + row(1),
            row(3) - row(1), row(3) + row(2), row(3) - row(2)};
}

bool Outside(const Planes& planes, const Bounds& b) {
    for (const Vector4& p : planes) {
        const Vector3 n(p);
        // How far the box extends along the normal. For normal (1, 0, 0) and w = 5, a box centred
        // at x = -7 with extent 1 gives -7 + 5 + 1 = -1 and is outside; at x = -5.5 it gives 0.5
        // and is kept. A box near a frustum corner may pass without being visible, which costs
        // only a draw.
        const float reach = glm::dot(glm::abs(n), b.extents);
        if (glm::dot(n, b.center) + p.w + reach < 0) return true;
    }
    return false;
}

// Materials made without a shader (a model file names none) draw with the lit one.
Shader* ShaderOf(const Material& m) {
    if (m.shader()) return m.shader().get();
    // Looked up once, at the first material that needs it. If nothing is found the result is null,
    // and Collect skips such materials.
    static std::shared_ptr<Shader> fallback = Shader::Find("Lit");
    return fallback.get();
}

// The shader a material draws with: without its alpha cut where the texture it cuts by
// has no alpha (a missing one binds opaque white), for the lights there are.
Shader* DrawnShader(const Material& m, int lightCount) {
    Shader* shader = ShaderOf(m);
    if (!shader) return nullptr;
    if (!shader->cutTexture().empty()) {
        const auto it = m.textures().find(shader->cutTexture());
        const Texture2D* texture = it != m.textures().end() ? it->second.texture.get() : nullptr;
        // Only the RGB24 format counts as having no alpha. Other formats keep the cut, even if
        // every pixel happens to be opaque.
        if (!texture || texture->format() == TextureFormat::RGB24) shader = shader->withoutCut();
    }
    // Taken after the cut is settled, so the light variant is that of the shader chosen above.
    return shader->forLights(lightCount);
}

bool IsTransparent(const Material& m, const Shader& shader) {
    // Any one of the three is enough; a queue of 3000 qualifies by itself and 2999 does not.
    return m.transparent() || m.renderQueue() >= 3000 || shader.transparent();
}

// The program must already be in use, as glUniform writes to the current one. A property the
// material lacks gets a default instead of being skipped, because the uniform would otherwise keep
// the value of the material drawn before it.
void BindMaterial(const gpu::Program& program, const Material& m) {
    for (const gpu::Program::Slot& slot : program.slots) {
        switch (slot.type) {
            case GL_SAMPLER_2D: {
                const auto it = m.textures().find(slot.name);
                const bool found = it != m.textures().end();
                gpu::BindTexture(found ? it->second.texture.get() : nullptr, slot.unit,
                                 slot.normalMap);
                if (slot.st >= 0) {
                    const Vector2 scale = found ? it->second.scale : Vector2(1);
                    const Vector2 offset = found ? it->second.offset : Vector2(0);
                    glUniform4f(slot.st, scale.x, scale.y, offset.x, offset.y);
                }
                break;
            }
            case GL_FLOAT_VEC4:
            case GL_FLOAT_VEC3: {
                // Ones when the name is found nowhere. A colour wins over a vector of the same
                // name.
                Vector4 v(1);
                if (auto c = m.colors().find(slot.name); c != m.colors().end()) v = c->second;
                else if (auto w = m.vectors().find(slot.name); w != m.vectors().end())
                    v = w->second;
                if (slot.type == GL_FLOAT_VEC4) glUniform4f(slot.location, v.x, v.y, v.z, v.w);
                else glUniform3f(slot.location, v.x, v.y, v.z);
                break;
            }
            case GL_FLOAT_VEC2: {
                Vector4 v(0);
                if (auto w = m.vectors().find(slot.name); w != m.vectors().end()) v = w->second;
                glUniform2f(slot.location, v.x, v.y);
                break;
            }
            case GL_FLOAT:
            case GL_INT:
            case GL_BOOL: {
                const auto f = m.floats().find(slot.name);
                const float v = f != m.floats().end() ? f->second : 0.0f;
                // Whole numbers and booleans are stored as floats and cut towards zero: 2.9 is
                // sent as 2, and 0.5 as false.
                if (slot.type == GL_FLOAT) glUniform1f(slot.location, v);
                else glUniform1i(slot.location, static_cast<int>(v));
                break;
            }
            default: break;
        }
    }
}

struct CameraUniforms {
    Matrix4 viewProjection;
    Vector3 position;
    int lightCount = 0;
    // Only the first lightCount entries of this and the next array are filled.
    std::array<Vector3, Light::kMaxLights> lightDirection;  // towards the light, unit length
    std::array<Vector3, Light::kMaxLights> lightColor;
    Color ambient;
};

// Uniform values stay with their program, so one upload per program and camera is enough. The
// opaque and transparent lists share a stamp, and a program that comes up again in either is
// skipped.
void SetCameraUniforms(gpu::Program& p, const CameraUniforms& u, std::uint64_t stamp) {
    if (p.frameStamp == stamp) return;
    p.frameStamp = stamp;
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &u.viewProjection[0][0]);
    if (p.cameraPosition >= 0) glUniform3fv(p.cameraPosition, 1, &u.position[0]);
    if (p.lightCount >= 0) glUniform1i(p.lightCount, u.lightCount);
    // With no lights nothing is sent and the old values remain, so a shader must go by the light
    // count.
    if (p.lightDirection >= 0 && u.lightCount > 0)
        glUniform3fv(p.lightDirection, u.lightCount, &u.lightDirection[0][0]);
    if (p.lightColor >= 0 && u.lightCount > 0)
        glUniform3fv(p.lightColor, u.lightCount, &u.lightColor[0][0]);
    if (p.ambient >= 0) glUniform3f(p.ambient, u.ambient.r, u.ambient.g, u.ambient.b);
}

// Works in a fixed order: cull and choose programs, make missing geometry, drop what stayed empty,
// upload, then sort. The light count must be final, since it selects the shader variant.
void Collect(const Camera& camera, const Planes& planes, const Vector3& eye, int lightCount) {
    State& s = S();
    s.opaque.clear();
    s.transparent.clear();
    const Scene* scene = Scene::Current();
    for (Renderer* r : Renderer::registered()) {
        if (!r->isActiveAndEnabled() || r->gameObject()->scene() != scene) continue;
        const int layer = r->gameObject()->layer();
        // The range check keeps the shift defined. Layer 3 is drawn when the mask has bit 8 set.
        if (layer < 0 || layer > 31 || !(camera.cullingMask & (1 << layer))) continue;
        Mesh* mesh = r->meshToDraw();
        // Tested before deferred geometry is made, so such a mesh has to report its counts
        // beforehand or it would be passed over here and not made.
        if (!mesh || mesh->vertexCount() == 0) continue;
        const Bounds bounds = r->bounds();
        if (Outside(planes, bounds)) continue;
        const auto& materials = r->sharedMaterials();
        // Sub-mesh i draws with material i, and a surplus on either side is ignored: three
        // sub-meshes with two materials draw the first two.
        const int count = std::min<int>(mesh->subMeshCount(), static_cast<int>(materials.size()));
        bool drawn = false;
        for (int i = 0; i < count; ++i) {
            Material* m = materials[static_cast<std::size_t>(i)].get();
            Shader* shader = m ? DrawnShader(*m, lightCount) : nullptr;
            if (!shader || mesh->triangleCountOf(i) == 0) continue;
            // May compile the shader on its first use, and so change the program in use; DrawList
            // selects its own afterwards.
            gpu::Program& program = gpu::ProgramOf(*shader);
            if (program.failed) continue;
            const Vector3 d = bounds.center - eye;
            DrawItem item{r, mesh, nullptr, i, m, &program, glm::dot(d, d), m->renderQueue()};
            (IsTransparent(*m, *shader) ? s.transparent : s.opaque).push_back(item);
            drawn = true;
        }
        // Only meshes with something queued are made, so what is culled or has no usable material
        // stays deferred.
        if (drawn && !mesh->resident()) s.toMake.push_back(mesh);
    }
    // Parts shown for the first time make their geometry side by side.
    if (!s.toMake.empty()) {
        Mesh::MakeResident(s.toMake);
        s.toMake.clear();
    }
    for (auto* list : {&s.opaque, &s.transparent}) {
        // A geometry that could not be made is left empty.
        std::erase_if(*list, [](const DrawItem& item) {
            return item.mesh->triangleCountOf(item.subMesh) == 0;
        });
        // The upload needs the finished geometry, hence after MakeResident. Items that share a
        // mesh return early on its version stamp.
        for (DrawItem& item : *list) item.buffers = &gpu::Upload(*item.mesh);
    }
    // Within a queue and sorting order, grouping by program saves switches, and drawing near
    // surfaces first lets the depth test reject hidden pixels behind them.
    std::sort(s.opaque.begin(), s.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.renderer->sortingOrder() != b.renderer->sortingOrder())
            return a.renderer->sortingOrder() < b.renderer->sortingOrder();
        // Programs by their GL name, then nearest first, never by address: surfaces that
        // meet at equal depth must draw in the same order in every run.
        if (a.program != b.program) return a.program->id < b.program->id;
        if (a.distance != b.distance) return a.distance < b.distance;
        return Later(b, a);
    });
    // Blending needs what lies behind to be drawn already, so the farthest goes first: squared
    // distance 25 before 4. The program is no key here, as grouping by it would break that order.
    std::sort(s.transparent.begin(), s.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.renderer->sortingOrder() != b.renderer->sortingOrder())
            return a.renderer->sortingOrder() < b.renderer->sortingOrder();
        if (a.distance != b.distance) return a.distance > b.distance;
        return Later(b, a);
    });
}

void SetBlend(BlendMode mode) {
    // Additive leaves the target's alpha as it was. The other mode accumulates coverage: alpha 0.5
    // over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
    if (mode == BlendMode::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Pictures not decoded yet decode side by side on the workers while the list draws.
void DecodeAhead(const std::vector<DrawItem>& items) {
    const Material* last = nullptr;
    for (const DrawItem& item : items) {
        // Skips only neighbours with the same material; one that returns later in the list is
        // asked again.
        if (item.material == last) continue;
        last = item.material;
        for (const auto& [name, slot] : item.material->textures())
            if (slot.texture) slot.texture->DecodeAhead();
    }
}

// Remembers what is set to avoid repeated GL calls. It expects alpha blending on entry and leaves
// it so; missing or stale textures are uploaded on the way, through BindMaterial.
void DrawList(const std::vector<DrawItem>& items, const CameraUniforms& u, std::uint64_t stamp) {
    const gpu::Program* lastProgram = nullptr;
    BlendMode blend = BlendMode::Alpha;
    const Material* lastMaterial = nullptr;
    unsigned lastVersion = 0;
    GLenum frontFace = GL_CW;
    // Set outright, because the previous list may have ended on a mirrored object.
    glFrontFace(GL_CW);
    for (const DrawItem& item : items) {
        if (item.program != lastProgram) {
            glUseProgram(item.program->id);
            SetCameraUniforms(*item.program, u, stamp);
            lastProgram = item.program;
            // Material values are stored per program, so the same material must be sent again
            // after a switch.
            lastMaterial = nullptr;
        }
        // The version is compared too, so a material changed since it was bound is sent again.
        if (item.material != lastMaterial || item.material->version() != lastVersion) {
            BindMaterial(*item.program, *item.material);
            lastMaterial = item.material;
            lastVersion = item.material->version();
            if (item.material->blendMode() != blend) SetBlend(blend = item.material->blendMode());
        }
        const Matrix4& model = item.renderer->transform()->localToWorldMatrix();
        if (item.program->model >= 0)
            glUniformMatrix4fv(item.program->model, 1, GL_FALSE, &model[0][0]);
        // Rotation and scale without the translation, which must not affect normals.
        const glm::mat3 linear(model);
        if (item.program->normalMatrix >= 0) {
            // Keeps normals perpendicular under uneven scale: a scale of (2, 1, 1) multiplies the
            // normal's x by 0.5, not 2.
            const glm::mat3 normal = glm::transpose(glm::inverse(linear));
            glUniformMatrix3fv(item.program->normalMatrix, 1, GL_FALSE, &normal[0][0]);
        }
        // A mirroring scale turns the winding over.
        const GLenum wanted = glm::determinant(linear) < 0 ? GL_CCW : GL_CW;
        if (wanted != frontFace) glFrontFace(frontFace = wanted);
        const auto& range = item.buffers->subMeshes[static_cast<std::size_t>(item.subMesh)];
        glBindVertexArray(item.buffers->vao);
        // The range counts indices but GL wants a byte offset, at 4 bytes per index: first = 36
        // becomes 144.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(range.first) * 4));
        ++S().stats.drawCalls;
        S().stats.triangles += range.count / 3;
    }
    glBindVertexArray(0);
    // The next list assumes this mode on entry and would otherwise blend its first materials
    // wrongly.
    if (blend != BlendMode::Alpha) SetBlend(BlendMode::Alpha);
}

int TargetWidth(const Camera& c) {
    if (c.targetTexture) return c.targetTexture->width();
    const Display* d = Display::current();
    return d ? d->width() : 0;
}
int TargetHeight(const Camera& c) {
    if (c.targetTexture) return c.targetTexture->height();
    const Display* d = Display::current();
    return d ? d->height() : 0;
}

// Whether the camera paints every pixel of the screen itself.
bool CoversTheScreen(const Camera& c) {
    // A clear of depth alone leaves the old colours, so it does not count as covering.
    if (c.targetTexture || c.clearFlags != CameraClearFlags::SolidColor) return false;
    const Rect r = c.pixelRect();
    // Sizes are cut to whole pixels as RenderCamera does for its viewport: a width of 1919.5 does
    // not cover 1920.
    return r.x <= 0 && r.y <= 0 && static_cast<int>(r.width) >= TargetWidth(c) &&
           static_cast<int>(r.height) >= TargetHeight(c);
}

// The framebuffer a camera without a target texture draws into.
GLuint ScreenFramebuffer() {
    State& s = S();
    if (s.msaaScreen) return gpu::TargetOf(*s.msaaScreen).drawFramebuffer();
    const Display* d = Display::current();
    return d ? d->framebuffer() : 0;
}

// Clears, gathers lights, collects, then draws opaque before transparent. It sets the GL state it
// relies on itself, since 2D drawing or another camera may have changed it.
void RenderCamera(Camera& camera) {
    State& s = S();
    GLuint framebuffer = ScreenFramebuffer();
    gpu::Target* target = nullptr;
    if (camera.targetTexture) {
        // May create the target and rebind framebuffers, as may ScreenFramebuffer, so both come
        // before the bind below.
        target = &gpu::TargetOf(*camera.targetTexture);
        framebuffer = target->drawFramebuffer();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const Rect r = camera.pixelRect();
    const GLint x = static_cast<GLint>(r.x), y = static_cast<GLint>(r.y);
    const GLsizei w = static_cast<GLsizei>(r.width), h = static_cast<GLsizei>(r.height);
    // An empty rectangle ends here, with nothing cleared and the camera not counted.
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    // A scissored clear is the slow path in software; only part-screen cameras need it.
    const bool partial = x != 0 || y != 0 || w != TargetWidth(camera) || h != TargetHeight(camera);
    // glClear ignores the viewport, so without the scissor a part-screen camera would wipe the
    // whole target.
    if (partial) {
        glScissor(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
    }
    // glClear obeys the write masks; with depth writes left off, the old depth would survive the
    // clear.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else if (camera.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);

    CameraUniforms u;
    u.viewProjection = camera.viewProjectionMatrix();
    u.position = camera.transform()->position();
    u.ambient = RenderSettings::ambientLight();
    const Scene* scene = Scene::Current();
    for (const Light* light : Light::registered()) {
        // Lights past the limit are left out, in the order they were registered.
        if (u.lightCount == Light::kMaxLights) break;
        if (!light->isActiveAndEnabled() || light->gameObject()->scene() != scene) continue;
        // Normalised here, so shaders that light every pixel need not.
        u.lightDirection[static_cast<std::size_t>(u.lightCount)] =
            glm::normalize(-light->direction());
        u.lightColor[static_cast<std::size_t>(u.lightCount)] =
            Vector3(light->color) * light->intensity;
        ++u.lightCount;
    }
    Collect(camera, FrustumPlanes(u.viewProjection), u.position, u.lightCount);
    const std::uint64_t stamp = ++s.cameraStamp;
    // Both lists are started before either draws, so transparent pictures can decode while the
    // opaque ones are drawn.
    DecodeAhead(s.opaque);
    DecodeAhead(s.transparent);

    glEnable(GL_DEPTH_TEST);
    // Lets a surface at equal depth draw over the earlier one, so the outcome depends on the draw
    // order that Collect fixes.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    DrawList(s.opaque, u, stamp);
    glEnable(GL_BLEND);
    SetBlend(BlendMode::Alpha);
    // Transparent surfaces are still tested against the opaque depth but write none, so one does
    // not hide another drawn after it.
    glDepthMask(GL_FALSE);
    DrawList(s.transparent, u, stamp);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    if (target) target->Resolve();
    ++s.stats.cameras;
}

}  // namespace

// Draws one camera outside the frame loop. The statistics are not reset, so its draws add to the
// current counts.
void Graphics::Render(Camera& camera) {
    if (!Display::current()) return;
    RenderCamera(camera);
}

void Graphics::RenderFrame() {
    Display* display = Display::current();
    if (!display) return;
    State& s = S();
    s.stats = {};
    const int w = display->width(), h = display->height();
    const int samples = QualitySettings::antiAliasing();
    if (samples > 1) {
        if (!s.msaaScreen || s.msaaScreen->width() != w || s.msaaScreen->height() != h ||
            s.msaaScreen->antiAliasing() != samples)
            s.msaaScreen = std::make_unique<RenderTexture>(w, h, samples);
    } else {
        s.msaaScreen.reset();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, ScreenFramebuffer());
    glViewport(0, 0, w, h);
    // The frame walks its own copy of the list, so cameras added or removed during drawing do not
    // disturb the loop.
    s.cameras = Camera::allCameras();
    // Black where no camera draws, unless the first camera clears everything anyway.
    if (s.cameras.empty() || !CoversTheScreen(*s.cameras.front())) {
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    for (Camera* camera : s.cameras) RenderCamera(*camera);

    // A camera with a target texture or a part-screen rectangle leaves another framebuffer or
    // viewport set.
    glBindFramebuffer(GL_FRAMEBUFFER, ScreenFramebuffer());
    glViewport(0, 0, w, h);
    // After the cameras so that it lies on top, and before the resolve so that it reaches the
    // screen with the rest.
    Graphics2D::RenderLayers(w, h);
    s.stats.drawCalls += Graphics2D::drawCallsLastFrame();

    if (s.msaaScreen) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu::TargetOf(*s.msaaScreen).msaaFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, display->framebuffer());
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, display->framebuffer());
}

void Graphics::Attach() {
    State& s = S();
    // A second call adds nothing, so the frame is not drawn twice.
    if (s.renderHook) return;
    s.renderHook = Runtime::AddHook(Runtime::Phase::Render, &Graphics::RenderFrame);
    // A separate phase, so the picture is shown apart from the drawing; the display is looked up
    // each time since it may change.
    s.presentHook = Runtime::AddHook(Runtime::Phase::Present, [] {
        if (Display* d = Display::current()) d->Present();
    });
}

void Graphics::Detach() {
    State& s = S();
    if (!s.renderHook) return;
    Runtime::RemoveHook(s.renderHook);
    Runtime::RemoveHook(s.presentHook);
    s.renderHook = s.presentHook = 0;
    s.msaaScreen.reset();
}

// Refers to the live counters, which RenderFrame resets and fills again; copy them to compare
// frames.
const Graphics::Stats& Graphics::lastFrame() { return S().stats; }

}  // namespace engine
