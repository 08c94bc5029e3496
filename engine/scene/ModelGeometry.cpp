#include "engine/scene/ModelGeometry.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/GlbChunks.h"

namespace engine::gltf {

namespace {

// Embedded images are not decoded here; textures come from resources.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
    // Reporting success lets the parse go on; false would make tinygltf refuse the whole file
    // because of an image.
    return true;
}

// The magic is compared only when there are four bytes to read, so shorter input goes to the JSON
// reader and fails there as a parse error.
bool ParseWhole(tinygltf::Model& model, const unsigned char* bytes, std::size_t size,
                std::string& error, std::string& warning) {
    tinygltf::TinyGLTF context;
    context.SetImageLoader(&SkipImage, nullptr);
    // A binary starts with its magic; anything else is read as the JSON form.
    const bool binary = size >= 4 && std::memcmp(bytes, "glTF", 4) == 0;
    return binary ? context.LoadBinaryFromMemory(&model, &error, &warning, bytes,
                                                 static_cast<unsigned int>(size))
                  : context.LoadASCIIFromString(&model, &error, &warning,
                                                reinterpret_cast<const char*>(bytes),
                                                static_cast<unsigned int>(size), "");
}

}  // namespace

GltfFile::~GltfFile() {
    // Files from memory and empty files have no mapping, and a failed mmap is never stored here.
    if (mapping_) munmap(mapping_, mappingSize_);
}

std::shared_ptr<GltfFile> GltfFile::Open(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error(path + ": cannot be opened");
    struct stat info {};
    if (fstat(fd, &info) != 0 || info.st_size < 0) {
        close(fd);
        throw std::runtime_error(path + ": cannot be read");
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    std::shared_ptr<GltfFile> file(new GltfFile(path, size));
    // mmap refuses a length of 0, so an empty file keeps a null mapping and is left to Parse.
    void* mapped = size ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : nullptr;
    // The mapping stays valid after its descriptor is closed.
    close(fd);
    if (mapped == MAP_FAILED) throw std::runtime_error(path + ": cannot be read");
    // Stored before Parse runs, so that the destructor unmaps the file if Parse throws. MAP_FAILED
    // is not null, which is why it has to be caught before this.
    file->mapping_ = mapped;
    file->mappingSize_ = size;
    const auto* bytes = static_cast<const unsigned char*>(mapped);
    // Gives Parse an address it may hold even for an empty file; the third argument still says
    // that nothing is mapped.
    const unsigned char none = 0;
    file->Parse(bytes ? bytes : &none, size, bytes);
    return file;
}

std::shared_ptr<GltfFile> GltfFile::FromMemory(const std::uint8_t* bytes, std::size_t size,
                                               const std::string& name) {
    std::shared_ptr<GltfFile> file(new GltfFile(name, size));
    file->Parse(bytes, size, nullptr);
    return file;
}

// `mapped` is the file's mapping, which outlives the parse; null for a caller's bytes.
void GltfFile::Parse(const unsigned char* bytes, std::size_t size, const unsigned char* mapped) {
    // tinygltf takes lengths as unsigned int, so this keeps the casts below from cutting the size
    // short.
    if (size > std::numeric_limits<unsigned int>::max())
        throw std::runtime_error(name_ + ": file too large");
    std::string error, warning;
    bool parsed = false;
    // Here tinygltf sees only the JSON chunk, and the binary chunk is recorded beside the model.
    // Readers must therefore find bytes through buffers(), not through model_.buffers.
    if (const auto chunks = FindGlbChunks(bytes, size)) {
        tinygltf::TinyGLTF context;
        context.SetImageLoader(&SkipImage, nullptr);
        parsed = context.LoadASCIIFromString(&model_, &error, &warning, chunks->json.data(),
                                             static_cast<unsigned int>(chunks->json.size()), "");
        if (parsed) {
            const unsigned char* at = bytes + chunks->binOffset;
            if (!mapped) {
                // buffers_ keeps a raw pointer into this copy, so ownBuffer_ must not be resized
                // afterwards.
                ownBuffer_.assign(at, at + chunks->bufferBytes);
                at = ownBuffer_.data();
            }
            buffers_.push_back({at, chunks->bufferBytes});
        } else {
            // Something of the file (an embedded image's view) needs tinygltf's own buffer.
            model_ = {};
            // Messages of the failed attempt would otherwise mix with those of the whole parse,
            // whose outcome is the one reported.
            error.clear();
            warning.clear();
        }
    }
    if (!parsed) {
        parsed = ParseWhole(model_, bytes, size, error, warning);
        // These pointers lead into vectors inside model_, so model_.buffers must stay untouched
        // from here on, as it does in KeepGeometryOnly.
        for (const tinygltf::Buffer& b : model_.buffers)
            buffers_.push_back({b.data.data(), b.data.size()});
    }
    if (!parsed) throw std::runtime_error(name_ + ": not a readable glTF file: " + error);
    if (!warning.empty()) Log::Warning(name_ + ": " + warning);
}

// Meshes, accessors, buffer views and buffers stay, because MakeMesh walks them again. That walk
// finds no materials to compare emptySubMeshes with, which does not matter: it logs nothing, and
// MakeMesh discards the layout that holds the material numbers.
void GltfFile::KeepGeometryOnly() {
    checkedAhead_.clear();
    checkedAhead_.shrink_to_fit();
    model_.nodes.clear();
    model_.scenes.clear();
    model_.materials.clear();
    model_.textures.clear();
    model_.images.clear();
    model_.samplers.clear();
    model_.animations.clear();
    model_.skins.clear();
    model_.cameras.clear();
    model_.lights.clear();
    // The checks read every index; those pages come back from the file if a mesh is shown.
    if (mapping_) madvise(mapping_, mappingSize_, MADV_DONTNEED);
}

void GltfFile::ReleasePages(const unsigned char* bytes, std::size_t size) const {
    const auto* begin = static_cast<const unsigned char*>(mapping_);
    // Only the mapping can be read back from the file. Bytes in ownBuffer_ or in tinygltf's
    // vectors are ordinary memory, whose contents MADV_DONTNEED would throw away.
    if (!begin || !bytes || size == 0 || bytes < begin || bytes >= begin + mappingSize_) return;
    static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Whole pages around the range: the mapping is read-only and private, so a page
    // dropped early is only read again, never lost.
    const std::size_t from = static_cast<std::size_t>(bytes - begin) / page * page;
    // With 4096-byte pages, 100 bytes at offset 5000 give from = 4096 and to = 5100. madvise needs
    // an aligned start but rounds the length up itself.
    const std::size_t to = std::min(static_cast<std::size_t>(bytes - begin) + size, mappingSize_);
    madvise(const_cast<unsigned char*>(begin) + from, to - from, MADV_DONTNEED);
}

namespace {

// One walk over a mesh's primitives, for CheckMesh (`out` null: counts and bounds only)
// and MakeMesh (the streams too).
class MeshWalk {
public:
    // `log`, when given, takes what a check would log, for another thread to log later.
    MeshWalk(const GltfFile& file, int index, MeshStreams* out,
             std::vector<std::pair<bool, std::string>>* log = nullptr)
        : file_(file), model_(file.model()), out_(out), log_(log) {
        if (index < 0 || index >= static_cast<int>(model_.meshes.size()))
            Fail("mesh " + std::to_string(index) + " does not exist");
        src_ = &model_.meshes[static_cast<std::size_t>(index)];
        where_ = "mesh '" + (src_->name.empty() ? std::to_string(index) : src_->name) + "'";
    }

    MeshLayout Run();

private:
    // An accessor's elements as they lie in the buffer, checked.
    struct View {
        const tinygltf::Accessor* accessor = nullptr;
        const unsigned char* data = nullptr;  // null: all zeros
        // At least components * size, and more when the file interleaves its streams.
        std::size_t stride = 0;
        // The size is that of one component in bytes, so a vector of three floats has components 3
        // and size 4.
        int components = 0, size = 0;
    };

    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(file_.name() + ": " + what);
    }
    void Warn(const std::string& what) const { Note(false, what); }
    void Refuse(const std::string& what) const { Note(true, what); }
    void Note(bool error, const std::string& what) const {
        // A walk with an output repeats one that has already reported the same lines, so it stays
        // quiet.
        if (out_) return;
        const std::string line = file_.name() + ": " + what;
        if (log_) log_->emplace_back(error, line);
        else if (error) Log::Error(line);
        else Log::Warning(line);
    }

    View FloatView(int accessor, const std::string& what) const;
    View IndexView(int accessor, const std::string& what) const;
    const unsigned char* Data(const tinygltf::Accessor& a, std::size_t elementSize,
                              std::size_t& stride, const std::string& what) const;
    // Elements as floats, `components` each (normalised integers scaled to 0..1 or -1..1).
    std::vector<float> Floats(const View& v, const std::string& what) const;
    std::uint32_t Index(const View& v, std::size_t e) const;
    // A mesh being made is copied out of the file: the pages it read are not needed again.
    // (The checks leave theirs to KeepGeometryOnly, which drops them all at once.)
    void Copied(const View& v) const {
        // Besides having nothing to release, a count of 0 would wrap in the subtraction below.
        if (!out_ || !v.data || v.accessor->count == 0) return;
        // The range ends with the last element, not with its stride: 3 elements of 12 bytes at
        // stride 16 cover 2 * 16 + 12 = 44 bytes.
        file_.ReleasePages(v.data, (v.accessor->count - 1) * v.stride +
                                       static_cast<std::size_t>(v.components * v.size));
    }
    // Reads the vertex streams of a primitive whose POSITION is `pos`.
    void AddVertices(const std::array<int, 5>& streams, const View& pos, const std::string& what);
    void AddEmptySubMeshes(MeshLayout& layout);

    const GltfFile& file_;
    const tinygltf::Model& model_;
    MeshStreams* out_;
    std::vector<std::pair<bool, std::string>>* log_;
    const tinygltf::Mesh* src_ = nullptr;
    std::string where_;
    // Vertices of the primitives so far, shared ones counted once; the next new range starts here.
    std::size_t vertexCount_ = 0;
    // The any flags tell that some primitive had the stream, the complete flags that none lacked
    // it. Run uses them to drop streams that are filler, wholly or, for normals and tangents, in
    // part.
    bool anyNormals_ = false, anyTangents_ = false, anyUvs_ = false, anyColors_ = false;
    bool normalsComplete_ = true, tangentsComplete_ = true;
    // Reversed at the start, so that the first position becomes both minimum and maximum.
    Vector3 min_{std::numeric_limits<float>::max()}, max_{-std::numeric_limits<float>::max()};
};

const unsigned char* MeshWalk::Data(const tinygltf::Accessor& a, std::size_t elementSize,
                                    std::size_t& stride, const std::string& what) const {
    // FloatView and IndexView both get their pointer here, in either kind of walk, so a View's
    // elements have been checked against their buffer before they are read.
    AccessorBytes bytes;
    if (const std::string problem =
            CheckAccessor(model_, file_.buffers(), a, elementSize, file_.fileSize(), bytes);
        !problem.empty())
        Fail(what + ": " + problem);
    stride = bytes.stride;
    return bytes.data;
}

MeshWalk::View MeshWalk::FloatView(int index, const std::string& what) const {
    if (index < 0 || index >= static_cast<int>(model_.accessors.size()))
        Fail(what + ": accessor " + std::to_string(index) + " does not exist");
    View v;
    v.accessor = &model_.accessors[static_cast<std::size_t>(index)];
    const tinygltf::Accessor& a = *v.accessor;
    v.components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    v.size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    // tinygltf gives -1 for types it does not know. They must stop here, before the product below
    // is cast to an unsigned size; matrices of 9 or 16 components stop here too.
    if (v.components < 1 || v.components > 4 || v.size < 1)
        Fail(what + ": unsupported accessor type");
    // Doubles and signed ints have a valid size but no reader in Floats, so the accepted types are
    // listed. This is also why the default case there can only be an unsigned int.
    switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: break;
        default: Fail(what + ": unsupported component type");
    }
    v.data = Data(a, static_cast<std::size_t>(v.components * v.size), v.stride, what);
    return v;
}

MeshWalk::View MeshWalk::IndexView(int index, const std::string& what) const {
    if (index < 0 || index >= static_cast<int>(model_.accessors.size()))
        Fail(what + ": accessor " + std::to_string(index) + " does not exist");
    View v;
    v.accessor = &model_.accessors[static_cast<std::size_t>(index)];
    const tinygltf::Accessor& a = *v.accessor;
    v.components = 1;
    v.size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    // The types let through are 1, 2 and 4 bytes wide, the widths that Index decodes.
    if (a.type != TINYGLTF_TYPE_SCALAR ||
        (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
         a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
         a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
        Fail(what + ": indices must be unsigned integers");
    v.data = Data(a, static_cast<std::size_t>(v.size), v.stride, what);
    return v;
}

std::vector<float> MeshWalk::Floats(const View& v, const std::string&) const {
    const tinygltf::Accessor& a = *v.accessor;
    const auto elementSize = static_cast<std::size_t>(v.components * v.size);
    // Filled with zeros, which is already the answer for an accessor without a buffer view. Its
    // count has passed CheckAccessor, so the file's size limits this allocation.
    std::vector<float> out(a.count * static_cast<std::size_t>(v.components), 0.0f);
    // An empty accessor has no storage to copy into (memcpy must not get a null target).
    if (!v.data || out.empty()) return out;
    if (a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT && v.stride == elementSize) {
        std::memcpy(out.data(), v.data, out.size() * sizeof(float));  // the common case
        return out;
    }
    for (std::size_t e = 0; e < a.count; ++e)
        for (int k = 0; k < v.components; ++k) {
            const unsigned char* p = v.data + e * v.stride + static_cast<std::size_t>(k * v.size);
            float& f =
                out[e * static_cast<std::size_t>(v.components) + static_cast<std::size_t>(k)];
            auto read = [&](auto typed, float normaliser) {
                decltype(typed) x;
                // The file's offsets and stride need not suit the type's alignment, so the value
                // is copied out instead of read through a cast pointer.
                std::memcpy(&x, p, sizeof x);
                // A normalised signed byte of 127 gives 1, while -128 gives -128 / 127, slightly
                // below -1, and is raised to -1. Without the flag, 127 stays 127.
                f = a.normalized ? std::max(static_cast<float>(x) / normaliser, -1.0f)
                                 : static_cast<float>(x);
            };
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&f, p, 4); break;
                case TINYGLTF_COMPONENT_TYPE_BYTE: read(std::int8_t{}, 127.0f); break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: read(std::uint8_t{}, 255.0f); break;
                case TINYGLTF_COMPONENT_TYPE_SHORT: read(std::int16_t{}, 32767.0f); break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: read(std::uint16_t{}, 65535.0f); break;
                default: read(std::uint32_t{}, 4294967295.0f); break;
            }
        }
    return out;
}

std::uint32_t MeshWalk::Index(const View& v, std::size_t e) const {
    if (!v.data) return 0;
    const unsigned char* p = v.data + e * v.stride;
    if (v.size == 1) return p[0];
    // glTF stores the low byte first: bytes 0x34, 0x12 give 0x1234.
    if (v.size == 2) return static_cast<std::uint32_t>(p[0] | (p[1] << 8));
    std::uint32_t i;
    std::memcpy(&i, p, 4);
    return i;
}

void MeshWalk::AddVertices(const std::array<int, 5>& streams, const View& pos,
                           const std::string& what) {
    const std::size_t count = pos.accessor->count;
    float lo[3], hi[3];
    // A check uses the bounds the file declares and so need not read the positions. If they are
    // missing, of another length or beyond a float, it reads the positions instead; building
    // always does, as it needs them.
    const bool bounded = FloatsOf(pos.accessor->minValues, 3, lo) &&
                         FloatsOf(pos.accessor->maxValues, 3, hi) && !out_;
    // A file's z range of 2 to 5 becomes -5 to -2, so hi[2] goes into the minimum and lo[2] into
    // the maximum.
    if (bounded && count) {
        // glTF asks for the bounds of positions; mirrored, max z becomes min z.
        min_ = glm::min(min_, Vector3(lo[0], lo[1], -hi[2]));
        max_ = glm::max(max_, Vector3(hi[0], hi[1], -lo[2]));
    } else if (count) {
        const std::vector<float> p = Floats(pos, what + " POSITION");
        // p is a copy, so the file's pages can go before the loop uses it.
        Copied(pos);
        std::vector<Vector3>* positions = out_ ? &out_->vertices : nullptr;
        if (positions) positions->reserve(positions->size() + count);
        // Stepping by 3 relies on Run having refused a POSITION with another number of components.
        for (std::size_t i = 0; i < p.size(); i += 3) {
            const Vector3 v = MirrorZ(Vector3(p[i], p[i + 1], p[i + 2]));
            min_ = glm::min(min_, v);
            max_ = glm::max(max_, v);
            if (positions) positions->push_back(v);
        }
    }
    // Streams this primitive lacks are filled so every stream stays the same length.
    auto readInto = [&](int stream, int want, const char* name, auto&& add, auto&& fill) {
        // The result tells whether the primitive has the stream. When building, count entries are
        // added either way, so entry i of a stream belongs to vertex i of the whole mesh; a check
        // adds nothing but still tests the accessor.
        if (streams[stream] < 0) {
            if (out_)
                for (std::size_t i = 0; i < count; ++i) fill();
            return false;
        }
        const View v = FloatView(streams[stream], what + " " + name);
        // Another count would shift the entries of all later primitives against their vertices.
        if (v.accessor->count != count)
            Fail(what + ": " + name + " has a different count from POSITION");
        // Stream 4 is COLOR_0, which may come without alpha and then gets 1. A TANGENT of three
        // components is refused, since its w carries the bitangent's sign.
        if (v.components != want && !(want == 4 && v.components == 3 && stream == 4))
            Fail(what + ": " + name + " has " + std::to_string(v.components) + " components");
        if (!out_) return true;
        const std::vector<float> f = Floats(v, what + " " + name);
        Copied(v);
        for (std::size_t i = 0; i < f.size(); i += static_cast<std::size_t>(v.components))
            add(&f[i], v.components);
        return true;
    };
    // Gives the lambdas something to refer to during a check, when none of them is called.
    MeshStreams dummy;
    MeshStreams& o = out_ ? *out_ : dummy;
    const bool hasNormals = readInto(
        1, 3, "NORMAL",
        [&](const float* f, int) { o.normals.push_back(MirrorZ(Vector3(f[0], f[1], f[2]))); },
        [&] { o.normals.emplace_back(0); });
    const bool hasTangents = readInto(
        2, 4, "TANGENT",
        [&](const float* f, int) {
            o.tangents.push_back(MirrorTangent(Vector4(f[0], f[1], f[2], f[3])));
        },
        [&] { o.tangents.emplace_back(0); });
    anyUvs_ |= readInto(
        3, 2, "TEXCOORD_0",
        [&](const float* f, int) { o.uv.push_back(FlipV(Vector2(f[0], f[1]))); },
        [&] { o.uv.emplace_back(0); });
    anyColors_ |= readInto(
        4, 4, "COLOR_0",
        [&](const float* f, int k) {
            o.colors.emplace_back(f[0], f[1], f[2], k == 4 ? f[3] : 1.0f);
        },
        [&] { o.colors.push_back(Colors::white); });
    anyNormals_ |= hasNormals;
    anyTangents_ |= hasTangents;
    normalsComplete_ &= hasNormals;
    tangentsComplete_ &= hasTangents;
}

MeshLayout MeshWalk::Run() {
    MeshLayout layout;
    // Primitives that share their vertex accessors share the vertices (as the writer
    // writes sub-meshes of one mesh).
    std::vector<std::pair<std::array<int, 5>, std::uint32_t>> vertexRanges;
    auto attribute = [](const tinygltf::Primitive& p, const char* name) {
        auto it = p.attributes.find(name);
        return it == p.attributes.end() ? -1 : it->second;
    };
    for (std::size_t pi = 0; pi < src_->primitives.size(); ++pi) {
        const tinygltf::Primitive& p = src_->primitives[pi];
        const std::string what = where_ + " primitive " + std::to_string(pi);
        if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES) {
            Warn(what + ": only triangle lists are loaded; left out");
            continue;
        }
        const std::array<int, 5> streams = {attribute(p, "POSITION"), attribute(p, "NORMAL"),
                                            attribute(p, "TANGENT"), attribute(p, "TEXCOORD_0"),
                                            attribute(p, "COLOR_0")};
        if (streams[0] < 0) Fail(what + " has no POSITION");

        std::uint32_t base = 0, count = 0;
        bool shared = false;
        for (auto& [key, start] : vertexRanges)
            if (key == streams) {
                base = start;
                count = static_cast<std::uint32_t>(
                    model_.accessors[static_cast<std::size_t>(streams[0])].count);
                shared = true;
            }
        if (!shared) {
            const View pos = FloatView(streams[0], what + " POSITION");
            if (pos.components != 3) Fail(what + ": POSITION is not a 3D vector");
            if (vertexCount_ + pos.accessor->count > std::numeric_limits<std::uint32_t>::max())
                Fail(what + ": too many vertices");
            base = static_cast<std::uint32_t>(vertexCount_);
            count = static_cast<std::uint32_t>(pos.accessor->count);
            AddVertices(streams, pos, what);
            vertexCount_ += count;
            vertexRanges.emplace_back(streams, base);
        }

        std::size_t indexCount = count;
        View indices;
        if (p.indices >= 0) {
            indices = IndexView(p.indices, what + " indices");
            indexCount = indices.accessor->count;
        }
        if (indexCount % 3 != 0) Fail(what + ": index count is not a multiple of 3");
        if (indexCount / 3 > static_cast<std::size_t>(std::numeric_limits<int>::max()))
            Fail(what + ": too many triangles");
        std::vector<std::uint32_t>* tris = nullptr;
        if (out_) tris = &out_->subMeshes.emplace_back(indexCount);
        for (std::size_t e = 0; e < indexCount; ++e) {
            const std::uint32_t i =
                p.indices >= 0 ? Index(indices, e) : static_cast<std::uint32_t>(e);
            if (i >= count) Fail(what + ": index " + std::to_string(i) + " is past the vertices");
            // The mirror reverses the winding: (a, b, c) -> (a, c, b).
            if (tris) (*tris)[e % 3 == 0 ? e : e % 3 == 1 ? e + 1 : e - 1] = i + base;
        }
        if (p.indices >= 0) Copied(indices);
        layout.triangles.push_back(static_cast<int>(indexCount / 3));
        layout.materials.push_back(p.material);
    }
    AddEmptySubMeshes(layout);
    layout.vertices = static_cast<int>(vertexCount_);
    if (vertexCount_) layout.bounds = Bounds::FromMinMax(min_, max_);
    if (out_) {
        if (!anyUvs_) out_->uv.clear();
        if (!anyColors_) out_->colors.clear();
        // glTF asks for normals to be computed where a file leaves them out.
        out_->smoothNormals = !(normalsComplete_ && anyNormals_);
        if (out_->smoothNormals) out_->normals.clear();
        if (!(tangentsComplete_ && anyTangents_)) {
            out_->tangents.clear();
            // Left out where the uvs give them (ModelWriter): made from the uvs again.
            out_->uvTangents = anyUvs_;
        }
    }
    return layout;
}

// Sub-meshes that were empty when written go back to their places.
void MeshWalk::AddEmptySubMeshes(MeshLayout& layout) {
    const tinygltf::Value& empty =
        src_->extras.IsObject() ? src_->extras.Get("emptySubMeshes") : tinygltf::Value();
    // Extras without this key give a null value, which is no array, so such a mesh keeps its
    // layout.
    if (!empty.IsArray()) return;
    for (std::size_t i = 0; i < empty.ArrayLen(); ++i) {
        const tinygltf::Value& e = empty.Get(static_cast<int>(i));
        const tinygltf::Value& at = e.IsObject() ? e.Get("index") : tinygltf::Value();
        int pos = 0, material = -1;
        // A place counts in the list as it stands when its entry is reached, and the list's end is
        // allowed. For sub-meshes A, B, entries at 1 and then 3 give A, empty, B, empty.
        if (!IntIn(at, 0, static_cast<int>(layout.triangles.size()), pos)) {
            Refuse(where_ + ": emptySubMeshes entry " + std::to_string(i) +
                   ": index is not a sub-mesh place");
            continue;
        }
        const tinygltf::Value& m = e.Get("material");
        // An entry without a number simply has no material. A number out of range is reported, but
        // the empty sub-mesh is still inserted, or those after it would move up one place.
        if (m.IsNumber() &&
            !IntIn(m, -1, static_cast<int>(model_.materials.size()) - 1, material)) {
            Refuse(where_ + ": emptySubMeshes entry " + std::to_string(i) +
                   ": material is not a material of the file");
            material = -1;
        }
        layout.triangles.insert(layout.triangles.begin() + pos, 0);
        layout.materials.insert(layout.materials.begin() + pos, material);
        // The output needs the same insertion, or its sub-meshes would no longer match the layout
        // that CheckMesh returned.
        if (out_)
            out_->subMeshes.insert(out_->subMeshes.begin() + pos, std::vector<std::uint32_t>());
    }
}

// Shares ownership of the file, so the buffers are still there when a mesh is first read, however
// late. Each Make walks the file anew.
class GltfMeshSource : public MeshSource {
public:
    GltfMeshSource(std::shared_ptr<const GltfFile> file, int index)
        : file_(std::move(file)), index_(index) {}
    MeshStreams Make() const override { return MakeMesh(*file_, index_); }

private:
    std::shared_ptr<const GltfFile> file_;
    int index_;
};

}  // namespace

// Uses the result CheckMeshesAhead stored, if there is one, and replays its log and failure as if
// the check ran now. A result is given out once, since its layout is moved away; a repeated call
// walks the file again, and so does a bad index, which then throws.
MeshLayout CheckMesh(const GltfFile& file, int index) {
    auto& ahead = file.checkedAhead_;
    if (index >= 0 && static_cast<std::size_t>(index) < ahead.size() &&
        !ahead[static_cast<std::size_t>(index)].taken) {
        GltfFile::CheckedAhead& checked = ahead[static_cast<std::size_t>(index)];
        // Set before the throw below, so that a failed result also counts as used.
        checked.taken = true;
        for (const auto& [error, line] : checked.log) {
            if (error) Log::Error(line);
            else Log::Warning(line);
        }
        if (!checked.failure.empty()) throw std::runtime_error(checked.failure);
        return std::move(checked.layout);
    }
    return MeshWalk(file, index, nullptr).Run();
}

void GltfFile::CheckMeshesAhead() {
    std::vector<CheckedAhead> checked(model_.meshes.size());
    for (std::size_t i = 0; i < checked.size(); ++i) {
        // Keeping the failure as text lets the remaining meshes be checked, and leaves the throw
        // to the CheckMesh call that asks for this mesh.
        try {
            checked[i].layout =
                MeshWalk(*this, static_cast<int>(i), nullptr, &checked[i].log).Run();
        } catch (const std::runtime_error& e) {
            checked[i].failure = e.what();
        }
    }
    checkedAhead_ = std::move(checked);
}

// The walk tests everything again while it builds, so it can throw as CheckMesh does. Its layout
// is ignored; only the streams are returned.
MeshStreams MakeMesh(const GltfFile& file, int index) {
    MeshStreams streams;
    MeshWalk(file, index, &streams).Run();
    return streams;
}

std::shared_ptr<const MeshSource> MeshSourceOf(std::shared_ptr<const GltfFile> file, int index) {
    return std::make_shared<GltfMeshSource>(std::move(file), index);
}

}  // namespace engine::gltf
