#include "engine/scene/ModelWriter.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/ColorSpace.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Gltf.h"

namespace engine {

namespace {

using gltf::FlipV;
using gltf::MirrorTangent;
using gltf::MirrorZ;
using JsonObject = tinygltf::Value::Object;
using JsonArray = tinygltf::Value::Array;

constexpr int kDefaultRenderQueue = 2000;
// What a material without a gloss of its own reads as outside: neither mirror nor chalk.
constexpr float kDefaultRoughness = 0.5f;
constexpr float kSameTangent = 1e-4f;

bool TangentsFollowUvs(const Mesh& mesh) {
    const std::size_t n = mesh.vertices().size();
    if (mesh.tangents().size() != n || mesh.uv().size() != n || mesh.normals().size() != n)
        return false;
    std::vector<std::vector<std::uint32_t>> subMeshes;
    for (int s = 0; s < mesh.subMeshCount(); ++s) subMeshes.push_back(mesh.GetTriangles(s));
    const std::vector<Vector4> made =
        UvTangents(mesh.vertices(), mesh.normals(), mesh.uv(), subMeshes);
    for (std::size_t i = 0; i < n; ++i)
        if (made[i].w != mesh.tangents()[i].w ||
            glm::distance(Vector3(made[i]), Vector3(mesh.tangents()[i])) > kSameTangent)
            return false;
    return true;
}

// Every float fits a double exactly, so widening loses nothing and the loader can narrow back to
// the same value.
tinygltf::Value Numbers(const float* f, int n) {
    JsonArray a;
    for (int i = 0; i < n; ++i) a.emplace_back(static_cast<double>(f[i]));
    return tinygltf::Value(std::move(a));
}

class Writer {
public:
    Writer(const GameObject& root, const NodeExtras& extras) : root_(root), extras_(extras) {
        model_.asset.version = "2.0";
        model_.asset.generator = "Heelcraft";
        model_.buffers.emplace_back();
    }

    tinygltf::Model Write() {
        tinygltf::Scene scene;
        scene.nodes.push_back(WriteNode(root_));
        model_.scenes.push_back(std::move(scene));
        model_.defaultScene = 0;
        // AddAccessor needs buffer 0 to exist from the start, but glTF allows no buffer of zero
        // length, so a tree without meshes drops it again.
        if (model_.buffers[0].data.empty()) model_.buffers.clear();
        return std::move(model_);
    }

private:
    int WriteNode(const GameObject& go);
    // Index of the glTF mesh for this mesh drawn with these materials; -1 when it has no
    // triangles to write.
    int MeshIndex(const Mesh& mesh, const std::vector<const Material*>& materials);
    int MaterialIndex(const Material* material);
    tinygltf::Value ComponentEntry(const Component& c, bool impliedByMesh) const;
    std::string PathOf(const GameObject& go) const;

    template <class T>
    int AddAccessor(const std::vector<T>& data, int componentType, int type, int target);

    const GameObject& root_;
    const NodeExtras& extras_;
    tinygltf::Model model_;
    // Keyed by the materials too, because glTF ties a material to the primitive: one mesh drawn in
    // red and in blue becomes two glTF meshes.
    std::map<std::pair<const Mesh*, std::vector<const Material*>>, int> meshes_;
    std::map<const Material*, int> materials_;
};

int Writer::WriteNode(const GameObject& go) {
    const int index = static_cast<int>(model_.nodes.size());
    model_.nodes.emplace_back();
    tinygltf::Node node;
    node.name = go.name();

    const Transform& t = *go.transform();
    const Vector3 p = MirrorZ(t.localPosition());
    const Quaternion q = MirrorZ(t.localRotation());
    const Vector3 s = t.localScale();
    if (p != Vector3(0)) node.translation = {p.x, p.y, p.z};
    if (q != Quaternion(1, 0, 0, 0)) node.rotation = {q.x, q.y, q.z, q.w};
    if (s != Vector3(1)) node.scale = {s.x, s.y, s.z};

    JsonObject extras;
    const MeshFilter* filter = go.GetComponent<MeshFilter>();
    const MeshRenderer* renderer = go.GetComponent<MeshRenderer>();
    if (filter && filter->sharedMesh()) {
        std::vector<const Material*> materials;
        for (int i = 0; i < filter->sharedMesh()->subMeshCount(); ++i) {
            const auto& list =
                renderer ? renderer->sharedMaterials() : std::vector<std::shared_ptr<Material>>();
            materials.push_back(i < static_cast<int>(list.size()) ? list[i].get() : nullptr);
        }
        node.mesh = MeshIndex(*filter->sharedMesh(), materials);
        if (node.mesh < 0)
            Log::Warning("SaveModel: '" + go.name() + "': mesh '" + filter->sharedMesh()->name() +
                         "' has no triangles and is left out");
        if (node.mesh >= 0 && !renderer) extras["meshRenderer"] = tinygltf::Value(false);
    }
    if (go.layer() != 0) extras["layer"] = tinygltf::Value(go.layer());
    if (go.tag() != "Untagged") extras["tag"] = tinygltf::Value(go.tag());
    if (!go.activeSelf()) extras["active"] = tinygltf::Value(false);

    JsonArray components;
    for (const auto& c : go.components()) {
        const Component& component = *c;
        if (typeid(component) == typeid(Transform) || c->destroyRequested()) continue;
        const bool implied = node.mesh >= 0 && (c.get() == filter || c.get() == renderer);
        tinygltf::Value entry = ComponentEntry(*c, implied);
        if (entry.IsObject()) components.push_back(std::move(entry));
    }
    if (!components.empty()) extras["components"] = tinygltf::Value(std::move(components));
    if (extras_)
        for (const auto& [key, texts] : extras_(go)) {
            JsonObject o;
            for (const auto& [k, v] : texts) o[k] = tinygltf::Value(v);
            extras[key] = tinygltf::Value(std::move(o));
        }
    if (!extras.empty()) node.extras = tinygltf::Value(std::move(extras));

    for (const Transform* child : t.children())
        node.children.push_back(WriteNode(*child->gameObject()));
    model_.nodes[static_cast<std::size_t>(index)] = std::move(node);
    return index;
}

// Null (not an object) when the component needs no entry.
tinygltf::Value Writer::ComponentEntry(const Component& c, bool impliedByMesh) const {
    const TypeInfo* type = Registry::Of(c);
    if (!type) {
        Log::Warning("SaveModel: '" + c.name() + "': component " + c.typeName() +
                     " is not registered and is left out");
        return {};
    }
    // Fields in an object of their own: a field may be called anything, "type" included.
    JsonObject fields;
    // The walk goes from the component's own type to its bases, so where a base repeats a field
    // name the derived one is kept.
    std::set<std::string> written;
    for (const TypeInfo* t = type; t; t = t->base())
        for (const FieldInfo& f : t->fields) {
            if (!written.insert(f.name).second) continue;
            const FieldValue v = f.get(c);
            tinygltf::Value json = std::visit(
                [&](const auto& x) -> tinygltf::Value {
                    using X = std::decay_t<decltype(x)>;
                    if constexpr (std::is_same_v<X, float>)
                        return tinygltf::Value(static_cast<double>(x));
                    else if constexpr (std::is_same_v<X, int> || std::is_same_v<X, bool> ||
                                       std::is_same_v<X, std::string>)
                        return tinygltf::Value(x);
                    else if constexpr (std::is_same_v<X, Object*>) {
                        // A reference is stored as the path of a game object, and one to a
                        // component as the path of the object it sits on. Null, or an object that
                        // is neither, gives a JSON null, and the field is left out below.
                        const GameObject* go = dynamic_cast<const GameObject*>(x);
                        if (const auto* comp = dynamic_cast<const Component*>(x))
                            go = comp->gameObject();
                        return go ? tinygltf::Value(PathOf(*go)) : tinygltf::Value();
                    } else {
                        return Numbers(&x[0], X::length());
                    }
                },
                v);
            if (json.Type() != tinygltf::NULL_TYPE) fields[f.name] = std::move(json);
        }
    // The filter and renderer of a mesh node come back by themselves.
    if (impliedByMesh && fields.size() <= 1 && c.enabled()) return {};
    // An implied filter or renderer also gets here when it is disabled or has two or more fields.
    // The loader then matches the entry to the component it made itself.
    JsonObject entry;
    entry["component"] = tinygltf::Value(type->name);
    entry["fields"] = tinygltf::Value(std::move(fields));
    return tinygltf::Value(std::move(entry));
}

// Climbs from the object to the written root, or to the top of the scene if the object lies
// outside the tree. With the root Shoe, a Cap below Heel gives "Shoe/Heel/Cap", and an outside
// Floor below World gives "/World/Floor"; the leading slash is how the loader tells the two apart.
std::string Writer::PathOf(const GameObject& go) const {
    std::vector<const std::string*> names;
    const Transform* t = go.transform();
    for (; t && t != root_.transform(); t = t->parent()) names.push_back(&t->gameObject()->name());
    std::string path;
    if (t) path = root_.name();  // inside the tree: from the root's name
    for (auto it = names.rbegin(); it != names.rend(); ++it) path += "/" + **it;
    return path;
}

// Appends the data to the one buffer with a view and an accessor of its own, and returns the
// accessor's index. T has to be tightly packed and match the two type codes, as its bytes are
// copied unchanged.
template <class T>
int Writer::AddAccessor(const std::vector<T>& data, int componentType, int type, int target) {
    std::vector<unsigned char>& buffer = model_.buffers[0].data;
    // After three 16-bit indices the size is 6, and (6 + 3) & ~3 makes it 8.
    buffer.resize((buffer.size() + 3) & ~std::size_t(3), 0);  // views start 4-byte aligned
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = buffer.size();
    view.byteLength = data.size() * sizeof(T);
    view.target = target;
    buffer.resize(buffer.size() + view.byteLength);
    std::memcpy(buffer.data() + view.byteOffset, data.data(), view.byteLength);
    model_.bufferViews.push_back(std::move(view));

    tinygltf::Accessor a;
    a.bufferView = static_cast<int>(model_.bufferViews.size() - 1);
    a.componentType = componentType;
    a.type = type;
    const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(type));
    const int componentSize =
        tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(componentType));
    // Counts elements, not numbers: 10 Vector3 are 120 bytes, and 120 / (3 * 4) is 10.
    a.count = data.size() * sizeof(T) / static_cast<std::size_t>(components * componentSize);
    model_.accessors.push_back(std::move(a));
    return static_cast<int>(model_.accessors.size() - 1);
}

int Writer::MeshIndex(const Mesh& mesh, const std::vector<const Material*>& materials) {
    const auto key = std::make_pair(&mesh, materials);
    if (auto it = meshes_.find(key); it != meshes_.end()) return it->second;
    const std::size_t n = mesh.vertices().size();
    if (n == 0 || mesh.triangleCount() == 0) return meshes_[key] = -1;

    tinygltf::Mesh out;
    out.name = mesh.name();
    std::map<std::string, int> attributes;
    {
        std::vector<Vector3> p(n);
        Vector3 mn(std::numeric_limits<float>::max()), mx(-std::numeric_limits<float>::max());
        for (std::size_t i = 0; i < n; ++i) {
            p[i] = MirrorZ(mesh.vertices()[i]);
            mn = glm::min(mn, p[i]);
            mx = glm::max(mx, p[i]);
        }
        const int a = AddAccessor(p, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                                  TINYGLTF_TARGET_ARRAY_BUFFER);
        // glTF asks for the bounds of positions.
        model_.accessors[static_cast<std::size_t>(a)].minValues = {mn.x, mn.y, mn.z};
        model_.accessors[static_cast<std::size_t>(a)].maxValues = {mx.x, mx.y, mx.z};
        attributes["POSITION"] = a;
    }
    auto stream = [&](const auto& src, const char* name, int type, auto convert) {
        if (src.size() != n) return;
        std::vector<std::decay_t<decltype(convert(src[0]))>> v(n);
        for (std::size_t i = 0; i < n; ++i) v[i] = convert(src[i]);
        attributes[name] =
            AddAccessor(v, TINYGLTF_COMPONENT_TYPE_FLOAT, type, TINYGLTF_TARGET_ARRAY_BUFFER);
    };
    stream(mesh.normals(), "NORMAL", TINYGLTF_TYPE_VEC3,
           [](const Vector3& v) { return MirrorZ(v); });
    // Tangents the uvs give are made again by the loader (ModelLoader.h): no file space,
    // and no tangents an outside viewer would take for its normal maps.
    if (!TangentsFollowUvs(mesh))
        stream(mesh.tangents(), "TANGENT", TINYGLTF_TYPE_VEC4,
               [](const Vector4& v) { return MirrorTangent(v); });
    stream(mesh.uv(), "TEXCOORD_0", TINYGLTF_TYPE_VEC2, [](const Vector2& v) { return FlipV(v); });
    stream(mesh.colors(), "COLOR_0", TINYGLTF_TYPE_VEC4, [](const Color& v) { return v; });

    JsonArray empty;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const int material = MaterialIndex(materials[static_cast<std::size_t>(s)]);
        std::vector<std::uint32_t> indices = mesh.GetTriangles(s);
        if (indices.empty()) {
            JsonObject e;
            e["index"] = tinygltf::Value(s);
            if (material >= 0) e["material"] = tinygltf::Value(material);
            empty.emplace_back(std::move(e));
            continue;
        }
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
            std::swap(indices[i + 1], indices[i + 2]);
        tinygltf::Primitive primitive;
        primitive.attributes = attributes;
        primitive.material = material;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        if (n <= 65536) {
            const std::vector<std::uint16_t> shorts(indices.begin(), indices.end());
            primitive.indices =
                AddAccessor(shorts, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR,
                            TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        } else {
            primitive.indices =
                AddAccessor(indices, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR,
                            TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        }
        out.primitives.push_back(std::move(primitive));
    }
    if (!empty.empty()) {
        JsonObject extras;
        extras["emptySubMeshes"] = tinygltf::Value(std::move(empty));
        out.extras = tinygltf::Value(std::move(extras));
    }
    model_.meshes.push_back(std::move(out));
    return meshes_[key] = static_cast<int>(model_.meshes.size() - 1);
}

int Writer::MaterialIndex(const Material* material) {
    if (!material) return -1;
    if (auto it = materials_.find(material); it != materials_.end()) return it->second;
    tinygltf::Material out;
    out.name = material->name();
    // For outside viewers: our colours are sRGB, glTF's factors linear; "_Metallic" and
    // "_Shininess" (gloss) as glTF's metallic-roughness, whose defaults (1, 1) would make
    // every material rough metal. The game reads its own values from the extras.
    if (auto it = material->colors().find("_Color"); it != material->colors().end()) {
        const Color c = SrgbToLinear(it->second);
        out.pbrMetallicRoughness.baseColorFactor = {c.r, c.g, c.b, c.a};
    }
    const auto metallic = material->floats().find("_Metallic");
    const auto gloss = material->floats().find("_Shininess");
    out.pbrMetallicRoughness.metallicFactor =
        metallic != material->floats().end() ? std::clamp(metallic->second, 0.0f, 1.0f) : 0.0;
    out.pbrMetallicRoughness.roughnessFactor = gloss != material->floats().end()
                                                   ? std::clamp(1.0f - gloss->second, 0.0f, 1.0f)
                                                   : kDefaultRoughness;
    if (material->transparent()) out.alphaMode = "BLEND";

    JsonObject extras;
    auto group = [&](const char* name, const auto& map, auto toJson) {
        if (map.empty()) return;
        JsonObject g;
        for (const auto& [key, value] : map) g[key] = toJson(value);
        extras[name] = tinygltf::Value(std::move(g));
    };
    group("colors", material->colors(), [](const Color& c) { return Numbers(&c[0], 4); });
    group("vectors", material->vectors(), [](const Vector4& v) { return Numbers(&v[0], 4); });
    group("floats", material->floats(),
          [](float f) { return tinygltf::Value(static_cast<double>(f)); });
    group("textures", material->textures(), [](const Material::TextureSlot& slot) {
        JsonObject t;
        t["scale"] = Numbers(&slot.scale[0], 2);
        t["offset"] = Numbers(&slot.offset[0], 2);
        return tinygltf::Value(std::move(t));
    });
    if (material->renderQueue() != kDefaultRenderQueue)
        extras["renderQueue"] = tinygltf::Value(material->renderQueue());
    if (!extras.empty()) out.extras = tinygltf::Value(std::move(extras));
    model_.materials.push_back(std::move(out));
    return materials_[material] = static_cast<int>(model_.materials.size() - 1);
}

}  // namespace

std::vector<std::uint8_t> SaveModelToMemory(const GameObject& root, const NodeExtras& extras) {
    tinygltf::Model model = Writer(root, extras).Write();
    tinygltf::TinyGLTF context;
    std::ostringstream out;
    if (!context.WriteGltfSceneToStream(&model, out, false, true))
        throw std::runtime_error("SaveModel: '" + root.name() + "' could not be encoded");
    const std::string bytes = out.str();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

void SaveModel(const GameObject& root, const std::string& glbPath, const NodeExtras& extras) {
    const std::vector<std::uint8_t> bytes = SaveModelToMemory(root, extras);
    const std::string temporary = glbPath + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw std::runtime_error(glbPath + ": cannot be written");
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, glbPath, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw std::runtime_error(glbPath + ": cannot be replaced");
    }
}

}  // namespace engine
