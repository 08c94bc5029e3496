// GPU copies of meshes, textures, shader programs and render targets, made lazily under
// the current display's context and remade when that context changes. Internal to the
// renderer; everything else works on the CPU objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/GL.h"

namespace engine {
class Mesh;
class Shader;
class Texture2D;
class RenderTexture;
}  // namespace engine

namespace engine::gpu {

// The current display's context id; 0 without a display.
std::uint64_t ContextId();

// Vertex attribute locations every engine shader declares.
enum Attribute : GLuint { kPosition = 0, kNormal = 1, kTangent = 2, kUV = 3, kColor = 4 };

struct MeshBuffers {
    struct Range {
        std::uint32_t first = 0;  // in indices
        std::uint32_t count = 0;
    };
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::vector<Range> subMeshes;
};
// The mesh on the GPU, uploaded again when its version moved.
MeshBuffers& Upload(Mesh& mesh);

// Binds the texture to a unit, uploading it when stale; a null texture binds the white
// default, or the flat normal when `normalMap`.
void BindTexture(const Texture2D* texture, int unit, bool normalMap);
// Notes that the texture is about to be drawn (its GPU copy is not idle); true when the
// current context holds its pixels as they are now.
bool TouchCopy(const Texture2D& texture);
// Texture memory of the current context: past `bytes` (default 32 MiB), the textures not
// drawn for `idleSeconds` of the unscaled clock (default 2) give their GPU copies back at
// the next upload, least recently drawn first; drawn again, they upload again.
void SetTextureBudget(std::size_t bytes, double idleSeconds);
std::size_t TextureBudget();
// What the textures of the current context hold on the GPU, every level (RGB counted at
// four bytes a pixel, as a software driver stores it).
std::size_t TextureBytes();

struct Program {
    struct Slot {
        std::string name;
        GLint location = -1;
        GLenum type = 0;
        int unit = -1;  // samplers
        GLint st = -1;  // "<name>_ST" of samplers
        bool normalMap = false;
    };
    GLuint id = 0;
    bool failed = false;
    std::vector<Slot> slots;  // material properties
    // Engine-fed uniforms; -1 when a shader does not use one.
    GLint model = -1, normalMatrix = -1, viewProjection = -1, cameraPosition = -1;
    GLint lightDirection = -1, lightColor = -1, lightCount = -1, ambient = -1;
    GLint screenSize = -1;
    std::uint64_t frameStamp = 0;  // per-camera uniforms set for this stamp
};
// The linked program; `failed` (logged once) when the sources do not compile.
Program& ProgramOf(Shader& shader);

struct Target {
    GLuint framebuffer = 0;  // resolved colour (a texture) + depth
    GLuint colorTexture = 0;
    GLuint depth = 0;
    GLuint msaaFramebuffer = 0;  // drawn into when multisampled
    GLuint msaaColor = 0, msaaDepth = 0;
    int width = 0, height = 0, samples = 1;
    GLuint drawFramebuffer() const { return msaaFramebuffer ? msaaFramebuffer : framebuffer; }
    void Resolve() const;
};
Target& TargetOf(RenderTexture& texture);

// The framebuffer ReadPixels reads: the active render texture, else the screen.
unsigned ReadFramebuffer(int& width, int& height);

}  // namespace engine::gpu
