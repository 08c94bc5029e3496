/*
 * Serialises a node tree into one binary glTF file. GlbWriter gathers a JSON description and a
 * byte buffer side by side: Node walks the tree, and Mesh puts vertex and index data into the
 * buffer and describes it through views and accessors. All links are array indices, so entries are
 * only appended and never moved. Finish must come once, after the nodes, and WriteModel saves its
 * bytes.
 */
#include "content/generator/ModelWriter.h"

#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace content {

namespace {

using nlohmann::json;

// Made for a single file: the JSON document, the buffer and the material index grow together and
// are not reset.
class GlbWriter {
public:
    json doc;
    std::vector<unsigned char> bin;

    GlbWriter() {
        doc["asset"] = {{"version", "2.0"}, {"generator", "heelcraft_content"}};
        doc["nodes"] = json::array();
        doc["meshes"] = json::array();
        doc["materials"] = json::array();
        doc["accessors"] = json::array();
        doc["bufferViews"] = json::array();
    }

    int Node(const ModelNode& n) {
        json node;
        node["name"] = n.name;
        // Values equal to the glTF defaults are left out, since readers assume them.
        if (n.position != engine::Vector3(0))
            node["translation"] = {n.position.x, n.position.y, n.position.z};
        // glTF stores x, y, z, w, while the engine's constructor takes w first.
        if (n.rotation != engine::Quaternion(1, 0, 0, 0))
            node["rotation"] = {n.rotation.x, n.rotation.y, n.rotation.z, n.rotation.w};
        if (n.scale != engine::Vector3(1)) node["scale"] = {n.scale.x, n.scale.y, n.scale.z};
        // glTF has no place for the layer, the active flag or components, so they travel in the
        // node's extras. Component fields sit beside "type" as strings.
        json extras;
        extras["layer"] = n.layer;
        extras["active"] = n.active;
        json comps = json::array();
        for (auto& c : n.components) {
            json cj;
            cj["type"] = c.type;
            for (auto& [k, v] : c.fields) cj[k] = v;
            comps.push_back(cj);
        }
        extras["components"] = comps;
        node["extras"] = extras;
        // A node without triangles still gets written, but without a mesh. Meshes are not shared:
        // two nodes holding the same one write its data twice.
        if (n.mesh && n.mesh->triangleCount() > 0) node["mesh"] = Mesh(*n.mesh, n.materials);
        // The index is taken before the children are added, so a parent comes before its
        // descendants.
        const int index = static_cast<int>(doc["nodes"].size());
        doc["nodes"].push_back(node);
        json children = json::array();
        for (auto& c : n.children) children.push_back(Node(*c));
        // The node is looked up again by index because the recursion appended to the same array
        // and may have moved its elements. An empty child list is omitted, as glTF does not allow
        // one.
        if (!children.empty()) doc["nodes"][static_cast<std::size_t>(index)]["children"] = children;
        return index;
    }

    std::vector<unsigned char> Finish(int root) {
        doc["scenes"] = json::array({json{{"nodes", {root}}}});
        doc["scene"] = 0;
        // Records the length before padding, so the chunk may be up to 3 bytes longer than the
        // buffer it holds.
        doc["buffers"] = json::array({json{{"byteLength", bin.size()}}});
        // The JSON must be complete here, as later changes to doc would not be written. Both
        // chunks have to be multiples of 4 bytes: spaces are harmless in JSON, and the binary part
        // takes zeros.
        std::string text = doc.dump();
        while (text.size() % 4) text.push_back(' ');
        while (bin.size() % 4) bin.push_back(0);
        std::vector<unsigned char> out;
        // Writes the low byte first, as the format demands on any machine: 2 becomes 02 00 00 00.
        auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
        };
        u32(0x46546C67);  // "glTF"
        u32(2);
        // The total covers the 12-byte header and an 8-byte head for each chunk. Text of 10 and
        // data of 6 bytes are padded to 12 and 8, giving 12 + 8 + 12 + 8 + 8 = 48.
        u32(static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
        u32(static_cast<std::uint32_t>(text.size()));
        u32(0x4E4F534A);  // "JSON"
        out.insert(out.end(), text.begin(), text.end());
        u32(static_cast<std::uint32_t>(bin.size()));
        u32(0x004E4942);  // "BIN"
        out.insert(out.end(), bin.begin(), bin.end());
        return out;
    }

private:
    std::map<std::string, int> materialIndex_;

    int View(const void* data, std::size_t bytes, int target) {
        while (bin.size() % 4) bin.push_back(0);
        // Views start on a multiple of 4, as their 4-byte components need: after 6 bytes of data
        // the next offset is 8.
        const std::size_t offset = bin.size();
        bin.resize(offset + bytes);
        std::memcpy(bin.data() + offset, data, bytes);
        doc["bufferViews"].push_back(
            {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}, {"target", target}});
        return static_cast<int>(doc["bufferViews"].size() - 1);
    }

    template <class V>
    int Attribute(const std::vector<V>& values, const char* type) {
        // Copies the vectors as raw memory, so V must consist of tightly packed floats in the
        // order that the type string names.
        const int view = View(values.data(), values.size() * sizeof(V), 34962);
        json acc{{"bufferView", view}, {"componentType", 5126}, {"count", values.size()}, {"type", type}};
        // glTF requires bounds for positions. The test is on the vector type, so normals get them
        // as well.
        if constexpr (std::is_same_v<V, engine::Vector3>) {
            engine::Vector3 mn(1e30f), mx(-1e30f);
            for (auto& v : values) {
                mn = glm::min(mn, v);
                mx = glm::max(mx, v);
            }
            acc["min"] = {mn.x, mn.y, mn.z};
            acc["max"] = {mx.x, mx.y, mx.z};
        }
        doc["accessors"].push_back(acc);
        return static_cast<int>(doc["accessors"].size() - 1);
    }

    // Each name is written once and later uses return the same index. Only the name is stored,
    // without colours or textures.
    int Material(const std::string& name) {
        auto it = materialIndex_.find(name);
        if (it != materialIndex_.end()) return it->second;
        doc["materials"].push_back({{"name", name}});
        const int i = static_cast<int>(doc["materials"].size() - 1);
        materialIndex_[name] = i;
        return i;
    }

    int Mesh(const engine::Mesh& m, const std::vector<std::string>& materials) {
        // All primitives of the mesh share these attributes, so the indices of each sub-mesh count
        // over the whole vertex array.
        json attrs;
        attrs["POSITION"] = Attribute(m.vertices(), "VEC3");
        if (!m.normals().empty()) attrs["NORMAL"] = Attribute(m.normals(), "VEC3");
        if (!m.tangents().empty()) attrs["TANGENT"] = Attribute(m.tangents(), "VEC4");
        if (!m.uv().empty()) attrs["TEXCOORD_0"] = Attribute(m.uv(), "VEC2");
        json prims = json::array();
        for (int s = 0; s < m.subMeshCount(); ++s) {
            const auto& tri = m.GetTriangles(s);
            // Skipped sub-meshes do not shift the materials, because s still counts them. A
            // sub-mesh beyond the end of the name list gets "Default".
            if (tri.empty()) continue;
            const int view = View(tri.data(), tri.size() * sizeof(std::uint32_t), 34963);
            doc["accessors"].push_back(
                {{"bufferView", view}, {"componentType", 5125}, {"count", tri.size()}, {"type", "SCALAR"}});
            const int acc = static_cast<int>(doc["accessors"].size() - 1);
            const std::string& mat = static_cast<std::size_t>(s) < materials.size() ? materials[static_cast<std::size_t>(s)]
                                                                                      : std::string("Default");
            prims.push_back({{"attributes", attrs}, {"indices", acc}, {"material", Material(mat)}});
        }
        doc["meshes"].push_back({{"name", m.name()}, {"primitives", prims}});
        return static_cast<int>(doc["meshes"].size() - 1);
    }
};

}  // namespace

void WriteModel(const ModelNode& root, const std::string& path) {
    GlbWriter w;
    // The whole file is built in memory before anything is opened, so an exception up to here
    // leaves the disk untouched.
    const int r = w.Node(root);
    const std::vector<unsigned char> bytes = w.Finish(r);
    // Written beside the target and renamed over it: a broken build never leaves half a file.
    const std::string tmp = path + ".tmp";
    {
        // The stream does not create folders, so the target's folder must exist. The enclosing
        // block closes the file, and so flushes it, before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error(path + ": cannot write the model");
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error(path + ": write failed");
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) throw std::runtime_error(path + ": cannot replace the model");
}

}  // namespace content
