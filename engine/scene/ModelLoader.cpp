#include "engine/scene/ModelLoader.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <future>
#include <limits>
#include <map>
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
#include "engine/core/Workers.h"
#include "engine/render/ColorSpace.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Gltf.h"
#include "engine/scene/GltfChecks.h"
#include "engine/scene/LateMeshes.h"
#include "engine/scene/ModelGeometry.h"

namespace engine {

namespace {

using gltf::MirrorZ;

class Loader {
public:
    // Members are initialised in their declared order, so gltf_ has to stay declared before model_
    // and file_, which are read through it.
    Loader(std::shared_ptr<const gltf::GltfFile> file, Scene& scene)
        : gltf_(std::move(file)), model_(gltf_->model()), file_(gltf_->name()), scene_(scene) {
        // Sized once, here, so the references MeshAt and MaterialAt take into these vectors stay
        // valid during the walk.
        meshes_.resize(model_.meshes.size());
        materials_.resize(model_.materials.size() + 1);  // the last: primitives without one
    }

    GameObject* Build(Transform* parent);

private:
    struct LoadedMesh {
        std::shared_ptr<Mesh> mesh;
        std::vector<int> materials;      // glTF material of each sub-mesh, -1 for none
        std::filesystem::path lateFile;  // where the geometry comes from later (LateMeshes.h)
        int lateIndex = -1;
    };
    // An object field whose target may be a node not built yet. The path stays text until
    // ResolveReferences, and the place is kept so that a warning can still name the node and
    // component.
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

    std::shared_ptr<const gltf::GltfFile> gltf_;
    const tinygltf::Model& model_;
    std::string file_;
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

// Chooses the roots, builds each tree, resolves the references and only then activates. A single
// root is returned as it is; several go under an inactive holder, so that one SetActive at the end
// starts them together.
GameObject* Loader::Build(Transform* parent) {
    std::vector<int> rootNodes;
    if (!model_.scenes.empty()) {
        const int count = static_cast<int>(model_.scenes.size());
        // A default scene that is absent or out of range falls back to the first: with 2 scenes,
        // -1 and 5 both give 0.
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
    // Also reached when there is no scene and the nodes form a closed ring, as each is then
    // somebody's child. Past this point there is at least one root, which the last return relies
    // on.
    if (rootNodes.empty()) Fail("no nodes to load");

    GameObject* holder = nullptr;
    if (rootNodes.size() > 1) {
        holder = scene_.NewObject(std::filesystem::path(file_).stem().string(), parent);
        holder->SetActive(false);
    }
    std::vector<bool> seen(model_.nodes.size());
    try {
        // With a holder the roots are built as ordinary children (isRoot is false): the holder
        // keeps them inactive, so each can take its own active flag at once.
        for (int index : rootNodes)
            roots_.push_back(
                BuildNode(index, holder ? holder->transform() : parent, !holder, seen));
        // Needs all trees built, since a path may lead into one that comes after the object naming
        // it.
        ResolveReferences();
    } catch (...) {
        // A root whose own BuildNode threw has destroyed itself and never reached roots_, so the
        // loop below meets only finished roots.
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

// Makes the object for one node and recurses into its children in file order. On failure only a
// root destroys itself; a child lets the exception rise, because it hangs below the root or holder
// that is destroyed further up.
GameObject* Loader::BuildNode(int index, Transform* parent, bool isRoot, std::vector<bool>& seen) {
    if (index < 0 || index >= static_cast<int>(model_.nodes.size()))
        Fail("node " + std::to_string(index) + " does not exist");
    // Keeps a ring from recursing without end: if node 0 lists 1 and 1 lists 0, the second visit
    // to 0 fails. A node with two parents fails the same way.
    if (seen[static_cast<std::size_t>(index)])
        Fail("node " + std::to_string(index) + " appears twice in the hierarchy");
    seen[static_cast<std::size_t>(index)] = true;
    const tinygltf::Node& node = model_.nodes[static_cast<std::size_t>(index)];
    const std::string name = NodeName(model_, index);
    const std::string where = "node '" + name + "'";

    GameObject* go = scene_.NewObject(name, parent);
    // Has to come before the first component is added, so that none wakes half set up.
    if (isRoot) go->SetActive(false);
    try {
        ApplyPlacement(node, *go->transform());
        // The mesh goes before the extras, so that an entry for MeshFilter or MeshRenderer finds
        // the one made here instead of adding another.
        if (node.mesh >= 0) AddMesh(node, *go, where);
        ApplyExtras(node.extras, *go, isRoot, where);
        for (int child : node.children) BuildNode(child, go->transform(), false, seen);
    } catch (...) {
        if (isRoot) Object::DestroyImmediate(go);
        throw;
    }
    return go;
}

// Works out the placement in glTF's axes, from the matrix or from the separate parts, and mirrors
// it once at the end. A part the file leaves out keeps its identity value.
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
        // glTF lists a matrix column by column and glm indexes the column first, so the numbers go
        // straight across: elements 12, 13 and 14 land in m[3][0..2], the translation.
        for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = f[i];
        // decompose insists on these two outputs; they are not passed on, so a shear in the matrix
        // is lost.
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
            // glTF stores x, y, z, w, while the constructor takes w first. As for the tolerance
            // below, a rotation of (0, 0, 0, 1.001) has a squared length of about 1.002 and is
            // normalised.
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
    if (loaded.lateIndex >= 0) LateMeshes::Add(loaded.lateFile, loaded.lateIndex, loaded.mesh, &go);
    // tinygltf's Get asserts on anything but an object, so ask only objects.
    if (node.extras.IsObject()) {
        const tinygltf::Value& wantRenderer = node.extras.Get("meshRenderer");
        if (wantRenderer.IsBool() && !wantRenderer.Get<bool>()) return;
    }
    std::vector<std::shared_ptr<Material>> materials;
    for (int m : loaded.materials) materials.push_back(MaterialAt(m));
    go.AddComponent<MeshRenderer>()->SetSharedMaterials(std::move(materials));
}

// The mesh is checked and counted now; its streams are made when first read (a part of
// the model that is never shown is never made).
const Loader::LoadedMesh& Loader::MeshAt(int index) {
    LoadedMesh& loaded = meshes_[static_cast<std::size_t>(index)];
    if (loaded.mesh) return loaded;
    gltf::MeshLayout layout = gltf::CheckMesh(*gltf_, index);
    loaded.mesh = std::make_shared<Mesh>(model_.meshes[static_cast<std::size_t>(index)].name);
    loaded.mesh->SetDeferred(gltf::MeshSourceOf(gltf_, index), layout.bounds, layout.vertices,
                             std::move(layout.triangles));
    loaded.materials = std::move(layout.materials);
    const tinygltf::Value& extras = model_.meshes[static_cast<std::size_t>(index)].extras;
    const tinygltf::Value late = extras.IsObject() ? extras.Get("late") : tinygltf::Value();
    if (late.IsObject()) {
        const tinygltf::Value& name = late.Get("file");
        int at = -1;
        // Only a name beside the model: the file cannot lead anywhere else.
        if (name.IsString() && gltf::IntIn(late.Get("mesh"), 0, 1 << 24, at) &&
            std::filesystem::path(name.Get<std::string>()).filename() == name.Get<std::string>()) {
            loaded.lateFile = std::filesystem::path(file_).parent_path() / name.Get<std::string>();
            loaded.lateIndex = at;
        } else {
            Refuse("mesh " + std::to_string(index) + ": late is not {file, mesh}");
        }
    }
    return loaded;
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
        if (gltf::FloatsOf(base, 4, c))
            slot->SetColor("_Color", LinearToSrgb(Color(c[0], c[1], c[2], c[3])));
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
        // The taken list lasts for this one object, so entries pair up with components in order
        // and none is set up twice.
        for (std::size_t i = 0; i < components.ArrayLen(); ++i)
            ApplyComponent(components.Get(static_cast<int>(i)), go, taken, where);
    }
    const tinygltf::Value& active = extras.Get("active");
    if (active.IsBool()) {
        // The root must stay inactive until the references are resolved, so its flag is only
        // remembered here and applied by Build.
        if (isRoot) rootActive_ = active.Get<bool>();
        else go.SetActive(active.Get<bool>());
    }
}

// Finds or adds the component an entry describes, then sets its fields. Two BoxCollider entries on
// an object without one give two colliders: the first adds and takes one, the second finds it
// taken and adds another.
void Loader::ApplyComponent(const tinygltf::Value& entry, GameObject& go,
                            std::vector<const Component*>& taken, const std::string& where) {
    // {"component": T, "fields": {..}}, or the older {"type": T, field: ..} that a field
    // named "type" could not be written in.
    const bool nested = entry.IsObject() && entry.Get("fields").IsObject();
    // Mixing an element of the entry with a temporary makes the conditional yield a value of its
    // own. The const reference keeps that value alive, and name below points into it.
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

// Converts a JSON value to the field's type and sets it, or reports it and leaves the field alone.
// Text goes to the field's own parser whatever the type, so the switch has no case for strings. A
// break in the switch means the wrong kind of value and ends at bad().
void Loader::SetField(Component& c, const FieldInfo& f, const tinygltf::Value& v,
                      const std::string& where) {
    auto bad = [&] { Warn(where + ": field '" + f.name + "' cannot take that value"); };
    auto outOfRange = [&](const tinygltf::Value& number) {
        Refuse(where + ": field '" + f.name + "' cannot take that value: " +
               fmt::format("{}", number.GetNumberAsDouble()) + " is out of range");
    };
    if (f.type == FieldType::Object) {
        // The target may not exist yet, so only the path is noted. A JSON null is accepted and
        // leaves the field as it is.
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
            // 3.0 passes as 3; 2.5 is the wrong kind of value and gets the plain warning;
            // 3000000000 is whole but too large for an int and is told as out of range.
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
                // All parts are read before the field is set, so a bad third number does not leave
                // a half changed vector.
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

// Turns each noted path into a game object and sets the field. "Shoe/Heel" splits at the slash:
// "Shoe" is compared with the root names and "Heel" is looked up below the match, while "Shoe"
// alone means the root itself. A path that leads nowhere costs a warning and the field keeps its
// value.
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
                    // Roots may share a name: when the rest of the path is missing below one, the
                    // next is tried.
                    if (target) break;
                }
        }
        if (!target) {
            Warn(r.where + ": field '" + r.field->name + "': no object at '" + r.path + "'");
            continue;
        }
        // The field gets the game object even if SaveModel started from a component, as the path
        // names only the object it sits on.
        r.field->set(*r.component, static_cast<Object*>(target));
    }
}

// Where the objects go: the parent's scene, else the one given, else the current one.
Scene& TargetScene(Transform* parent, Scene* scene, const std::string& name) {
    if (parent) scene = parent->gameObject()->scene();
    if (!scene) scene = Scene::Current();
    if (!scene) throw std::runtime_error(name + ": no scene to load into");
    return *scene;
}

// A model file being read on a worker. Only the main thread touches the table; the
// worker only fills the future.
struct Prefetched {
    std::future<std::shared_ptr<gltf::GltfFile>> parsed;
    // The file as the read found it: one written since is read again.
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
};

std::map<std::string, Prefetched>& PrefetchedModels() {
    static std::map<std::string, Prefetched> models;
    return models;
}

// Reads size and write time without throwing. On false the outputs mean nothing.
bool Stamp(const std::string& path, std::uintmax_t& size,
           std::filesystem::file_time_type& written) {
    std::error_code error;
    size = std::filesystem::file_size(path, error);
    if (!error) written = std::filesystem::last_write_time(path, error);
    return !error;
}

// Brings different spellings of a path to one key: "models/./a/../shoe.glb" becomes
// "models/shoe.glb". This works on the text alone and does not look at the disk.
std::string ModelKey(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().string();
}

// The prefetched parse of the file when it is still the file on disk, else a new read.
std::shared_ptr<gltf::GltfFile> OpenModel(const std::string& path) {
    auto& models = PrefetchedModels();
    if (auto it = models.find(ModelKey(path)); it != models.end()) {
        // Leaves the table before use, since a future gives its result only once. A failed parse
        // is forgotten with it, and the next load reads the file anew.
        Prefetched ahead = std::move(it->second);
        models.erase(it);
        std::uintmax_t size = 0;
        std::filesystem::file_time_type written;
        if (Stamp(path, size, written) && size == ahead.size && written == ahead.written)
            return ahead.parsed.get();  // the worker's exception, if any, comes out here
        // A stale read still maps the file: it ends before the caller may write the file in
        // place, which would pull the pages from under it.
        if (ahead.parsed.valid()) ahead.parsed.wait();
    }
    return gltf::GltfFile::Open(path);
}

GameObject* Build(std::shared_ptr<gltf::GltfFile> file, Transform* parent, Scene* scene) {
    Scene& target = TargetScene(parent, scene, file->name());
    // The Loader is a temporary and gone after this line, so it no longer reads the model when the
    // file is told to keep only its geometry.
    GameObject* root = Loader(file, target).Build(parent);
    file->KeepGeometryOnly();
    return root;
}

}  // namespace

GameObject* LoadModel(const std::string& glbPath, Transform* parent, Scene* scene) {
    // Called for its exception alone: with no scene to load into, the load fails before the file
    // is read or a prefetched parse is used up.
    TargetScene(parent, scene, glbPath);
    return Build(OpenModel(glbPath), parent, scene);
}

void PrefetchModel(const std::string& glbPath) {
    const std::string key = ModelKey(glbPath);
    auto& models = PrefetchedModels();
    if (models.count(key)) return;
    Prefetched ahead;
    // Taken before the read starts, so that a write during the parse changes the stamp and
    // OpenModel drops the result. A missing file is left for LoadModel to report.
    if (!Stamp(key, ahead.size, ahead.written)) return;
    // Named by its normal path, as a scene's include names it.
    // The meshes are checked there too: a whole model's checks read every index.
    ahead.parsed = Workers::Run([key] {
        auto file = gltf::GltfFile::Open(key);
        file->CheckMeshesAhead();
        return file;
    });
    models.emplace(key, std::move(ahead));
}

GameObject* LoadModelFromMemory(const std::uint8_t* bytes, std::size_t size,
                                const std::string& name, Transform* parent, Scene* scene) {
    TargetScene(parent, scene, name);
    return Build(gltf::GltfFile::FromMemory(bytes, size, name), parent, scene);
}

}  // namespace engine
