#include "engine/scene/ModelLoader.h"

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/matrix_decompose.hpp>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Gltf.h"
#include "engine/scene/GltfChecks.h"

namespace engine {

namespace {

using gltf::FlipV;
using gltf::MirrorTangent;
using gltf::MirrorZ;

// Embedded images are not decoded here; textures come from resources.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
    return true;
}

class Loader {
public:
    Loader(const tinygltf::Model& model, std::string file, std::size_t fileSize, Scene& scene)
        : model_(model), file_(std::move(file)), fileSize_(fileSize), scene_(scene) {
        meshes_.resize(model.meshes.size());
        materials_.resize(model.materials.size() + 1);  // the last: primitives without one
    }

    GameObject* Build(Transform* parent);

private:
    struct LoadedMesh {
        std::shared_ptr<Mesh> mesh;
        std::vector<int> materials;  // glTF material of each sub-mesh, -1 for none
    };
    struct PendingReference {
        Ref<Component> component;
        const FieldInfo* field;
        std::string path;
        std::string where;
    };

    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(file_ + ": " + what);
    }
    void Warn(const std::string& what) const { Log::Warning(file_ + ": " + what); }
    // A value the file has no right to (out of range): told as an error, the rest loads.
    void Refuse(const std::string& what) const { Log::Error(file_ + ": " + what); }

    // A root under a live parent is built inactive and switched on by Build at the end.
    GameObject* BuildNode(int index, Transform* parent, bool isRoot, std::vector<bool>& seen);
    void ApplyPlacement(const tinygltf::Node& node, Transform& t) const;
    void AddMesh(const tinygltf::Node& node, GameObject& go, const std::string& where);
    const LoadedMesh& MeshAt(int index);
    std::shared_ptr<Material> MaterialAt(int index);
    // A root's own "active" waits for the end of the load (in rootActive_).
    void ApplyExtras(const tinygltf::Value& extras, GameObject& go, bool isRoot,
                     const std::string& where);
    void ApplyComponent(const tinygltf::Value& entry, GameObject& go,
                        std::vector<const Component*>& taken, const std::string& where);
    void SetField(Component& c, const FieldInfo& f, const tinygltf::Value& v,
                  const std::string& where);
    void ResolveReferences();

    // Elements of an accessor as floats, `components` per element (normalised integers
    // scaled to 0..1 or -1..1).
    std::vector<float> ReadFloats(int accessor, int& components, const std::string& what) const;
    std::vector<std::uint32_t> ReadIndices(int accessor, const std::string& what) const;
    const unsigned char* AccessorData(const tinygltf::Accessor& a, std::size_t elementSize,
                                      std::size_t& stride, const std::string& what) const;

    const tinygltf::Model& model_;
    std::string file_;
    std::size_t fileSize_;
    Scene& scene_;
    std::vector<LoadedMesh> meshes_;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<PendingReference> references_;
    std::vector<GameObject*> roots_;
    bool rootActive_ = true;  // the single root's own "active"
};

std::string NodeName(const tinygltf::Model& model, int index) {
    const std::string& name = model.nodes[static_cast<std::size_t>(index)].name;
    return name.empty() ? "Node" + std::to_string(index) : name;
}

GameObject* Loader::Build(Transform* parent) {
    std::vector<int> rootNodes;
    if (!model_.scenes.empty()) {
        const int count = static_cast<int>(model_.scenes.size());
        const int scene =
            model_.defaultScene >= 0 && model_.defaultScene < count ? model_.defaultScene : 0;
        rootNodes = model_.scenes[static_cast<std::size_t>(scene)].nodes;
    } else {
        // No scene: every node that is nobody's child.
        std::vector<bool> isChild(model_.nodes.size());
        for (const tinygltf::Node& n : model_.nodes)
            for (int c : n.children)
                if (c >= 0 && c < static_cast<int>(isChild.size()))
                    isChild[static_cast<std::size_t>(c)] = true;
        for (std::size_t i = 0; i < isChild.size(); ++i)
            if (!isChild[i]) rootNodes.push_back(static_cast<int>(i));
    }
    if (rootNodes.empty()) Fail("no nodes to load");

    GameObject* holder = nullptr;
    if (rootNodes.size() > 1) {
        holder = scene_.NewObject(std::filesystem::path(file_).stem().string(), parent);
        holder->SetActive(false);
    }
    std::vector<bool> seen(model_.nodes.size());
    try {
        for (int index : rootNodes)
            roots_.push_back(
                BuildNode(index, holder ? holder->transform() : parent, !holder, seen));
        ResolveReferences();
    } catch (...) {
        if (holder) Object::DestroyImmediate(holder);
        else
            for (GameObject* go : roots_) Object::DestroyImmediate(go);
        throw;
    }
    if (holder) {
        holder->SetActive(true);
        return holder;
    }
    roots_[0]->SetActive(rootActive_);
    return roots_[0];
}

GameObject* Loader::BuildNode(int index, Transform* parent, bool isRoot, std::vector<bool>& seen) {
    if (index < 0 || index >= static_cast<int>(model_.nodes.size()))
        Fail("node " + std::to_string(index) + " does not exist");
    if (seen[static_cast<std::size_t>(index)])
        Fail("node " + std::to_string(index) + " appears twice in the hierarchy");
    seen[static_cast<std::size_t>(index)] = true;
    const tinygltf::Node& node = model_.nodes[static_cast<std::size_t>(index)];
    const std::string name = NodeName(model_, index);
    const std::string where = "node '" + name + "'";

    GameObject* go = scene_.NewObject(name, parent);
    if (isRoot) go->SetActive(false);
    try {
        ApplyPlacement(node, *go->transform());
        if (node.mesh >= 0) AddMesh(node, *go, where);
        ApplyExtras(node.extras, *go, isRoot, where);
        for (int child : node.children) BuildNode(child, go->transform(), false, seen);
    } catch (...) {
        if (isRoot) Object::DestroyImmediate(go);
        throw;
    }
    return go;
}

void Loader::ApplyPlacement(const tinygltf::Node& node, Transform& t) const {
    Vector3 position(0), scale(1);
    Quaternion rotation(1, 0, 0, 0);
    auto refuse = [&](const char* field) {
        Fail("node '" + node.name + "': " + field + " has a number beyond a float");
    };
    float f[16];
    if (node.matrix.size() == 16) {
        if (!gltf::FloatsOf(node.matrix, 16, f)) refuse("matrix");
        Matrix4 m;
        for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = f[i];
        Vector3 skew;
        Vector4 perspective;
        if (!glm::decompose(m, scale, rotation, position, skew, perspective))
            Fail("node '" + node.name + "' has a matrix that is not a placement");
    } else {
        if (node.translation.size() == 3) {
            if (!gltf::FloatsOf(node.translation, 3, f)) refuse("translation");
            position = Vector3(f[0], f[1], f[2]);
        }
        if (node.rotation.size() == 4) {
            if (!gltf::FloatsOf(node.rotation, 4, f)) refuse("rotation");
            rotation = Quaternion(f[3], f[0], f[1], f[2]);
            // Only rotations written loosely are touched, so ours come back bit for bit.
            if (std::abs(glm::dot(rotation, rotation) - 1.0f) > 1e-5f)
                rotation = glm::normalize(rotation);
        }
        if (node.scale.size() == 3) {
            if (!gltf::FloatsOf(node.scale, 3, f)) refuse("scale");
            scale = Vector3(f[0], f[1], f[2]);
        }
    }
    t.SetLocalPosition(MirrorZ(position));
    t.SetLocalRotation(MirrorZ(rotation));
    t.SetLocalScale(scale);
}

void Loader::AddMesh(const tinygltf::Node& node, GameObject& go, const std::string& where) {
    if (node.mesh >= static_cast<int>(model_.meshes.size()))
        Fail(where + ": mesh " + std::to_string(node.mesh) + " does not exist");
    const LoadedMesh& loaded = MeshAt(node.mesh);
    go.AddComponent<MeshFilter>()->SetSharedMesh(loaded.mesh);
    // tinygltf's Get asserts on anything but an object, so ask only objects.
    if (node.extras.IsObject()) {
        const tinygltf::Value& wantRenderer = node.extras.Get("meshRenderer");
        if (wantRenderer.IsBool() && !wantRenderer.Get<bool>()) return;
    }
    std::vector<std::shared_ptr<Material>> materials;
    for (int m : loaded.materials) materials.push_back(MaterialAt(m));
    go.AddComponent<MeshRenderer>()->SetSharedMaterials(std::move(materials));
}

const Loader::LoadedMesh& Loader::MeshAt(int index) {
    LoadedMesh& loaded = meshes_[static_cast<std::size_t>(index)];
    if (loaded.mesh) return loaded;
    const tinygltf::Mesh& src = model_.meshes[static_cast<std::size_t>(index)];
    const std::string where =
        "mesh '" + (src.name.empty() ? std::to_string(index) : src.name) + "'";

    std::vector<Vector3> positions, normals;
    std::vector<Vector4> tangents;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    bool normalsComplete = true, tangentsComplete = true;
    bool anyNormals = false, anyTangents = false, anyUvs = false, anyColors = false;
    std::vector<std::vector<std::uint32_t>> subMeshes;
    // Primitives that share their vertex accessors share the vertices (as the writer
    // writes sub-meshes of one mesh).
    std::vector<std::pair<std::array<int, 5>, std::uint32_t>> vertexRanges;

    auto attribute = [](const tinygltf::Primitive& p, const char* name) {
        auto it = p.attributes.find(name);
        return it == p.attributes.end() ? -1 : it->second;
    };
    for (std::size_t pi = 0; pi < src.primitives.size(); ++pi) {
        const tinygltf::Primitive& p = src.primitives[pi];
        const std::string what = where + " primitive " + std::to_string(pi);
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
            int n = 0;
            const std::vector<float> pos = ReadFloats(streams[0], n, what + " POSITION");
            if (n != 3) Fail(what + ": POSITION is not a 3D vector");
            base = static_cast<std::uint32_t>(positions.size());
            count = static_cast<std::uint32_t>(pos.size() / 3);
            if (positions.size() + count > std::numeric_limits<std::uint32_t>::max())
                Fail(what + ": too many vertices");
            positions.reserve(positions.size() + count);
            for (std::size_t i = 0; i < pos.size(); i += 3)
                positions.push_back(MirrorZ(Vector3(pos[i], pos[i + 1], pos[i + 2])));
            // Streams this primitive lacks are filled so every stream stays the same length.
            auto readInto = [&](int stream, int want, const char* name, auto&& add, auto&& fill) {
                if (streams[stream] < 0) {
                    for (std::uint32_t i = 0; i < count; ++i) fill();
                    return false;
                }
                int k = 0;
                const std::vector<float> f = ReadFloats(streams[stream], k, what + " " + name);
                if (f.size() / static_cast<std::size_t>(k) != count)
                    Fail(what + ": " + name + " has a different count from POSITION");
                if (k != want && !(want == 4 && k == 3 && stream == 4))
                    Fail(what + ": " + name + " has " + std::to_string(k) + " components");
                for (std::size_t i = 0; i < f.size(); i += static_cast<std::size_t>(k))
                    add(&f[i], k);
                return true;
            };
            const bool hasNormals = readInto(
                1, 3, "NORMAL",
                [&](const float* f, int) { normals.push_back(MirrorZ(Vector3(f[0], f[1], f[2]))); },
                [&] { normals.emplace_back(0); });
            const bool hasTangents = readInto(
                2, 4, "TANGENT",
                [&](const float* f, int) {
                    tangents.push_back(MirrorTangent(Vector4(f[0], f[1], f[2], f[3])));
                },
                [&] { tangents.emplace_back(0); });
            anyUvs |= readInto(
                3, 2, "TEXCOORD_0",
                [&](const float* f, int) { uvs.push_back(FlipV(Vector2(f[0], f[1]))); },
                [&] { uvs.emplace_back(0); });
            anyColors |= readInto(
                4, 4, "COLOR_0",
                [&](const float* f, int k) {
                    colors.emplace_back(f[0], f[1], f[2], k == 4 ? f[3] : 1.0f);
                },
                [&] { colors.push_back(Colors::white); });
            anyNormals |= hasNormals;
            anyTangents |= hasTangents;
            normalsComplete &= hasNormals;
            tangentsComplete &= hasTangents;
            vertexRanges.emplace_back(streams, base);
        }

        std::vector<std::uint32_t> indices;
        if (p.indices >= 0) {
            indices = ReadIndices(p.indices, what + " indices");
        } else {
            indices.resize(count);
            for (std::uint32_t i = 0; i < count; ++i) indices[i] = i;
        }
        if (indices.size() % 3 != 0) Fail(what + ": index count is not a multiple of 3");
        for (std::uint32_t& i : indices) {
            if (i >= count) Fail(what + ": index " + std::to_string(i) + " is past the vertices");
            i += base;
        }
        for (std::size_t i = 0; i < indices.size(); i += 3)
            std::swap(indices[i + 1], indices[i + 2]);
        subMeshes.push_back(std::move(indices));
        meshes_[static_cast<std::size_t>(index)].materials.push_back(p.material);
    }

    // Sub-meshes that were empty when written go back to their places.
    const tinygltf::Value& empty =
        src.extras.IsObject() ? src.extras.Get("emptySubMeshes") : tinygltf::Value();
    std::vector<int>& materials = meshes_[static_cast<std::size_t>(index)].materials;
    if (empty.IsArray()) {
        for (std::size_t i = 0; i < empty.ArrayLen(); ++i) {
            const tinygltf::Value& e = empty.Get(static_cast<int>(i));
            const tinygltf::Value& at = e.IsObject() ? e.Get("index") : tinygltf::Value();
            int pos = 0, material = -1;
            if (!gltf::IntIn(at, 0, static_cast<int>(subMeshes.size()), pos)) {
                Refuse(where + ": emptySubMeshes entry " + std::to_string(i) +
                       ": index is not a sub-mesh place");
                continue;
            }
            const tinygltf::Value& m = e.Get("material");
            if (m.IsNumber() &&
                !gltf::IntIn(m, -1, static_cast<int>(model_.materials.size()) - 1, material)) {
                Refuse(where + ": emptySubMeshes entry " + std::to_string(i) +
                       ": material is not a material of the file");
                material = -1;
            }
            subMeshes.insert(subMeshes.begin() + pos, std::vector<std::uint32_t>());
            materials.insert(materials.begin() + pos, material);
        }
    }

    auto mesh = std::make_shared<Mesh>(src.name);
    mesh->SetVertices(std::move(positions));
    if (anyUvs) mesh->SetUVs(std::move(uvs));
    if (anyColors) mesh->SetColors(std::move(colors));
    mesh->SetSubMeshCount(static_cast<int>(subMeshes.size()));
    for (std::size_t s = 0; s < subMeshes.size(); ++s)
        mesh->SetTriangles(std::move(subMeshes[s]), static_cast<int>(s));
    // glTF asks for normals to be computed where a file leaves them out.
    if (normalsComplete && anyNormals) mesh->SetNormals(std::move(normals));
    else mesh->RecalculateNormals();
    if (tangentsComplete && anyTangents) mesh->SetTangents(std::move(tangents));
    meshes_[static_cast<std::size_t>(index)].mesh = std::move(mesh);
    return meshes_[static_cast<std::size_t>(index)];
}

std::shared_ptr<Material> Loader::MaterialAt(int index) {
    if (index < -1 || index >= static_cast<int>(model_.materials.size())) {
        Warn("material " + std::to_string(index) + " does not exist; the default stands in");
        index = -1;
    }
    std::shared_ptr<Material>& slot =
        materials_[index < 0 ? materials_.size() - 1 : static_cast<std::size_t>(index)];
    if (slot) return slot;
    if (index < 0) return slot = std::make_shared<Material>("Default");
    const tinygltf::Material& src = model_.materials[static_cast<std::size_t>(index)];
    slot = std::make_shared<Material>(src.name);
    const std::vector<double>& base = src.pbrMetallicRoughness.baseColorFactor;
    float c[4];
    if (base.size() == 4 && (base[0] != 1 || base[1] != 1 || base[2] != 1 || base[3] != 1)) {
        if (gltf::FloatsOf(base, 4, c)) slot->SetColor("_Color", Color(c[0], c[1], c[2], c[3]));
        else Refuse("material '" + src.name + "': baseColorFactor has a number beyond a float");
    }
    if (src.alphaMode == "BLEND") slot->SetTransparent(true);

    const tinygltf::Value& x = src.extras;
    if (!x.IsObject()) return slot;
    const std::string where = "material '" + src.name + "'";
    auto floats = [&](const tinygltf::Value& v, int n, float* out) {
        if (n == 1 && v.IsNumber()) return gltf::FloatOf(v, out[0]);
        if (!v.IsArray() || static_cast<int>(v.ArrayLen()) != n) return false;
        for (int i = 0; i < n; ++i)
            if (!gltf::FloatOf(v.Get(i), out[i])) return false;
        return true;
    };
    auto each = [&](const char* group, int n, auto&& set) {
        const tinygltf::Value& g = x.Get(group);
        if (!g.IsObject()) return;
        for (const std::string& key : g.Keys()) {
            float f[4];
            if (floats(g.Get(key), n, f)) set(key, f);
            else
                Refuse(where + ": " + group + " '" + key + "' is not " + std::to_string(n) +
                       " numbers a float holds");
        }
    };
    each("colors", 4, [&](const std::string& k, const float* f) {
        slot->SetColor(k, Color(f[0], f[1], f[2], f[3]));
    });
    each("vectors", 4, [&](const std::string& k, const float* f) {
        slot->SetVector(k, Vector4(f[0], f[1], f[2], f[3]));
    });
    each("floats", 1, [&](const std::string& k, const float* f) { slot->SetFloat(k, f[0]); });
    const tinygltf::Value& textures = x.Get("textures");
    if (textures.IsObject())
        for (const std::string& key : textures.Keys()) {
            const tinygltf::Value& t = textures.Get(key);
            float f[2];
            if (t.IsObject() && floats(t.Get("scale"), 2, f))
                slot->SetTextureScale(key, {f[0], f[1]});
            if (t.IsObject() && floats(t.Get("offset"), 2, f))
                slot->SetTextureOffset(key, {f[0], f[1]});
        }
    if (x.Get("transparent").IsBool()) slot->SetTransparent(x.Get("transparent").Get<bool>());
    if (const tinygltf::Value& queue = x.Get("renderQueue"); queue.IsNumber()) {
        int q = 0;
        if (gltf::IntIn(queue, 0, std::numeric_limits<int>::max(), q)) slot->SetRenderQueue(q);
        else Refuse(where + ": renderQueue is not a whole number 0 or more");
    }
    return slot;
}

void Loader::ApplyExtras(const tinygltf::Value& extras, GameObject& go, bool isRoot,
                         const std::string& where) {
    if (!extras.IsObject()) return;
    const tinygltf::Value& layer = extras.Get("layer");
    if (layer.IsNumber()) {
        int l = 0;
        if (gltf::IntIn(layer, 0, 31, l)) go.SetLayer(l);
        else
            Refuse(where + ": layer " + fmt::format("{}", layer.GetNumberAsDouble()) +
                   " is not a layer 0..31");
    }
    const tinygltf::Value& tag = extras.Get("tag");
    if (tag.IsString()) go.SetTag(tag.Get<std::string>());
    const tinygltf::Value& components = extras.Get("components");
    if (components.IsArray()) {
        std::vector<const Component*> taken;
        for (std::size_t i = 0; i < components.ArrayLen(); ++i)
            ApplyComponent(components.Get(static_cast<int>(i)), go, taken, where);
    }
    const tinygltf::Value& active = extras.Get("active");
    if (active.IsBool()) {
        if (isRoot) rootActive_ = active.Get<bool>();
        else go.SetActive(active.Get<bool>());
    }
}

void Loader::ApplyComponent(const tinygltf::Value& entry, GameObject& go,
                            std::vector<const Component*>& taken, const std::string& where) {
    // {"component": T, "fields": {..}}, or the older {"type": T, field: ..} that a field
    // named "type" could not be written in.
    const bool nested = entry.IsObject() && entry.Get("fields").IsObject();
    const tinygltf::Value& typeName =
        entry.IsObject() ? entry.Get(nested ? "component" : "type") : tinygltf::Value();
    if (!typeName.IsString()) {
        Warn(where + ": a component entry has no type");
        return;
    }
    const std::string& name = typeName.Get<std::string>();
    const TypeInfo* type = Registry::Find(name);
    if (!type) {
        Warn(where + ": unknown component type '" + name + "'");
        return;
    }
    Component* target = nullptr;
    for (const auto& c : go.components())
        if (Registry::Of(*c) == type &&
            std::find(taken.begin(), taken.end(), c.get()) == taken.end()) {
            target = c.get();
            break;
        }
    if (!target) target = go.AddComponent(name);
    if (!target) {
        Warn(where + ": component type '" + name + "' cannot be added");
        return;
    }
    taken.push_back(target);
    const std::string at = where + " " + name;
    const tinygltf::Value& fields = nested ? entry.Get("fields") : entry;
    for (const std::string& key : fields.Keys()) {
        if (!nested && key == "type") continue;
        const FieldInfo* field = type->FindField(key);
        if (!field) Warn(at + ": no field '" + key + "'");
        else SetField(*target, *field, fields.Get(key), at);
    }
}

void Loader::SetField(Component& c, const FieldInfo& f, const tinygltf::Value& v,
                      const std::string& where) {
    auto bad = [&] { Warn(where + ": field '" + f.name + "' cannot take that value"); };
    auto outOfRange = [&](const tinygltf::Value& number) {
        Refuse(where + ": field '" + f.name + "' cannot take that value: " +
               fmt::format("{}", number.GetNumberAsDouble()) + " is out of range");
    };
    if (f.type == FieldType::Object) {
        if (v.IsString())
            references_.push_back({Ref<Component>(&c), &f, v.Get<std::string>(), where});
        else if (v.Type() != tinygltf::NULL_TYPE) bad();
        return;
    }
    if (v.IsString()) {
        std::string problem;
        if (!f.SetFromString(c, v.Get<std::string>(), &problem))
            Refuse(where + ": field '" + f.name + "' cannot take that value: '" +
                   v.Get<std::string>() + "' " + problem);
        return;
    }
    int i = 0;
    float x[4] = {0, 0, 0, 0};
    switch (f.type) {
        case FieldType::Int:
            if (v.IsNumber() && v.GetNumberAsDouble() != std::trunc(v.GetNumberAsDouble())) break;
            if (v.IsNumber()) {
                if (!gltf::IntIn(v, std::numeric_limits<int>::min(),
                                 std::numeric_limits<int>::max(), i))
                    return outOfRange(v);
                return f.set(c, i);
            }
            if (v.IsBool()) return f.set(c, v.Get<bool>() ? 1 : 0);
            break;
        case FieldType::Float:
            if (v.IsNumber()) return gltf::FloatOf(v, x[0]) ? f.set(c, x[0]) : outOfRange(v);
            break;
        case FieldType::Bool:
            if (v.IsBool()) return f.set(c, v.Get<bool>());
            if (v.IsNumber()) return f.set(c, v.GetNumberAsDouble() != 0);
            break;
        case FieldType::Vector2:
        case FieldType::Vector3:
        case FieldType::Vector4: {
            const int n = f.type == FieldType::Vector2 ? 2 : f.type == FieldType::Vector3 ? 3 : 4;
            if (!v.IsArray() || static_cast<int>(v.ArrayLen()) != n) break;
            for (int k = 0; k < n; ++k) {
                if (!v.Get(k).IsNumber()) return bad();
                if (!gltf::FloatOf(v.Get(k), x[k])) return outOfRange(v.Get(k));
            }
            if (n == 2) return f.set(c, Vector2(x[0], x[1]));
            if (n == 3) return f.set(c, Vector3(x[0], x[1], x[2]));
            return f.set(c, Vector4(x[0], x[1], x[2], x[3]));
        }
        default: break;
    }
    bad();
}

void Loader::ResolveReferences() {
    for (const PendingReference& r : references_) {
        if (!r.component) continue;
        GameObject* target = nullptr;
        if (!r.path.empty() && r.path.front() == '/') {
            target = scene_.Find(r.path, true);
        } else {
            const std::size_t slash = r.path.find('/');
            const std::string first = r.path.substr(0, slash);
            for (GameObject* root : roots_)
                if (root->name() == first) {
                    if (slash == std::string::npos) {
                        target = root;
                    } else if (Transform* t = root->transform()->Find(r.path.substr(slash + 1))) {
                        target = t->gameObject();
                    }
                    if (target) break;
                }
        }
        if (!target) {
            Warn(r.where + ": field '" + r.field->name + "': no object at '" + r.path + "'");
            continue;
        }
        r.field->set(*r.component, static_cast<Object*>(target));
    }
}

const unsigned char* Loader::AccessorData(const tinygltf::Accessor& a, std::size_t elementSize,
                                          std::size_t& stride, const std::string& what) const {
    gltf::AccessorBytes bytes;
    if (const std::string problem = gltf::CheckAccessor(model_, a, elementSize, fileSize_, bytes);
        !problem.empty())
        Fail(what + ": " + problem);
    stride = bytes.stride;
    return bytes.data;
}

std::vector<float> Loader::ReadFloats(int index, int& components, const std::string& what) const {
    if (index < 0 || index >= static_cast<int>(model_.accessors.size()))
        Fail(what + ": accessor " + std::to_string(index) + " does not exist");
    const tinygltf::Accessor& a = model_.accessors[static_cast<std::size_t>(index)];
    components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    if (components < 1 || components > 4 || size < 1) Fail(what + ": unsupported accessor type");
    std::size_t stride = 0;
    const auto elementSize = static_cast<std::size_t>(components * size);
    const unsigned char* data = AccessorData(a, elementSize, stride, what);
    std::vector<float> out(a.count * static_cast<std::size_t>(components), 0.0f);
    // An empty accessor has no storage to copy into (memcpy must not get a null target).
    if (!data || out.empty()) return out;
    if (a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT && stride == elementSize) {
        std::memcpy(out.data(), data, out.size() * sizeof(float));  // the common case
        return out;
    }
    for (std::size_t e = 0; e < a.count; ++e)
        for (int k = 0; k < components; ++k) {
            const unsigned char* p = data + e * stride + static_cast<std::size_t>(k * size);
            float& f = out[e * static_cast<std::size_t>(components) + static_cast<std::size_t>(k)];
            auto read = [&](auto typed, float normaliser) {
                decltype(typed) x;
                std::memcpy(&x, p, sizeof x);
                f = a.normalized ? std::max(static_cast<float>(x) / normaliser, -1.0f)
                                 : static_cast<float>(x);
            };
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&f, p, 4); break;
                case TINYGLTF_COMPONENT_TYPE_BYTE: read(std::int8_t{}, 127.0f); break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: read(std::uint8_t{}, 255.0f); break;
                case TINYGLTF_COMPONENT_TYPE_SHORT: read(std::int16_t{}, 32767.0f); break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: read(std::uint16_t{}, 65535.0f); break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                    read(std::uint32_t{}, 4294967295.0f);
                    break;
                default: Fail(what + ": unsupported component type");
            }
        }
    return out;
}

std::vector<std::uint32_t> Loader::ReadIndices(int index, const std::string& what) const {
    if (index < 0 || index >= static_cast<int>(model_.accessors.size()))
        Fail(what + ": accessor " + std::to_string(index) + " does not exist");
    const tinygltf::Accessor& a = model_.accessors[static_cast<std::size_t>(index)];
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    if (a.type != TINYGLTF_TYPE_SCALAR ||
        (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
         a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
         a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
        Fail(what + ": indices must be unsigned integers");
    std::size_t stride = 0;
    const unsigned char* data = AccessorData(a, static_cast<std::size_t>(size), stride, what);
    std::vector<std::uint32_t> out(a.count, 0);
    if (!data) return out;
    for (std::size_t e = 0; e < a.count; ++e) {
        const unsigned char* p = data + e * stride;
        if (size == 1) out[e] = p[0];
        else if (size == 2) out[e] = static_cast<std::uint32_t>(p[0] | (p[1] << 8));
        else std::memcpy(&out[e], p, 4);
    }
    return out;
}

// Where the objects go: the parent's scene, else the one given, else the current one.
Scene& TargetScene(Transform* parent, Scene* scene, const std::string& name) {
    if (parent) scene = parent->gameObject()->scene();
    if (!scene) scene = Scene::Current();
    if (!scene) throw std::runtime_error(name + ": no scene to load into");
    return *scene;
}

tinygltf::Model ParseGltf(const std::uint8_t* bytes, std::size_t size, const std::string& name) {
    if (size > std::numeric_limits<unsigned int>::max())
        throw std::runtime_error(name + ": file too large");
    tinygltf::TinyGLTF context;
    context.SetImageLoader(&SkipImage, nullptr);
    tinygltf::Model model;
    std::string error, warning;
    // A binary starts with its magic; anything else is read as the JSON form.
    const bool binary = size >= 4 && std::memcmp(bytes, "glTF", 4) == 0;
    const bool parsed = binary ? context.LoadBinaryFromMemory(&model, &error, &warning, bytes,
                                                              static_cast<unsigned int>(size))
                               : context.LoadASCIIFromString(&model, &error, &warning,
                                                             reinterpret_cast<const char*>(bytes),
                                                             static_cast<unsigned int>(size), "");
    if (!parsed) throw std::runtime_error(name + ": not a readable glTF file: " + error);
    if (!warning.empty()) Log::Warning(name + ": " + warning);
    return model;
}

// `fileSize` bounds what an accessor without a buffer view may describe.
GameObject* Build(const tinygltf::Model& model, const std::string& name, std::size_t fileSize,
                  Transform* parent, Scene* scene) {
    Scene& target = TargetScene(parent, scene, name);
    Loader loader(model, name, fileSize, target);
    return loader.Build(parent);
}

}  // namespace

GameObject* LoadModel(const std::string& glbPath, Transform* parent, Scene* scene) {
    std::ifstream in(glbPath, std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error(glbPath + ": cannot be opened");
    // One sized read: going through a stream iterator took 200 ms for the 45 MB shoe.
    const std::streamoff size = in.tellg();
    // Left uninitialised: the read fills every byte, and clearing tens of megabytes first
    // shows in the start-up.
    const std::size_t length = size > 0 ? static_cast<std::size_t>(size) : 0;
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[std::max<std::size_t>(length, 1)]);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.get()), static_cast<std::streamsize>(length));
    if (size < 0 || !in) throw std::runtime_error(glbPath + ": cannot be read");
    TargetScene(parent, scene, glbPath);
    const tinygltf::Model model = ParseGltf(bytes.get(), length, glbPath);
    // The parsed model holds its own copy of the geometry: the file's bytes go before the
    // meshes are made, so the two are never held together with them.
    bytes.reset();
    return Build(model, glbPath, length, parent, scene);
}

GameObject* LoadModelFromMemory(const std::uint8_t* bytes, std::size_t size,
                                const std::string& name, Transform* parent, Scene* scene) {
    TargetScene(parent, scene, name);
    return Build(ParseGltf(bytes, size, name), name, size, parent, scene);
}

}  // namespace engine
