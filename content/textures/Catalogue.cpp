#include "content/textures/Catalogue.h"

#include <cctype>
#include <stdexcept>

#include <pugixml.hpp>

#include "engine/core/TextValues.h"
#include "engine/core/XmlReader.h"

namespace content::textures {

namespace {

std::unique_ptr<engine::XmlFile> Open(const std::filesystem::path& file) {
    // Comments kept: they label the materials.
    return engine::XmlFile::Load(file.string(), pugi::parse_default | pugi::parse_comments);
}

[[noreturn]] void Fail(const engine::XmlFile& file, const pugi::xml_node& node,
                       const std::string& what) {
    file.Fail(node, "<" + std::string(node.name()) + ">: " + what);
}

int IntAttribute(const engine::XmlFile& file, const pugi::xml_node& node, const char* name) {
    const auto a = node.attribute(name);
    if (!a) Fail(file, node, std::string("missing \"") + name + "\"");
    int v = 0;
    if (!engine::ReadInt(a.value(), v))
        Fail(file, node, std::string("\"") + name + "\" is no integer: " + a.value());
    return v;
}

float FloatValue(const engine::XmlFile& file, const pugi::xml_node& node, const std::string& text,
                 const char* name) {
    double d = 0;
    float v = 0;
    if (!engine::ParseNumber(text, d) || !engine::NumberToFloat(d, v))
        Fail(file, node, std::string("\"") + name + "\" is no number: " + text);
    return v;
}

float ChildFloat(const engine::XmlFile& file, const pugi::xml_node& node, const char* name) {
    const auto child = node.child(name);
    if (!child) Fail(file, node, std::string("missing <") + name + ">");
    return FloatValue(file, child, child.text().get(), name);
}

std::string Trim(std::string s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// The label of a material: the comment right before it, skipping whitespace only.
std::string LabelOf(const pugi::xml_node& material) {
    // Walks backwards and stops at the nearest element, so a material without its own comment gets
    // an empty label instead of its predecessor's. Of several comments in a row, the closest one
    // wins.
    for (auto n = material.previous_sibling(); n; n = n.previous_sibling()) {
        if (n.type() == pugi::node_comment) return Trim(n.value());
        if (n.type() == pugi::node_element) break;
    }
    return {};
}

}  // namespace

std::vector<MaterialEntry> LoadMaterials(const std::filesystem::path& file) {
    const auto doc = Open(file);
    const auto root = doc->root();
    std::vector<MaterialEntry> out;
    for (const char* group : {"OtherParts", "Metal", "Sole"}) {
        const auto node = root.child(group);
        if (!node) Fail(*doc, root, std::string("missing <") + group + ">");
        for (const auto m : node.children("material")) {
            MaterialEntry e;
            e.id = IntAttribute(*doc, m, "id");
            e.group = group;
            e.name = LabelOf(m);
            e.diffuseTexture = IntAttribute(*doc, m, "idOfDiffuseTexture");
            e.normalTexture = IntAttribute(*doc, m, "idOfNormalTexture");
            if (!m.attribute("oneColor")) Fail(*doc, m, "missing \"oneColor\"");
            std::string one = m.attribute("oneColor").value();
            for (char& ch : one)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            if (one != "true" && one != "false")
                Fail(*doc, m, "\"oneColor\" is no boolean: " + one);
            e.oneColor = one == "true";
            e.tileX = ChildFloat(*doc, m, "diffuseTextureTileX");
            e.tileY = ChildFloat(*doc, m, "diffuseTextureTileY");
            if (!(e.tileX > 0) || !(e.tileY > 0)) Fail(*doc, m, "tiling must be positive");
            out.push_back(std::move(e));
        }
    }
    return out;
}

std::vector<DecorationEntry> LoadDecorations(const std::filesystem::path& file) {
    const auto doc = Open(file);
    const auto root = doc->root();
    std::vector<DecorationEntry> out;
    for (const char* kind : {"ribbons", "rhinestones"}) {
        const auto node = root.child(kind);
        if (!node) Fail(*doc, root, std::string("missing <") + kind + ">");
        for (const auto d : node.children("decoration")) {
            DecorationEntry e;
            e.kind = kind;
            e.name = d.attribute("name").value();
            if (e.name.empty()) Fail(*doc, d, "missing \"name\"");
            e.id = IntAttribute(*doc, d, "id");
            if (e.kind == "rhinestones") e.idOfColor = IntAttribute(*doc, d, "idOfColor");
            out.push_back(std::move(e));
        }
    }
    return out;
}

std::map<int, Rgba> LoadPalette(const std::filesystem::path& file) {
    const auto doc = Open(file);
    const auto colors = doc->root().child("colors");
    if (!colors) Fail(*doc, doc->root(), "missing <colors>");
    std::map<int, Rgba> out;
    for (const auto c : colors.children("color")) {
        Rgba rgba{};
        const char* names[] = {"r", "g", "b", "a"};
        for (int i = 0; i < 4; ++i) {
            const auto a = c.attribute(names[i]);
            if (!a) Fail(*doc, c, std::string("missing \"") + names[i] + "\"");
            rgba[static_cast<std::size_t>(i)] = FloatValue(*doc, c, a.value(), names[i]) / 255.0f;
        }
        out[IntAttribute(*doc, c, "id")] = rgba;
    }
    return out;
}

}  // namespace content::textures
