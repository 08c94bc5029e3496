#include "engine/render/Gpu.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Display.h"
#include "engine/render/Mesh.h"
#include "engine/render/MipChain.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace engine::gpu {

namespace {

// Every GPU copy remembers the context it was made in; it is deleted only there, and a
// copy from a dead context is simply forgotten and made again.
template <class T>
struct Owned : T {
    // ContextId() at creation. GL names mean something only within that context.
    std::uint64_t context = 0;
    // The source's version at the last upload, kept for meshes and textures; programs and targets
    // leave it at 0.
    std::uint64_t version = 0;
    // The QualitySettings generation at the last texture upload, so a settings change makes a
    // texture stale even when its pixels did not change.
    unsigned quality = 0;
};

// The object is made as Owned<T> but stored as shared_ptr<void>, so the type is known only to this
// deleter and to Current. Both must be used with the same T for one gpuData.
template <class T, class Deleter>
std::shared_ptr<void> MakeOwned(Deleter deleter) {
    const std::uint64_t context = ContextId();
    auto* object = new Owned<T>();
    object->context = context;
    // The context is compared when the copy dies, not when it is made. GL names are small numbers
    // that another context may hand out again, so deleting name 5 of a dead context could destroy
    // an unrelated object 5 in the present one. The CPU struct is freed either way.
    return std::shared_ptr<void>(object, [deleter](void* p) {
        auto* o = static_cast<Owned<T>*>(p);
        if (o->context == ContextId()) deleter(*o);
        delete o;
    });
}

// Gives null both for no copy and for a copy from another context, so callers handle the two alike
// by making a new one. The cast is unchecked.
template <class T>
Owned<T>* Current(const std::shared_ptr<void>& data) {
    auto* o = static_cast<Owned<T>*>(data.get());
    return o && o->context == ContextId() ? o : nullptr;
}

struct TextureObject {
    GLuint id = 0;
    // A plain back pointer through which the budget reaches gpuData. The texture must stay at this
    // address while it holds the copy.
    const Texture2D* owner = nullptr;
    // Zero until the first upload, which is how BindTexture tells a fresh name from one that
    // already has storage.
    std::size_t bytes = 0;  // the upload's, every level
    double lastBound = 0;   // the unscaled clock at the last bind
};

// The textures with a GPU copy, for the budget: past it, those not drawn for a while give
// their copies back, least recently drawn first. Never destroyed, as textures held by
// other statics may die after it.
struct Residency {
    // Not owned: each object belongs to its texture's gpuData, and its deleter takes it off this
    // list.
    std::vector<Owned<TextureObject>*> textures;
    std::size_t budget = 32u << 20;
    double idleSeconds = 2.0;
};
Residency& R() {
    static auto* r = new Residency();
    return *r;
}

// Does by hand what MakeOwned does, because the deleter must also take the copy off the residency
// list. Only the name is made here; storage and stamps come with the first upload in BindTexture.
std::shared_ptr<void> MakeTextureObject(const Texture2D& owner) {
    auto* object = new Owned<TextureObject>();
    object->context = ContextId();
    object->owner = &owner;
    glGenTextures(1, &object->id);
    R().textures.push_back(object);
    return std::shared_ptr<void>(object, [](void* p) {
        auto* o = static_cast<Owned<TextureObject>*>(p);
        auto& all = R().textures;
        // Runs whatever the context is, as the list must not keep a pointer to freed memory. The
        // find succeeds because an object is entered once at creation and removed only here;
        // erasing end() would be undefined.
        all.erase(std::find(all.begin(), all.end(), o));
        if (o->context == ContextId()) glDeleteTextures(1, &o->id);
        delete o;
    });
}

// Copies from another context stay listed until their textures let go of them, but they take no
// memory in this one and are not counted.
std::size_t BytesOnGpu(const std::vector<Owned<TextureObject>*>& textures) {
    std::size_t bytes = 0;
    for (const auto* t : textures)
        if (t->context == ContextId()) bytes += t->bytes;
    return bytes;
}

// Drops the copies of textures idle past the budget. A texture drawn again uploads from
// its pixels, or decodes its file again, so nothing is lost but time.
void KeepWithinBudget() {
    Residency& r = R();
    std::size_t bytes = BytesOnGpu(r.textures);
    // Exactly at the budget still counts as within it.
    if (bytes <= r.budget) return;
    const double now = Time::unscaledTime();
    // With 2 idle seconds and the clock at 10, a stamp of 8 is idle and a stamp of 9 is not. A
    // stamp of 50 under a clock at 1 gives -49, which the idle test alone would take for recently
    // drawn.
    std::vector<Owned<TextureObject>*> idle;
    for (auto* t : r.textures)
        // A clock that went back (a new run) leaves stamps ahead of it: those are old too.
        if (t->context == ContextId() &&
            (now - t->lastBound >= r.idleSeconds || t->lastBound > now))
            idle.push_back(t);
    // Oldest stamp first. Stamps ahead of the clock are the largest, so they come after the other
    // idle ones.
    std::sort(idle.begin(), idle.end(),
              [](const auto* a, const auto* b) { return a->lastBound < b->lastBound; });
    // Owners are gathered before anything is dropped, because each reset runs the deleter, which
    // erases from r.textures and frees the object that idle points to.
    std::vector<const Texture2D*> victims;
    for (const auto* t : idle) {
        // Stops as soon as enough is freed: with 40 MiB held, a budget of 32 and idle copies of 6,
        // 4 and 10, the first two go (34, then 30) and the third stays. If the idle ones do not
        // suffice, the total remains above the budget.
        if (bytes <= r.budget) break;
        bytes -= t->bytes;
        victims.push_back(t->owner);
    }
    for (const Texture2D* t : victims) t->gpuData.reset();  // unregisters it
}

// Leaves the new texture bound to the active unit, so the caller must bind what it wants
// afterwards.
GLuint MakeTexture1x1(const std::uint8_t rgba[4]) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // GL's default minifying filter reads mip levels. With only level 0 present the texture would
    // be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return id;
}

struct Defaults {
    std::uint64_t context = 0;
    GLuint white = 0, flatNormal = 0;
};
// Remakes both textures when the context differs from the one they were made in. The old names are
// not deleted, since here they could belong to something else.
Defaults& DefaultTextures() {
    static Defaults d;
    if (d.context != ContextId()) {
        static const std::uint8_t white[4] = {255, 255, 255, 255};
        // Decoded the usual way as 2c - 1, this is about (0, 0, 1): a normal pointing straight out
        // of the surface.
        static const std::uint8_t normal[4] = {128, 128, 255, 255};
        d.context = ContextId();
        d.white = MakeTexture1x1(white);
        d.flatNormal = MakeTexture1x1(normal);
    }
    return d;
}

// WebGL 2 has no texture swizzles (GLES 3.0 has): there a one-channel picture goes up as
// white with its value as alpha, four bytes a pixel.
bool HasSwizzle() {
    static std::uint64_t context = 0;
    static bool has = true;
    if (context != ContextId()) {
        context = ContextId();
        const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        has = !(version && std::strstr(version, "WebGL"));
    }
    return has;
}

// Uploads every level; gives the bytes they take.
std::size_t UploadTexture(const Texture2D& source, GLuint id) {
    const Texture2D* t = &source;
    std::unique_ptr<Texture2D> reduced;
    if (source.uploadWidth() != source.width() || source.uploadHeight() != source.height()) {
        reduced = std::make_unique<Texture2D>(source);
        reduced->Resize(source.uploadWidth(), source.uploadHeight());
        t = reduced.get();
    }
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLenum internalFormat = GL_RGBA8, format = GL_RGBA;
    const bool expandAlpha = t->format() == TextureFormat::Alpha8 && !HasSwizzle();
    switch (t->format()) {
        case TextureFormat::RGBA32: break;
        case TextureFormat::RGB24: internalFormat = GL_RGB8, format = GL_RGB; break;
        case TextureFormat::Alpha8:
            if (expandAlpha) break;
            internalFormat = GL_R8, format = GL_RED;
            // White with the stored value as alpha, as a glyph atlas wants.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
            break;
    }
    // As a software driver keeps them: RGB padded to four bytes.
    const int bytesPerPixel = t->channels() == 3 || expandAlpha ? 4 : t->channels();
    const bool mips = source.mipChain();
    const int levels = mips ? MipLevelsBelow(t->width(), t->height()) : 0;
    // Every level's storage at once: given level by level, the driver guesses the chain
    // from the first and copies it all again when the guess was wrong. A texture is never
    // specified twice (a changed one gets a new name).
    glTexStorage2D(GL_TEXTURE_2D, levels + 1, internalFormat, t->width(), t->height());
    std::size_t bytes = 0;
    std::vector<std::uint8_t> expanded;
    auto upload = [&](int level, int width, int height, const std::uint8_t* pixels) {
        bytes += static_cast<std::size_t>(width) * height * bytesPerPixel;
        if (expandAlpha) {
            expanded.assign(static_cast<std::size_t>(width) * height * 4, 255);
            for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i)
                expanded[i * 4 + 3] = pixels[i];
            pixels = expanded.data();
        }
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, width, height, format, GL_UNSIGNED_BYTE,
                        pixels);
    };
    upload(0, t->width(), t->height(), t->GetRawTextureData().data());
    // The chain is made on the CPU (here, or by the worker that decoded the picture): GL's
    // own generation costs a software driver a program compile per texture format at the
    // first texture that asks.
    if (mips) {
        std::vector<MipLevel> chain = source.TakePreparedMips();
        if (t != &source || static_cast<int>(chain.size()) != levels)
            chain = MakeMipChain(t->GetRawTextureData(), t->width(), t->height(), t->channels());
        for (int i = 1; i <= levels; ++i) {
            const MipLevel& level = chain[static_cast<std::size_t>(i - 1)];
            upload(i, level.width, level.height, level.pixels.data());
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    GLint minFilter = GL_LINEAR, magFilter = GL_LINEAR;
    switch (source.filterMode()) {
        case FilterMode::Point:
            minFilter = mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
            magFilter = GL_NEAREST;
            break;
        case FilterMode::Bilinear: minFilter = mips ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR; break;
        case FilterMode::Trilinear: minFilter = mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR; break;
    }
    GLint wrap = GL_REPEAT;
    if (source.wrapMode() == TextureWrapMode::Clamp) wrap = GL_CLAMP_TO_EDGE;
    if (source.wrapMode() == TextureWrapMode::Mirror) wrap = GL_MIRRORED_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // The GPU has the picture now; a picture still as its file decodes it needs no CPU copy.
    source.ReleasePixels();
    return bytes;
}

// Returns the shader name even after an error, so the caller can attach and delete it in the
// ordinary way. ok is only cleared, never set, which lets one flag gather the result of both
// stages.
GLuint Compile(GLenum kind, const std::string& source, const std::string& name, bool& ok) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint status = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (!status) {
        // GL cuts a longer log to fit and ends it with a null.
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error("shader '" + name + "' (" + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   "): " + log);
        ok = false;
    }
    return shader;
}

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

// Asked afresh at each use, so a change of display is noticed at the next lookup.
std::uint64_t ContextId() {
    const Display* d = Display::current();
    return d ? d->contextId() : 0;
}

MeshBuffers& Upload(Mesh& mesh) {
    auto* buffers = Current<MeshBuffers>(mesh.gpuData);
    if (!buffers) {
        mesh.gpuData = MakeOwned<MeshBuffers>([](MeshBuffers& b) {
            glDeleteVertexArrays(1, &b.vao);
            glDeleteBuffers(1, &b.vbo);
            glDeleteBuffers(1, &b.ibo);
        });
        buffers = Current<MeshBuffers>(mesh.gpuData);
        glGenVertexArrays(1, &buffers->vao);
        glGenBuffers(1, &buffers->vbo);
        glGenBuffers(1, &buffers->ibo);
    }
    if (buffers->version == mesh.version()) return *buffers;
    buffers->version = mesh.version();
    mesh.gpuVersion = mesh.version();

    // Interleaved: position 3, normal 3, tangent 4, uv 2, colour 4.
    constexpr int kFloats = 16;
    const std::size_t n = mesh.vertices().size();
    std::vector<float> data(n * kFloats);
    const bool hasNormals = mesh.normals().size() == n, hasTangents = mesh.tangents().size() == n;
    const bool hasUV = mesh.uv().size() == n, hasColors = mesh.colors().size() == n;
    for (std::size_t i = 0; i < n; ++i) {
        float* v = &data[i * kFloats];
        const Vector3& p = mesh.vertices()[i];
        const Vector3 nn = hasNormals ? mesh.normals()[i] : Vector3(0, 1, 0);
        const Vector4 t = hasTangents ? mesh.tangents()[i] : Vector4(1, 0, 0, 1);
        const Vector2 uv = hasUV ? mesh.uv()[i] : Vector2(0);
        const Color c = hasColors ? mesh.colors()[i] : Colors::white;
        const float values[kFloats] = {p.x, p.y, p.z,  nn.x, nn.y, nn.z, t.x, t.y,
                                       t.z, t.w, uv.x, uv.y, c.r,  c.g,  c.b, c.a};
        std::copy(values, values + kFloats, v);
    }
    std::vector<std::uint32_t> indices;
    buffers->subMeshes.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.GetTriangles(s);
        buffers->subMeshes.push_back(
            {static_cast<std::uint32_t>(indices.size()), static_cast<std::uint32_t>(tris.size())});
        indices.insert(indices.end(), tris.begin(), tris.end());
    }
    glBindVertexArray(buffers->vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    constexpr GLsizei stride = kFloats * sizeof(float);
    auto attribute = [](GLuint location, GLint size, int offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(
            location, size, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(static_cast<std::size_t>(offset) * sizeof(float)));
    };
    attribute(kPosition, 3, 0);
    attribute(kNormal, 3, 3);
    attribute(kTangent, 4, 6);
    attribute(kUV, 2, 10);
    attribute(kColor, 4, 12);
    glBindVertexArray(0);
    return *buffers;
}

void BindTexture(const Texture2D* texture, int unit, bool normalMap) {
    // Chosen first, because every bind below, including those inside UploadTexture and
    // DefaultTextures, goes to the active unit.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    if (!texture) {
        const Defaults& d = DefaultTextures();
        glBindTexture(GL_TEXTURE_2D, normalMap ? d.flatNormal : d.white);
        return;
    }
    auto* object = Current<TextureObject>(texture->gpuData);
    if (!object) {
        texture->gpuData = MakeTextureObject(*texture);
        object = Current<TextureObject>(texture->gpuData);
    }
    // Stamped before the upload, so that with an idle time above zero the budget check below does
    // not pick this texture, nor those just bound for the same draw.
    object->lastBound = Time::unscaledTime();
    if (object->version != texture->version() || object->quality != QualitySettings::generation()) {
        // A texture the frames still being drawn may read is replaced, not written over:
        // writing into it makes a software driver wait for them (11 ms when the glyph
        // atlas grew in the main menu's first frame). The driver frees the old one after.
        if (object->bytes > 0) {
            glDeleteTextures(1, &object->id);
            // A new name is needed in any case, as storage given by glTexStorage2D is immutable
            // and cannot be specified again.
            glGenTextures(1, &object->id);
        }
        // Leaves the texture bound to this unit, which is why only the other branch binds it.
        object->bytes = UploadTexture(*texture, object->id);
        object->version = texture->version();
        object->quality = QualitySettings::generation();
        // Checked only after an upload, since binding an existing copy does not raise the total.
        KeepWithinBudget();
    } else {
        glBindTexture(GL_TEXTURE_2D, object->id);
    }
}

void SetTextureBudget(std::size_t bytes, double idleSeconds) {
    R().budget = bytes;
    R().idleSeconds = idleSeconds;
}

std::size_t TextureBudget() { return R().budget; }

std::size_t TextureBytes() { return BytesOnGpu(R().textures); }

// Renews the stamp even for a stale copy, but makes and uploads nothing. False means that the next
// BindTexture will upload.
bool TouchCopy(const Texture2D& texture) {
    auto* object = Current<TextureObject>(texture.gpuData);
    if (object) object->lastBound = Time::unscaledTime();
    return object && object->version == texture.version() &&
           object->quality == QualitySettings::generation();
}

// Compiles on the first request in a context. A failed program is kept too, so the error is not
// compiled and logged again on each draw.
Program& ProgramOf(Shader& shader) {
    if (auto* p = Current<Program>(shader.gpuData)) return *p;
    shader.gpuData = MakeOwned<Program>([](Program& p) {
        if (p.id) glDeleteProgram(p.id);
    });
    Program& program = *Current<Program>(shader.gpuData);
    bool ok = true;
    const GLuint vs = Compile(GL_VERTEX_SHADER, shader.vertexSource(), shader.name(), ok);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, shader.fragmentSource(), shader.name(), ok);
    program.id = glCreateProgram();
    glAttachShader(program.id, vs);
    glAttachShader(program.id, fs);
    glLinkProgram(program.id);
    // Only marks the shaders: GL keeps them while they are attached and frees them with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program.id, GL_LINK_STATUS, &linked);
    // After a compile error the link fails as a consequence, and Compile has logged the cause
    // already, so only a genuine link error is reported here.
    if (ok && !linked) {
        char log[2048] = {};
        glGetProgramInfoLog(program.id, sizeof log, nullptr, log);
        Log::Error("shader '" + shader.name() + "' does not link: " + log);
    }
    if (!ok || !linked) {
        // The slots stay empty and the uniform locations -1. Callers must check this flag before
        // drawing; the id is kept so that the deleter frees it.
        program.failed = true;
        return program;
    }
    const GLuint id = program.id;
    program.model = glGetUniformLocation(id, "engine_Model");
    program.normalMatrix = glGetUniformLocation(id, "engine_NormalMatrix");
    program.viewProjection = glGetUniformLocation(id, "engine_ViewProjection");
    program.cameraPosition = glGetUniformLocation(id, "engine_CameraPosition");
    program.lightDirection = glGetUniformLocation(id, "engine_LightDirection");
    program.lightColor = glGetUniformLocation(id, "engine_LightColor");
    program.lightCount = glGetUniformLocation(id, "engine_LightCount");
    program.ambient = glGetUniformLocation(id, "engine_Ambient");
    program.screenSize = glGetUniformLocation(id, "engine_ScreenSize");

    // glUniform1i below writes to the program in use. This one stays in use on return, so the
    // caller has to select its own again.
    glUseProgram(id);
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    // Sampler units are handed out in the order GL lists the uniforms and stay fixed for the
    // program, so a draw only has to bind textures to them.
    int unit = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        Program::Slot slot;
        slot.name = name;
        // The engine's own uniforms were looked up above, and GL's built-in ones cannot be set.
        if (StartsWith(slot.name, "engine_") || StartsWith(slot.name, "gl_")) continue;
        // A sampler called _MainTex with a _MainTex_ST uniform thus makes one slot, whose st holds
        // the second location. A name that is just _ST passes this test and gets its own slot.
        if (slot.name.size() > 3 && slot.name.compare(slot.name.size() - 3, 3, "_ST") == 0)
            continue;  // fed with its texture
        slot.location = glGetUniformLocation(id, name);
        slot.type = type;
        if (type == GL_SAMPLER_2D) {
            slot.unit = unit++;
            glUniform1i(slot.location, slot.unit);
            slot.st = glGetUniformLocation(id, (slot.name + "_ST").c_str());
            // GL does not tell what a sampler is used for, so the name decides, with case counted:
            // _BumpMap gets the flat normal when its texture is missing, others get white.
            slot.normalMap = slot.name.find("Bump") != std::string::npos ||
                             slot.name.find("Normal") != std::string::npos;
        }
        program.slots.push_back(std::move(slot));
    }
    return program;
}

// Averages the samples into the framebuffer that has the texture. Only colour is copied, so the
// resolved depth is not filled here. Both rectangles are the same size, as a multisample blit
// requires. The read and draw bindings are left on different framebuffers.
void Target::Resolve() const {
    if (!msaaFramebuffer) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Size and sample count are read once, when the target is made, and creating it changes the
// framebuffer, renderbuffer and texture bindings.
Target& TargetOf(RenderTexture& texture) {
    if (auto* t = Current<Target>(texture.gpuData)) return *t;
    texture.gpuData = MakeOwned<Target>([](Target& t) {
        glDeleteFramebuffers(1, &t.framebuffer);
        glDeleteTextures(1, &t.colorTexture);
        glDeleteRenderbuffers(1, &t.depth);
        if (t.msaaFramebuffer) {
            glDeleteFramebuffers(1, &t.msaaFramebuffer);
            glDeleteRenderbuffers(1, &t.msaaColor);
            glDeleteRenderbuffers(1, &t.msaaDepth);
        }
    });
    Target& t = *Current<Target>(texture.gpuData);
    t.width = texture.width();
    t.height = texture.height();
    t.samples = texture.antiAliasing();
    glGenTextures(1, &t.colorTexture);
    glBindTexture(GL_TEXTURE_2D, t.colorTexture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, t.width, t.height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    // One packed buffer serves both depth and stencil, and is attached to both at once below.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colorTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              t.depth);
    // A sampled texture cannot take the multisampled drawing directly, so a second framebuffer
    // receives it and Resolve copies it across. Its colour format matches the texture's, as the
    // blit needs, and colour and depth use the same sample count, without which it would be
    // incomplete.
    if (t.samples > 1) {
        glGenRenderbuffers(1, &t.msaaColor);
        glBindRenderbuffer(GL_RENDERBUFFER, t.msaaColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, t.samples, GL_RGBA8, t.width, t.height);
        glGenRenderbuffers(1, &t.msaaDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.msaaDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, t.samples, GL_DEPTH24_STENCIL8, t.width,
                                         t.height);
        glGenFramebuffers(1, &t.msaaFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, t.msaaFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  t.msaaColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  t.msaaDepth);
    }
    // Logged but not fatal: the target is still returned and kept, so the message comes once per
    // creation.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("render texture framebuffer incomplete");
    return t;
}

// Throws without a display, even when a render texture is active, since no context could hold its
// target.
unsigned ReadFramebuffer(int& width, int& height) {
    Display* display = Display::current();
    if (!display) throw std::runtime_error("ReadPixels needs a display");
    if (RenderTexture* rt = RenderTexture::active()) {
        Target& t = TargetOf(*rt);
        width = t.width;
        height = t.height;
        // The resolved framebuffer, not the one drawn into, because glReadPixels cannot read
        // multisampled storage. With multisampling it holds the picture as of the last Resolve.
        return t.framebuffer;
    }
    width = display->width();
    height = display->height();
    return display->framebuffer();
}

}  // namespace engine::gpu
