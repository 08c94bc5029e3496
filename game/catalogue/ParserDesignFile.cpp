// One saved design as a document: the "shoes" root with the kind, the heel height and
// the platform flag, the parts in their catalogue form, seven material slots and the
// placed decorations with their local transforms. Reading checks the whole document
// against the catalogue (kind, height, material ids) and builds a SavedDesign; nothing
// else is touched.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Resources.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/Parser.h"
#include "game/catalogue/SavedDesignFiles.h"
#include "game/catalogue/ShoeKinds.h"

namespace game {

namespace {

// N is deduced from the array, so a table can grow without a change here. Comparing a std::string
// with a const char* compares the text, not the pointers.
template <std::size_t N>
bool OneOf(const std::string& value, const char* const (&names)[N]) {
    return std::find(std::begin(names), std::end(names), value) != std::end(names);
}

// pugixml copies the text on assignment, so the temporary string from FormatFloat may end with its
// statement.
void WriteVector(pugi::xml_node parent, const char* name, const engine::Vector3& v) {
    pugi::xml_node e = parent.append_child(name);
    e.append_attribute("x") = xml::FormatFloat(v.x).c_str();
    e.append_attribute("y") = xml::FormatFloat(v.y).c_str();
    e.append_attribute("z") = xml::FormatFloat(v.z).c_str();
}

engine::Vector3 ReadVector(pugi::xml_node parent, const char* name) {
    const pugi::xml_node e = xml::RequiredChild(parent, name);
    // A nan or an infinity would be written back as it came and place the decoration nowhere.
    return {xml::RequiredFiniteFloat(e, "x"), xml::RequiredFiniteFloat(e, "y"),
            xml::RequiredFiniteFloat(e, "z")};
}

SavedMaterialSlot ReadSlot(pugi::xml_node e) {
    SavedMaterialSlot slot;
    slot.materialName = xml::RequiredText(e, "materialName");
    if (!OneOf(slot.materialName, kSavedSlots))
        throw XmlFormatError(e, "no material slot \"" + slot.materialName + "\"");
    slot.id = xml::RequiredInt(e, "id");
    // The materials must be loaded before a design is read: while this map is null, every slot is
    // refused as an unknown material.
    const auto& all = GlobalVariables::dicOfAllMaterials;
    if (!all || !all->count(slot.id))
        throw XmlFormatError(e, "no catalogue material with id " + std::to_string(slot.id));
    slot.idOfCombination = xml::ChildInt(e, "ColorCombinationId");
    slot.reverseColorsComb = xml::ChildBool(e, "ReverseColorsCombination");
    return slot;
}

SavedDesign ReadDesign(pugi::xml_node root) {
    if (std::string_view(root.name()) != "shoes")
        throw XmlFormatError(root, "the root is <" + std::string(root.name()) + ">, not <shoes>");
    SavedDesign d;
    d.typeOfShoes = xml::RequiredText(root, "typeOfShoes");
    if (!IsShoeKind(d.typeOfShoes))
        throw XmlFormatError(root, "no kind of shoe \"" + d.typeOfShoes + "\"");
    d.heightOfShoes = xml::RequiredText(root, "heightOfShoes");
    if (!IsHeelHeight(d.heightOfShoes))
        throw XmlFormatError(root, "no heel height \"" + d.heightOfShoes + "\"");
    d.isPlatform = xml::RequiredBool(root, "isPlatform");
    d.frontSole = Parser::ParseFrontSole(root.child("frontSole"));
    d.backSole = Parser::ParseBackSole(root.child("backSole"));
    d.frontShoe = Parser::ParseFrontShoe(root.child("frontShoe"));
    d.backShoe = Parser::ParseBackShoe(root.child("backShoe"));
    for (pugi::xml_node e : xml::RequiredChild(root, "materials").children("material"))
        d.materials.push_back(ReadSlot(e));
    for (pugi::xml_node e : xml::RequiredChild(root, "decorations").children("decoration"))
        d.decorations.push_back(Parser::ParseSavedAccessories(e));
    return d;
}

}  // namespace

// The mesh name is not written here. SaveDesign adds it to the element, and ParseSavedAccessories
// requires it, so this form alone cannot be read back.
XElement Parser::SaveOneAccessories(const Accessories& aces) {
    XElement out("decoration");
    out->append_attribute("id") = aces.id;
    out->append_attribute("name") = aces.name.value_or("").c_str();
    WriteVector(out.node(), "position", aces.position);
    WriteVector(out.node(), "rotation", aces.rotation);
    WriteVector(out.node(), "scale", aces.scale);
    return out;
}

// The constructor sets the two names only, so the id and the three vectors are filled afterwards.
// The price is not part of the design form and stays 0.
std::shared_ptr<Accessories> Parser::ParseSavedAccessories(pugi::xml_node decoration) {
    auto a = std::make_shared<Accessories>(xml::RequiredText(decoration, "name"),
                                           xml::RequiredText(decoration, "meshName"));
    a->id = xml::RequiredInt(decoration, "id");
    a->position = ReadVector(decoration, "position");
    a->rotation = ReadVector(decoration, "rotation");
    a->scale = ReadVector(decoration, "scale");
    return a;
}

XElement Parser::SaveDesign(const SavedDesign& design) {
    XElement root("shoes");
    root->append_attribute("typeOfShoes") = design.typeOfShoes.c_str();
    root->append_attribute("heightOfShoes") = design.heightOfShoes.c_str();
    root->append_attribute("isPlatform") = xml::FormatBoolCapital(design.isPlatform);
    if (design.frontShoe) SaveFrontShoe(*design.frontShoe, true).AppendTo(root.node());
    if (design.backShoe) SaveBackShoe(*design.backShoe, true).AppendTo(root.node());
    // Below high heels the front sole is the platform flag alone.
    if (design.frontSole && design.heightOfShoes == kHighHeels)
        SaveFrontSole(*design.frontSole, true).AppendTo(root.node());
    if (design.backSole) SaveBackSole(*design.backSole, true).AppendTo(root.node());
    pugi::xml_node materials = root->append_child("materials");
    for (const SavedMaterialSlot& slot : design.materials) {
        pugi::xml_node m = materials.append_child("material");
        m.append_attribute("materialName") = slot.materialName.c_str();
        m.append_attribute("id") = slot.id;
        m.append_child("ColorCombinationId").text() = slot.idOfCombination;
        m.append_child("ReverseColorsCombination").text() = xml::FormatBool(slot.reverseColorsComb);
    }
    pugi::xml_node decorations = root->append_child("decorations");
    for (const auto& a : design.decorations) {
        pugi::xml_node e = SaveOneAccessories(*a).AppendTo(decorations);
        e.append_attribute("meshName") = a->meshName.value_or("").c_str();
    }
    return root;
}

// ReadDesign runs inside Read because its faults carry just a node and a message, while the
// document is what knows its name.
SavedDesign Parser::ReadSavedDesign(const XmlDocument& document) {
    return document.Read([](pugi::xml_node root) { return ReadDesign(root); });
}

std::unique_ptr<XmlDocument> Parser::ReadDesignDocument(const game::SaveItem& sItem) {
    const std::string user = sItem.userName.value_or("");
    const std::string stem = SavedDesignFiles::Stem(user, sItem.indexName);
    // Numbers 0 and below go to the shipped text resources, 1 and up to the player's files.
    // NextDesignNumber never gives less than 1, so a new save is not taken for a sample.
    if (sItem.indexName < 1) {
        const std::string name = std::string("XML/") + SavedDesignFiles::kFolder + "/" + stem;
        std::optional<std::string> text = engine::Resources::LoadText(name);
        if (!text) throw CatalogueError(name, "no such sample design");
        return XmlDocument::Parse(name, std::move(*text));
    }
    const std::filesystem::path path = SavedDesignFiles::DesignFile(user, sItem.indexName);
    engine::Log::Info("LOAD " + path.string());
    std::error_code ec;
    // The size is asked first so that an oversized file is never read into memory. On failure this
    // overload sets ec and returns the largest uintmax_t, so ec has to be tested before the size;
    // otherwise a missing file would be reported as too large. A file of exactly kMaxDesignBytes
    // is accepted.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) throw CatalogueError(path.string(), ec.message());
    if (size > SavedDesignFiles::kMaxDesignBytes)
        throw CatalogueError(path.string(), "the file is " + std::to_string(size) +
                                                " bytes, more than a design holds");
    std::string text;
    // The file can still vanish or be locked after the size check. Whatever ReadFile throws as a
    // std::exception is turned into the CatalogueError this function promises, with the path.
    try {
        text = engine::FileSystem::ReadFile(path);
    } catch (const std::exception& e) {
        throw CatalogueError(path.string(), e.what());
    }
    return XmlDocument::Parse(path.string(), std::move(text));
}

}  // namespace game
