/*
 * Turns a shoe catalogue in XML into plain part lists and throws at the first mistake it meets.
 * ReadCatalogue loads the whole file and passes the text to ReadCatalogueText, which parses it and
 * walks the containers below the root through a Reader. The Reader makes a CataloguePart of each
 * listed element, and its errors leave through one function, so they name the file, the element
 * and the offset.
 */
#include "content/generator/Catalogue.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include <pugixml.hpp>

namespace content {

namespace {

// Holds just the file name for messages and no parse state. Nodes are light handles into the
// parsed document, which must stay alive while they are used.
struct Reader {
    std::string file;

    [[noreturn]] void Fail(const pugi::xml_node& node, const std::string& what) const {
        throw std::runtime_error(file + ": <" + node.name() + "> (offset " +
                                 std::to_string(node.offset_debug()) + "): " + what);
    }
    std::string Text(const pugi::xml_node& node, const char* name) const {
        const pugi::xml_attribute a = node.attribute(name);
        // Tests for presence, not content: an attribute written as "" passes and gives an empty
        // string.
        if (!a) Fail(node, std::string("missing attribute \"") + name + "\"");
        return a.value();
    }
    bool Bool(const pugi::xml_node& node, const char* name) const {
        std::string v = Text(node, name);
        // Case is ignored, so "True" and "FALSE" pass, while "1" or "yes" fails. The cast to
        // unsigned char is needed because tolower is undefined for negative values.
        for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (v == "true") return true;
        if (v == "false") return false;
        Fail(node, std::string("attribute \"") + name + "\" is not a boolean");
    }
    int Int(const pugi::xml_node& node, const char* name) const {
        const std::string v = Text(node, name);
        // stoi stops at the first character it cannot use, so the whole text must have been
        // consumed: "12mm" gives 12 with 2 of 4 characters used and is rejected. Text without a
        // number or out of range throws, and ends in the same Fail.
        try {
            std::size_t used = 0;
            const int i = std::stoi(v, &used);
            if (used == v.size()) return i;
        } catch (const std::exception&) {
        }
        Fail(node, std::string("attribute \"") + name + "\" is not an integer");
    }
    std::vector<std::string> Children(const pugi::xml_node& node, const char* element) const {
        std::vector<std::string> out;
        for (pugi::xml_node c : node.children(element)) out.push_back(Text(c, "name"));
        return out;
    }
    pugi::xml_node Required(const pugi::xml_node& parent, const char* name) const {
        pugi::xml_node n = parent.child(name);
        if (!n) Fail(parent, std::string("missing element <") + name + ">");
        return n;
    }

    CataloguePart Part(const pugi::xml_node& n, const std::string& kind) const {
        CataloguePart p;
        p.element = n.name();
        p.kind = kind;
        p.groupName = Text(n, "groupName");
        p.objectName = Text(n, "objectName");
        p.id = Int(n, "id");
        // The element name, not the kind, decides which flags are required. "large" is demanded of
        // front shoes in group "Boots" alone; elsewhere it keeps its default.
        if (p.element == "frontShoe") {
            p.pointy = Bool(n, "pointy");
            if (p.groupName == "Boots") p.large = Bool(n, "large");
            p.middleName = Text(n, "middleName");
            p.partsMiddle = Children(n, "partMiddle");
        } else if (p.element == "backShoe") {
            p.middleLeft = Bool(n, "middleLeft");
            p.middleRight = Bool(n, "middleRight");
        }
        p.parts = Children(n, "part");
        return p;
    }

    std::vector<CataloguePart> List(const pugi::xml_node& root, const char* container,
                                    const char* element, const std::string& kind) const {
        std::vector<CataloguePart> out;
        // Repeated containers are joined in document order, and an absent one adds nothing, so the
        // list may be empty without an error.
        for (pugi::xml_node c : root.children(container))
            for (pugi::xml_node e : c.children(element)) out.push_back(Part(e, kind));
        return out;
    }
};

}  // namespace

Catalogue ReadCatalogueText(const std::string& xml, const std::string& fileName) {
    pugi::xml_document doc;
    const pugi::xml_parse_result ok = doc.load_string(xml.c_str());
    if (!ok)
        throw std::runtime_error(fileName + ": not well-formed XML at offset " +
                                 std::to_string(ok.offset) + ": " + ok.description());
    const Reader r{fileName};
    const pugi::xml_node root = doc.document_element();
    Catalogue cat;
    const pugi::xml_node soles = r.Required(root, "soles");
    cat.frontSoles = r.List(soles, "frontSoles", "frontSole", "");
    cat.backSoles = r.List(soles, "backSoles", "backSole", "");
    // Each kind must have its element, even an empty one. The same string is the element name, the
    // map key and the kind stored in the parts.
    for (const char* kind : Catalogue::kKinds) {
        const pugi::xml_node k = r.Required(root, kind);
        cat.frontShoes[kind] = r.List(k, "frontShoes", "frontShoe", kind);
        cat.backShoes[kind] = r.List(k, "backShoes", "backShoe", kind);
    }
    return cat;
}

Catalogue ReadCatalogue(const std::string& path) {
    // Binary mode keeps the bytes as they are, so offsets in error messages match the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot open the catalogue");
    std::ostringstream text;
    text << in.rdbuf();
    return ReadCatalogueText(text.str(), path);
}

}  // namespace content
