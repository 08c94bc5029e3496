#include "content/generator/Catalogue.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include <pugixml.hpp>

#include "engine/core/TextValues.h"
#include "engine/core/XmlReader.h"
#include "game/catalogue/ShoeKinds.h"

namespace content {

namespace {

struct Reader {
    const engine::XmlFile& doc;

    [[noreturn]] void Fail(const pugi::xml_node& node, const std::string& what) const {
        doc.Fail(node, "<" + std::string(node.name()) + ">: " + what);
    }
    std::string Text(const pugi::xml_node& node, const char* name) const {
        const pugi::xml_attribute a = node.attribute(name);
        if (!a) Fail(node, std::string("missing attribute \"") + name + "\"");
        return a.value();
    }
    bool Bool(const pugi::xml_node& node, const char* name) const {
        std::string v = Text(node, name);
        for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (v == "true") return true;
        if (v == "false") return false;
        Fail(node, std::string("attribute \"") + name + "\" is not a boolean");
    }
    int Int(const pugi::xml_node& node, const char* name) const {
        int i = 0;
        if (engine::ReadInt(Text(node, name), i)) return i;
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
    const auto doc = engine::XmlFile::Parse(fileName, xml);
    const Reader r{*doc};
    const pugi::xml_node root = doc->root();
    Catalogue cat;
    const pugi::xml_node soles = r.Required(root, "soles");
    cat.frontSoles = r.List(soles, "frontSoles", "frontSole", "");
    cat.backSoles = r.List(soles, "backSoles", "backSole", "");
    for (std::string_view kindName : game::kShoeKinds) {
        const std::string kind(kindName);
        const pugi::xml_node k = r.Required(root, kind.c_str());
        cat.frontShoes[kind] = r.List(k, "frontShoes", "frontShoe", kind);
        cat.backShoes[kind] = r.List(k, "backShoes", "backShoe", kind);
    }
    return cat;
}

Catalogue ReadCatalogue(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw engine::XmlError(path, "cannot open the catalogue");
    std::ostringstream text;
    text << in.rdbuf();
    return ReadCatalogueText(text.str(), path);
}

}  // namespace content
