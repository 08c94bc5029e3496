#include "engine/scene/ModelExport.h"

#include <cstring>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Gltf.h"

namespace engine {

struct ModelExport::Part {
    std::string name;
    Matrix4 local{1};  // in its group's frame, our axes
    std::vector<Vector3> positions, normals;
    std::vector<Vector4> tangents;
    std::vector<Vector2> uv;
    std::vector<std::pair<std::vector<std::uint32_t>, int>> subMeshes;  // indices, look
};

namespace {

using gltf::FlipV;
using gltf::MirrorZ;

// Our frame to glTF's and back: the same mirror on both sides of a placement.
Matrix4 Mirrored(const Matrix4& m) {
    const Matrix4 s = glm::scale(Matrix4(1), Vector3(1, 1, -1));
    return s * m * s;
}

std::vector<double> MatrixOf(const Matrix4& m) {
    std::vector<double> out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) out.push_back(static_cast<double>(m[c][r]));
    return out;
}

// A placed decoration's mesh child is called "Mesh": its holder's name says what it is.
std::string NodeName(const GameObject& go) {
    const Transform* parent = go.transform()->parent();
    if (go.name() == "Mesh" && parent) return parent->gameObject()->name();
    return go.name();
}

class Encoder {
public:
    Encoder(const ExportSettings& settings, const std::vector<ExportLook>& looks)
        : settings_(settings), looks_(looks) {
        model_.asset.version = "2.0";
        model_.asset.generator = settings.generator;
        model_.asset.copyright = settings.copyright;
        tinygltf::Value::Object extras;
        for (const auto& [key, value] : settings.extras) extras[key] = tinygltf::Value(value);
        if (!extras.empty()) model_.asset.extras = tinygltf::Value(std::move(extras));
        model_.buffers.emplace_back();
        tinygltf::Sampler sampler;
        sampler.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
        sampler.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
        sampler.wrapS = sampler.wrapT = TINYGLTF_TEXTURE_WRAP_REPEAT;
        model_.samplers.push_back(sampler);
    }

    int Mesh(const ModelExport::Part& part);
    int Node(std::string name, const Matrix4& placement, std::vector<int> children = {}) {
        tinygltf::Node node;
        node.name = std::move(name);
        if (placement != Matrix4(1)) node.matrix = MatrixOf(Mirrored(placement));
        node.children = std::move(children);
        model_.nodes.push_back(std::move(node));
        return static_cast<int>(model_.nodes.size() - 1);
    }
    tinygltf::Model& model() { return model_; }

private:
    int Material(int look);
    int Texture(const std::shared_ptr<const Texture2D>& picture, const std::string& name);
    int View(const void* data, std::size_t bytes, int target);
    template <class T>
    int Accessor(const std::vector<T>& data, int componentType, int type, int target);

    const ExportSettings& settings_;
    const std::vector<ExportLook>& looks_;
    tinygltf::Model model_;
    std::map<int, int> materials_;
    std::map<const Texture2D*, int> textures_;
    // Equal pictures (two slots of one material) and equal materials (every stone of a
    // colour has its own copy) are written once.
    std::map<std::vector<std::uint8_t>, int> pictures_;
    std::map<std::string, int> sameMaterials_;
};

int Encoder::View(const void* data, std::size_t bytes, int target) {
    std::vector<unsigned char>& buffer = model_.buffers[0].data;
    buffer.resize((buffer.size() + 3) & ~std::size_t(3), 0);  // views start 4-byte aligned
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = buffer.size();
    view.byteLength = bytes;
    view.target = target;
    buffer.resize(buffer.size() + bytes);
    std::memcpy(buffer.data() + view.byteOffset, data, bytes);
    model_.bufferViews.push_back(std::move(view));
    return static_cast<int>(model_.bufferViews.size() - 1);
}

template <class T>
int Encoder::Accessor(const std::vector<T>& data, int componentType, int type, int target) {
    tinygltf::Accessor a;
    a.bufferView = View(data.data(), data.size() * sizeof(T), target);
    a.componentType = componentType;
    a.type = type;
    const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(type));
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(componentType));
    a.count = data.size() * sizeof(T) / static_cast<std::size_t>(components * size);
    model_.accessors.push_back(std::move(a));
    return static_cast<int>(model_.accessors.size() - 1);
}

int Encoder::Texture(const std::shared_ptr<const Texture2D>& picture, const std::string& name) {
    if (!picture) return -1;
    if (auto it = textures_.find(picture.get()); it != textures_.end()) return it->second;
    std::vector<std::uint8_t> png;
    const int side = std::max(picture->width(), picture->height());
    if (side > settings_.maxTextureSide && settings_.maxTextureSide > 0) {
        Texture2D smaller(*picture);
        int w = picture->width(), h = picture->height();
        while (std::max(w, h) > settings_.maxTextureSide)
            w = std::max(1, w / 2), h = std::max(1, h / 2);
        smaller.Resize(w, h);
        png = smaller.EncodeToPNG();
    } else {
        png = picture->EncodeToPNG();
    }
    if (auto it = pictures_.find(png); it != pictures_.end())
        return textures_[picture.get()] = it->second;
    tinygltf::Image image;
    image.name = name;
    image.mimeType = "image/png";
    image.bufferView = View(png.data(), png.size(), 0);
    model_.images.push_back(std::move(image));
    tinygltf::Texture texture;
    texture.sampler = 0;
    texture.source = static_cast<int>(model_.images.size() - 1);
    texture.name = name;
    model_.textures.push_back(std::move(texture));
    const int index = static_cast<int>(model_.textures.size() - 1);
    pictures_.emplace(std::move(png), index);
    return textures_[picture.get()] = index;
}

int Encoder::Material(int look) {
    if (auto it = materials_.find(look); it != materials_.end()) return it->second;
    const ExportLook& l = looks_[static_cast<std::size_t>(look)];
    tinygltf::Material m;
    m.name = l.name;
    auto& pbr = m.pbrMetallicRoughness;
    pbr.baseColorFactor = {l.baseColor.r, l.baseColor.g, l.baseColor.b, l.baseColor.a};
    pbr.metallicFactor = l.metallic;
    pbr.roughnessFactor = l.roughness;
    pbr.baseColorTexture.index = Texture(l.baseColorTexture, l.name + "BaseColor");
    m.normalTexture.index = Texture(l.normalTexture, l.name + "Normal");
    if (l.cutout) {
        m.alphaMode = "MASK";
        m.alphaCutoff = 0.5;
    }
    std::ostringstream key;
    key << m.name << ' ' << l.baseColor.r << ' ' << l.baseColor.g << ' ' << l.baseColor.b << ' '
        << l.baseColor.a << ' ' << l.metallic << ' ' << l.roughness << ' '
        << pbr.baseColorTexture.index << ' ' << m.normalTexture.index << ' ' << l.cutout;
    if (auto it = sameMaterials_.find(key.str()); it != sameMaterials_.end())
        return materials_[look] = it->second;
    model_.materials.push_back(std::move(m));
    const int index = static_cast<int>(model_.materials.size() - 1);
    sameMaterials_.emplace(key.str(), index);
    return materials_[look] = index;
}

int Encoder::Mesh(const ModelExport::Part& part) {
    const std::size_t n = part.positions.size();
    tinygltf::Mesh out;
    out.name = part.name;
    std::vector<Vector3> p(n);
    Vector3 mn(std::numeric_limits<float>::max()), mx(-std::numeric_limits<float>::max());
    for (std::size_t i = 0; i < n; ++i) {
        p[i] = MirrorZ(part.positions[i]);
        mn = glm::min(mn, p[i]);
        mx = glm::max(mx, p[i]);
    }
    const int position = Accessor(p, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                                  TINYGLTF_TARGET_ARRAY_BUFFER);
    model_.accessors[static_cast<std::size_t>(position)].minValues = {mn.x, mn.y, mn.z};
    model_.accessors[static_cast<std::size_t>(position)].maxValues = {mx.x, mx.y, mx.z};
    int normal = -1, tangent = -1;
    if (part.normals.size() == n) {
        std::vector<Vector3> v(n);
        for (std::size_t i = 0; i < n; ++i) v[i] = glm::normalize(MirrorZ(part.normals[i]));
        normal = Accessor(v, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                          TINYGLTF_TARGET_ARRAY_BUFFER);
    }
    std::map<std::pair<float, float>, int> texcoords;  // by tiling
    for (const auto& [indices, look] : part.subMeshes) {
        if (indices.empty()) continue;
        const ExportLook& l = looks_[static_cast<std::size_t>(look)];
        tinygltf::Primitive primitive;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        primitive.material = Material(look);
        primitive.attributes["POSITION"] = position;
        if (normal >= 0) primitive.attributes["NORMAL"] = normal;
        const bool textured = l.baseColorTexture || l.normalTexture;
        if (textured && part.uv.size() == n) {
            const auto key = std::make_pair(l.tiling.x, l.tiling.y);
            auto it = texcoords.find(key);
            if (it == texcoords.end()) {
                std::vector<Vector2> uv(n);
                for (std::size_t i = 0; i < n; ++i) uv[i] = FlipV(part.uv[i] * l.tiling);
                it = texcoords
                         .emplace(key, Accessor(uv, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                                TINYGLTF_TYPE_VEC2, TINYGLTF_TARGET_ARRAY_BUFFER))
                         .first;
            }
            primitive.attributes["TEXCOORD_0"] = it->second;
        }
        if (l.normalTexture && normal >= 0 && part.tangents.size() == n && part.uv.size() == n) {
            if (tangent < 0) {
                // Mirrored, the cross product of normal and tangent turns round while the
                // picture's up stays: the bitangent's sign flips.
                std::vector<Vector4> t(n);
                for (std::size_t i = 0; i < n; ++i) {
                    const Vector3 xyz = glm::normalize(MirrorZ(Vector3(part.tangents[i])));
                    t[i] = {xyz, part.tangents[i].w < 0 ? 1.0f : -1.0f};
                }
                tangent = Accessor(t, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4,
                                   TINYGLTF_TARGET_ARRAY_BUFFER);
            }
            primitive.attributes["TANGENT"] = tangent;
        }
        std::vector<std::uint32_t> swapped = indices;
        for (std::size_t i = 0; i + 2 < swapped.size(); i += 3)
            std::swap(swapped[i + 1], swapped[i + 2]);
        if (n <= 65536) {
            const std::vector<std::uint16_t> shorts(swapped.begin(), swapped.end());
            primitive.indices =
                Accessor(shorts, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR,
                         TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        } else {
            primitive.indices =
                Accessor(swapped, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR,
                         TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        }
        out.primitives.push_back(std::move(primitive));
    }
    if (out.primitives.empty()) return -1;
    model_.meshes.push_back(std::move(out));
    return static_cast<int>(model_.meshes.size() - 1);
}

// Degenerate tangents (a vertex without a texture direction) would fail the file: they
// become any unit vector across the normal.
void FixTangents(ModelExport::Part& part) {
    for (std::size_t i = 0; i < part.tangents.size() && i < part.normals.size(); ++i) {
        Vector3 t(part.tangents[i]);
        const Vector3 n = part.normals[i];
        t -= n * glm::dot(n, t);
        if (glm::dot(t, t) < 1e-12f) {
            t = glm::cross(n, std::abs(n.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0));
            if (glm::dot(t, t) < 1e-12f) t = Vector3(1, 0, 0);
        }
        part.tangents[i] = Vector4(glm::normalize(t), part.tangents[i].w < 0 ? -1.0f : 1.0f);
    }
    for (Vector3& n : part.normals)
        if (glm::dot(n, n) < 1e-12f) n = Vector3(0, 1, 0);
}

}  // namespace

ModelExport ModelExport::Capture(const std::vector<ExportGroup>& groups,
                                 const ExportSettings& settings) {
    if (!settings.lookOf) throw std::invalid_argument("ModelExport: no look for the materials");
    ModelExport out;
    out.settings_ = settings;
    std::map<const engine::Material*, int> looks;
    // The same object in two groups (a pair) is one mesh, placed twice.
    std::map<std::pair<const GameObject*, const Transform*>, int> captured;
    for (const ExportGroup& g : groups) {
        Group group{g.name, g.placement, {}};
        const Matrix4 toFrame = g.frame ? g.frame->worldToLocalMatrix() : Matrix4(1);
        for (const GameObject* go : g.objects) {
            if (!go) continue;
            if (auto it = captured.find({go, g.frame}); it != captured.end()) {
                group.parts.push_back(it->second);
                continue;
            }
            const MeshFilter* filter = go->GetComponent<MeshFilter>();
            const MeshRenderer* renderer = go->GetComponent<MeshRenderer>();
            const engine::Mesh* mesh = filter ? filter->sharedMesh().get() : nullptr;
            if (!mesh || !renderer || mesh->vertices().empty()) continue;
            const Matrix4 local = toFrame * go->transform()->localToWorldMatrix();
            auto part = std::make_shared<Part>();
            part->name = NodeName(*go);
            part->local = local;
            part->positions = mesh->vertices();
            part->normals = mesh->normals();
            part->tangents = mesh->tangents();
            part->uv = mesh->uv();
            FixTangents(*part);
            const auto& materials = renderer->sharedMaterials();
            for (int s = 0; s < mesh->subMeshCount(); ++s) {
                const std::size_t i = static_cast<std::size_t>(s);
                const engine::Material* m = i < materials.size() ? materials[i].get() : nullptr;
                if (!m || mesh->GetTriangles(s).empty()) continue;
                auto it = looks.find(m);
                if (it == looks.end()) {
                    out.looks_.push_back(settings.lookOf(*m));
                    it = looks.emplace(m, static_cast<int>(out.looks_.size() - 1)).first;
                }
                part->subMeshes.emplace_back(mesh->GetTriangles(s), it->second);
            }
            if (part->subMeshes.empty()) continue;
            out.parts_.push_back(std::move(part));
            group.parts.push_back(static_cast<int>(out.parts_.size() - 1));
            captured[{go, g.frame}] = group.parts.back();
        }
        out.groups_.push_back(std::move(group));
    }
    return out;
}

std::vector<std::uint8_t> ModelExport::Encode() const {
    Encoder encoder(settings_, looks_);
    // One glTF mesh per part, shared by every group that shows it.
    std::vector<int> meshes;
    for (const auto& part : parts_) meshes.push_back(encoder.Mesh(*part));
    tinygltf::Scene scene;
    for (const Group& g : groups_) {
        std::vector<int> children;
        for (int p : g.parts) {
            const int mesh = meshes[static_cast<std::size_t>(p)];
            if (mesh < 0) continue;
            const Part& part = *parts_[static_cast<std::size_t>(p)];
            const int node = encoder.Node(part.name, part.local);
            encoder.model().nodes[static_cast<std::size_t>(node)].mesh = mesh;
            children.push_back(node);
        }
        scene.nodes.push_back(encoder.Node(g.name, g.placement, std::move(children)));
    }
    tinygltf::Model& model = encoder.model();
    model.scenes.push_back(std::move(scene));
    model.defaultScene = 0;
    if (model.buffers[0].data.empty()) model.buffers.clear();
    if (model.images.empty()) model.samplers.clear();
    // Each copy of the file goes as soon as the next is made: the model's buffer, the
    // stream and the text each hold all of it (3.5 MB a design), some twice over while
    // they grow, and kept together they were most of an export's passing peak.
    std::string bytes;
    {
        tinygltf::TinyGLTF context;
        std::ostringstream stream;
        if (!context.WriteGltfSceneToStream(&model, stream, false, true))
            throw std::runtime_error("ModelExport: the model could not be encoded");
        model = tinygltf::Model();
        bytes = stream.str();
    }
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace engine
