/*
 * Reads the catalogue's XML documents into plain structs and rejects malformed input at once. Each
 * loader opens its file with Open, walks fixed sections in a fixed order and converts values
 * through helpers that end in Fail, so an error names the file, the element and its offset.
 * Results are copied into strings and numbers, so nothing returned refers back to the parsed
 * document.
 */
#include "content/textures/Catalogue.h"

#include <cctype>
#include <stdexcept>

#include <pugixml.hpp>

namespace content::textures {

namespace {

// Comments are kept on purpose: pugixml's default drops them, and LabelOf would then find no
// material names. Nodes are handles into the document, so a caller has to hold the returned
// document while it walks them.
pugi::xml_document Open(const std::filesystem::path& file) {
    pugi::xml_document doc;
    const auto result = doc.load_file(file.c_str(), pugi::parse_default | pugi::parse_comments);
    if (!result)
        throw std::runtime_error(file.string() + ": " + result.description() + " at offset " +
                                 std::to_string(result.offset));
    return doc;
}

// Being noreturn, it lets the number parsers finish in a catch block without returning a value.
[[noreturn]] void Fail(const std::filesystem::path& file, const pugi::xml_node& node,
                       const std::string& what) {
    throw std::runtime_error(file.string() + ": <" + node.name() + "> at offset " +
                             std::to_string(node.offset_debug()) + ": " + what);
}

int IntAttribute(const std::filesystem::path& file, const pugi::xml_node& node, const char* name) {
    const auto a = node.attribute(name);
    if (!a) Fail(file, node, std::string("missing \"") + name + "\"");
    try {
        std::size_t used = 0;
        const std::string text = a.value();
        const int v = std::stoi(text, &used);
        // std::stoi stops at the first character it can't use: "12px" yields 12 with 2 of 4
        // characters used. Throwing here sends such text to the same handler as empty or
        // out-of-range text, since both standard exceptions derive from logic_error.
        if (used != text.size()) throw std::invalid_argument(text);
        return v;
    } catch (const std::logic_error&) {
        Fail(file, node, std::string("\"") + name + "\" is no integer: " + a.value());
    }
}

// Takes the text separately from the node because it serves both element text and attribute
// values. As with integers, the whole text must be used up.
float FloatValue(const std::filesystem::path& file, const pugi::xml_node& node,
                 const std::string& text, const char* name) {
    try {
        std::size_t used = 0;
        const float v = std::stof(text, &used);
        if (used != text.size()) throw std::invalid_argument(text);
        return v;
    } catch (const std::logic_error&) {
        Fail(file, node, std::string("\"") + name + "\" is no number: " + text);
    }
}

float ChildFloat(const std::filesystem::path& file, const pugi::xml_node& node, const char* name) {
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
    const auto root = doc.document_element();
    std::vector<MaterialEntry> out;
    // The result is ordered by this list, then by document order within a group. An absent group
    // is an error; an empty one just adds no entries.
    for (const char* group : {"OtherParts", "Metal", "Sole"}) {
        const auto node = root.child(group);
        if (!node) Fail(file, root, std::string("missing <") + group + ">");
        for (const auto m : node.children("material")) {
            MaterialEntry e;
            e.id = IntAttribute(file, m, "id");
            e.group = group;
            e.name = LabelOf(m);
            e.diffuseTexture = IntAttribute(file, m, "idOfDiffuseTexture");
            e.normalTexture = IntAttribute(file, m, "idOfNormalTexture");
            if (!m.attribute("oneColor")) Fail(file, m, "missing \"oneColor\"");
            std::string one = m.attribute("oneColor").value();
            // Accepts any letter case, such as "True". The cast to unsigned char is needed because
            // tolower is undefined for negative char values.
            for (char& ch : one)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            if (one != "true" && one != "false")
                Fail(file, m, "\"oneColor\" is no boolean: " + one);
            e.oneColor = one == "true";
            e.tileX = ChildFloat(file, m, "diffuseTextureTileX");
            e.tileY = ChildFloat(file, m, "diffuseTextureTileY");
            // Written as a negated comparison so that NaN, which std::stof can parse, is refused
            // too. The tiling is later used as a divisor.
            if (!(e.tileX > 0) || !(e.tileY > 0)) Fail(file, m, "tiling must be positive");
            out.push_back(std::move(e));
        }
    }
    return out;
}

std::vector<DecorationEntry> LoadDecorations(const std::filesystem::path& file) {
    const auto doc = Open(file);
    const auto root = doc.document_element();
    std::vector<DecorationEntry> out;
    for (const char* kind : {"ribbons", "rhinestones"}) {
        const auto node = root.child(kind);
        if (!node) Fail(file, root, std::string("missing <") + kind + ">");
        for (const auto d : node.children("decoration")) {
            DecorationEntry e;
            e.kind = kind;
            e.name = d.attribute("name").value();
            // pugixml returns an empty string for an absent attribute, so this catches both a
            // missing and an empty name.
            if (e.name.empty()) Fail(file, d, "missing \"name\"");
            e.id = IntAttribute(file, d, "id");
            // Ribbons skip this and keep the default 0, so an idOfColor on a ribbon is never read.
            if (e.kind == "rhinestones") e.idOfColor = IntAttribute(file, d, "idOfColor");
            out.push_back(std::move(e));
        }
    }
    return out;
}

std::map<int, Rgba> LoadPalette(const std::filesystem::path& file) {
    const auto doc = Open(file);
    const auto colors = doc.document_element().child("colors");
    if (!colors) Fail(file, doc.document_element(), "missing <colors>");
    std::map<int, Rgba> out;
    for (const auto c : colors.children("color")) {
        Rgba rgba{};
        const char* names[] = {"r", "g", "b", "a"};
        for (int i = 0; i < 4; ++i) {
            const auto a = c.attribute(names[i]);
            if (!a) Fail(file, c, std::string("missing \"") + names[i] + "\"");
            // Channels are stored on a 0 to 255 scale, so 51 becomes 0.2. All four are required,
            // alpha included.
            rgba[static_cast<std::size_t>(i)] = FloatValue(file, c, a.value(), names[i]) / 255.0f;
        }
        // Assignment means that a repeated id keeps its last colour.
        out[IntAttribute(file, c, "id")] = rgba;
    }
    return out;
}

}  // namespace content::textures
