// ModelGeometry: a glTF file as the model loader keeps it, and the meshes made from it.
//
// A file is parsed once. A .glb of the common layout (GlbChunks.h) is mapped, and only its
// JSON goes through tinygltf, so the geometry is never copied; any other file is parsed
// whole by tinygltf. The loader checks each mesh at load (CheckMesh: every accessor inside
// its buffer, every index inside its vertices, the counts and the bounds) and defers its
// streams to MakeMesh, run on the mesh's first read: a model's variants that are never
// shown cost only the file's pages, and those are read only when shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Gltf.h"
#include "engine/scene/GltfChecks.h"

namespace engine::gltf {

// What the loader knows of a mesh before its streams are made.
struct MeshLayout {
    int vertices = 0;
    std::vector<int> triangles;  // each sub-mesh's
    std::vector<int> materials;  // each sub-mesh's glTF material, -1 for none
    Bounds bounds;
};

class GltfFile {
public:
    // Both throw std::runtime_error naming the file when it cannot be read or parsed.
    static std::shared_ptr<GltfFile> Open(const std::string& path);
    // `bytes` need not outlive the call (what the meshes need is kept).
    static std::shared_ptr<GltfFile> FromMemory(const std::uint8_t* bytes, std::size_t size,
                                                const std::string& name);
    ~GltfFile();
    GltfFile(const GltfFile&) = delete;
    GltfFile& operator=(const GltfFile&) = delete;

    const std::string& name() const { return name_; }
    const tinygltf::Model& model() const { return model_; }
    // Each of the model's buffers, wherever its bytes are.
    const std::vector<BufferBytes>& buffers() const { return buffers_; }
    // Bounds what an accessor without a buffer view may describe.
    std::size_t fileSize() const { return fileSize_; }

    // Runs CheckMesh on every mesh now, on the thread that opened the file (the worker
    // that reads a model ahead), so the loading thread only takes the results. What the
    // checks log is logged, and a failed check thrown, by the CheckMesh that takes it.
    void CheckMeshesAhead();

    // After the load: drops what only building the objects needed (nodes, materials,
    // extras), and the mapped pages the checks read, which a mesh's first read maps again.
    void KeepGeometryOnly();
    // Gives the mapped pages under `bytes` back to the file (a mesh made from them keeps
    // its own copy); a later read maps them again. Nothing for bytes outside the mapping.
    void ReleasePages(const unsigned char* bytes, std::size_t size) const;

private:
    friend MeshLayout CheckMesh(const GltfFile& file, int index);
    struct CheckedAhead {
        MeshLayout layout;
        std::string failure;                            // what the check threw
        std::vector<std::pair<bool, std::string>> log;  // (an error?, the line)
        bool taken = false;
    };

    GltfFile(std::string name, std::size_t fileSize)
        : name_(std::move(name)), fileSize_(fileSize) {}
    void Parse(const unsigned char* bytes, std::size_t size, const unsigned char* mapped);

    std::string name_;
    std::size_t fileSize_ = 0;
    tinygltf::Model model_;
    std::vector<BufferBytes> buffers_;
    void* mapping_ = nullptr;  // the whole file, read-only
    std::size_t mappingSize_ = 0;
    std::vector<unsigned char> ownBuffer_;  // a .glb's buffer copied out of a caller's bytes
    mutable std::vector<CheckedAhead> checkedAhead_;  // taken by the loading thread only
};

// Checks mesh `index` and tells its layout; throws std::runtime_error naming the file and
// the mesh. Primitives left out and refused entries are logged.
MeshLayout CheckMesh(const GltfFile& file, int index);
// The streams of a mesh CheckMesh passed, in our axes (see ModelLoader.h); logs nothing.
MeshStreams MakeMesh(const GltfFile& file, int index);
// Makes mesh `index` of the file when a deferred Mesh is first read.
std::shared_ptr<const MeshSource> MeshSourceOf(std::shared_ptr<const GltfFile> file, int index);

}  // namespace engine::gltf
