#include "engine/scene/LateMeshes.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/AssetPacks.h"
#include "engine/platform/Resources.h"
#include "engine/render/Mesh.h"
#include "engine/scene/ModelGeometry.h"

namespace engine::LateMeshes {

namespace {

struct Late {
    std::filesystem::path file;
    int index = 0;
    std::weak_ptr<Mesh> mesh;
    Ref<GameObject> object;
};

std::vector<Late>& Waiting() {
    static std::vector<Late> waiting;
    return waiting;
}

std::string ResourcePathOf(const std::filesystem::path& file) {
    return file.lexically_relative(Resources::assetsPath()).generic_string();
}

// Each file is opened once while meshes made from it live (a restart loads the model again).
std::shared_ptr<const gltf::GltfFile> Opened(const std::filesystem::path& path) {
    static std::map<std::filesystem::path, std::weak_ptr<const gltf::GltfFile>> opened;
    if (auto file = opened[path].lock()) return file;
    std::shared_ptr<const gltf::GltfFile> file = gltf::GltfFile::Open(path.string());
    opened[path] = file;
    return file;
}

}  // namespace

void Add(const std::filesystem::path& file, int index, std::shared_ptr<Mesh> mesh,
         GameObject* object) {
    static const bool listening = (AssetPacks::OnLanded(FillArrived), true);
    (void)listening;
    Waiting().push_back({file, index, mesh, Ref<GameObject>(object)});
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) FillArrived();
}

std::vector<std::string> AwaitedUnder(const Transform& root) {
    std::vector<std::string> files;
    for (const Late& late : Waiting()) {
        GameObject* object = late.object.get();
        if (!object || late.mesh.expired()) continue;
        const Transform* t = object->transform();
        if (t != &root && !t->IsChildOf(&root)) continue;
        std::string path = ResourcePathOf(late.file);
        if (std::find(files.begin(), files.end(), path) == files.end()) files.push_back(path);
    }
    return files;
}

void FillArrived() {
    auto& waiting = Waiting();
    for (auto it = waiting.begin(); it != waiting.end();) {
        const std::shared_ptr<Mesh> mesh = it->mesh.lock();
        std::error_code error;
        if (mesh && !std::filesystem::is_regular_file(it->file, error)) {
            ++it;
            continue;
        }
        if (mesh) {
            try {
                const auto file = Opened(it->file);
                gltf::MeshLayout layout = gltf::CheckMesh(*file, it->index);
                mesh->SetDeferred(gltf::MeshSourceOf(file, it->index), layout.bounds,
                                  layout.vertices, std::move(layout.triangles));
            } catch (const std::exception& e) {
                Log::Error(std::string("a model's late mesh: ") + e.what());
            }
        }
        it = waiting.erase(it);
    }
}

}  // namespace engine::LateMeshes
