// Colours and combinations ("SavedColors"), materials ("SavedMaterials") and decorations
// ("Decorations").
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/Parser.h"

namespace game {

namespace {

// Position in this array is the link between a group and its list: ParseMaterialXML pairs index g
// with groupLists[g] and SaveMaterialXML pairs it with groups[g]. Reordering or extending it means
// changing both of those arrays and the loops that count to 3.
constexpr const char* kMaterialGroups[] = {"OtherParts", "Metal", "Sole"};

// Adds under a new id; a repeated id is an error, as a dictionary would raise.
template <class T>
void AddUnique(std::map<int, std::shared_ptr<T>>& map, int id, std::shared_ptr<T> value,
               pugi::xml_node where, const char* what) {
    // emplace leaves an existing entry alone and reports false, so the first record with an id
    // stays in the map and the second one raises the error.
    if (!map.emplace(id, std::move(value)).second)
        throw XmlFormatError(where, std::string("repeated ") + what + " id " + std::to_string(id));
}

// Clearing works on the existing container, so whoever else holds the shared pointer sees it
// emptied too; a new container is made only when the pointer is null. The overload below does the
// same for maps.
template <class T>
void EmptyOrCreate(ListPtr<T>& list) {
    if (list) list->clear();
    else list = std::make_shared<List<T>>();
}
template <class K, class T>
void EmptyOrCreate(MapPtr<K, T>& map) {
    if (map) map->clear();
    else map = std::make_shared<std::map<K, std::shared_ptr<T>>>();
}

}  // namespace

// Fills two lists and two id maps from one file. All four are emptied before the file is opened,
// so a load that throws leaves them empty rather than holding the previous colours.
void Parser::ParseColors(std::string_view nameOfFIle) {
    EmptyOrCreate(GlobalVariables::dicOfColors);
    EmptyOrCreate(GlobalVariables::dicOfColorCombinations);
    EmptyOrCreate(GlobalVariables::listOfColors);
    EmptyOrCreate(GlobalVariables::listOfColorCombinations);

    const auto doc = GetRootXElementFromFile(nameOfFIle);
    doc->Read([](pugi::xml_node root) {
        // The list is replaced by a new object here, while the maps stay the ones emptied above. A
        // holder of the earlier list pointer does not see the colours read below.
        GlobalVariables::listOfColors = std::make_shared<List<MaterialColor>>();
        for (pugi::xml_node e : xml::RequiredChild(root, "colors").children("color")) {
            // The file counts channels to 255 and the engine colour to 1, alpha included: r="51"
            // becomes 0.2. SaveColorsXML multiplies by 255 to get 51 back.
            const engine::Color c{
                xml::RequiredFloat(e, "r") / 255, xml::RequiredFloat(e, "g") / 255,
                xml::RequiredFloat(e, "b") / 255, xml::RequiredFloat(e, "a") / 255};
            auto color = std::make_shared<MaterialColor>(c);
            color->id = xml::RequiredInt(e, "id");
            // List and map share one record, so a change made through either is visible in both.
            // The list keeps document order; the map is for lookup by id.
            GlobalVariables::listOfColors->push_back(color);
            AddUnique(*GlobalVariables::dicOfColors, color->id, color, e, "colour");
        }
        GlobalVariables::listOfColorCombinations =
            std::make_shared<List<MaterialColorCombination>>();
        for (pugi::xml_node e : xml::RequiredChild(root, "combinations").children("combination")) {
            auto comb = std::make_shared<MaterialColorCombination>();
            comb->id = xml::RequiredInt(e, "id");
            comb->price = xml::RequiredInt(e, "price");
            // The "id" attribute read above is the combination's own number, whereas the child
            // elements named "id" each hold one colour id as text. Their document order is kept in
            // the list.
            for (pugi::xml_node id : e.children("id"))
                comb->colorCobinationIds->push_back(xml::ParseInt(id.child_value(), id, "id"));
            GlobalVariables::listOfColorCombinations->push_back(comb);
            AddUnique(*GlobalVariables::dicOfColorCombinations, comb->id, comb, e, "combination");
        }
    });
}

// Loads the catalogue materials, each into the list of all, the list of its group and the id map.
// The file is opened before any global is replaced, so a load that throws leaves the previous
// catalogue in place.
void Parser::ParseMaterialXML(std::string_view nameOfFile) {
    const auto doc = GetRootXElementFromFile(nameOfFile);
    GlobalVariables::listOfAllMaterials = std::make_shared<List<SubstanceMaterial>>();
    GlobalVariables::listOfMaterialsForOtherParts = std::make_shared<List<SubstanceMaterial>>();
    GlobalVariables::listOfMaterialsForMetal = std::make_shared<List<SubstanceMaterial>>();
    GlobalVariables::listOfMaterialsForSole = std::make_shared<List<SubstanceMaterial>>();
    GlobalVariables::dicOfAllMaterials =
        std::make_shared<std::map<int, std::shared_ptr<SubstanceMaterial>>>();
    // These are copies of the shared pointers, not of the lists, so pushing through groupLists
    // fills the global lists. The order must follow kMaterialGroups.
    const ListPtr<SubstanceMaterial> groupLists[] = {GlobalVariables::listOfMaterialsForOtherParts,
                                                     GlobalVariables::listOfMaterialsForMetal,
                                                     GlobalVariables::listOfMaterialsForSole};
    doc->Read([&](pugi::xml_node root) {
        for (int g = 0; g < 3; ++g) {
            for (pugi::xml_node e :
                 xml::RequiredChild(root, kMaterialGroups[g]).children("material")) {
                std::shared_ptr<SubstanceMaterial> m = ParseMaterial(e, false);
                // The group is known only from the enclosing element, so it is stored on the
                // record; SaveMaterialXML compares it to choose the element to write into.
                m->groupName = kMaterialGroups[g];
                GlobalVariables::listOfAllMaterials->push_back(m);
                groupLists[g]->push_back(m);
                AddUnique(*GlobalVariables::dicOfAllMaterials, m->id, m, e, "material");
            }
        }
    });
}

// Reads either of the two shapes that SaveMaterial writes. With fromSavedDesign the element only
// refers to a catalogue material by id and adds the design's choices; otherwise it describes a
// whole new record. The first case needs ParseMaterialXML to have run, because a null or empty id
// map ends in the exception.
std::shared_ptr<SubstanceMaterial> Parser::ParseMaterial(pugi::xml_node root,
                                                         bool fromSavedDesign) {
    // An empty node gives a null result instead of an error, so callers that may pass an absent
    // element have to check for null.
    if (!root) return nullptr;
    if (fromSavedDesign) {
        const int id = xml::RequiredInt(root, "id");
        std::shared_ptr<SubstanceMaterial> m;
        if (const auto& all = GlobalVariables::dicOfAllMaterials)
            if (auto it = all->find(id); it != all->end()) m = it->second;
        if (!m) throw XmlFormatError(root, "no catalogue material with id " + std::to_string(id));
        // m is the catalogue's own record, not a copy. The combination, name and reverse flag set
        // here therefore show up everywhere that record is shared, and a later design naming the
        // same id overwrites them.
        m->idOfCombination = xml::ChildInt(root, "ColorCombinationId");
        m->materialName = xml::RequiredText(root, "materialName");
        m->reverseColorsComb = xml::ChildBool(root, "ReverseColorsCombination");
        return m;
    }
    const int id = xml::RequiredInt(root, "id");
    const int price = xml::RequiredInt(root, "price");
    const int diffuse = xml::RequiredInt(root, "idOfDiffuseTexture");
    const int normal = xml::RequiredInt(root, "idOfNormalTexture");
    auto m = std::make_shared<SubstanceMaterial>(id, price, diffuse, normal);
    m->oneColor = xml::RequiredBool(root, "oneColor");
    // The file keeps roughness; the shader wants shininess.
    m->shininess = 1 - xml::ChildFloat(root, "_Shininess");
    m->diffuseTextureTileX = xml::ChildFloat(root, "diffuseTextureTileX");
    m->diffuseTextureTileY = xml::ChildFloat(root, "diffuseTextureTileY");
    return m;
}

// Writes the counterpart of ParseMaterial: forSave gives the short element of a saved design,
// without price or textures since those come from the catalogue by id. Without forSave the full
// catalogue element is written.
XElement Parser::SaveMaterial(const SubstanceMaterial& mat, bool forSave) {
    XElement out("material");
    if (forSave) {
        if (mat.materialName) out->append_attribute("materialName") = mat.materialName->c_str();
        out->append_attribute("id") = mat.id;
        // These two are child elements, not attributes, because ParseMaterial looks them up with
        // ChildInt and ChildBool.
        out->append_child("ColorCombinationId").text() = mat.idOfCombination;
        out->append_child("ReverseColorsCombination").text() =
            xml::FormatBool(mat.reverseColorsComb);
        return out;
    }
    out->append_attribute("id") = mat.id;
    out->append_attribute("price") = mat.price;
    out->append_attribute("idOfDiffuseTexture") = mat.idOfDiffuseTexture;
    out->append_attribute("idOfNormalTexture") = mat.idOfNormalTexture;
    out->append_attribute("oneColor") = xml::FormatBool(mat.oneColor);
    // Undoes the inversion made on reading: a file value of 0.25 is held as 0.75 and written as
    // 0.25 again.
    out->append_child("_Shininess").text() = xml::FormatFloat(1 - mat.shininess).c_str();
    out->append_child("diffuseTextureTileX").text() =
        xml::FormatFloat(mat.diffuseTextureTileX).c_str();
    out->append_child("diffuseTextureTileY").text() =
        xml::FormatFloat(mat.diffuseTextureTileY).c_str();
    return out;
}

// Reads ribbons and rhinestones into separate lists. There is no id map here, so repeated ids are
// not refused, and only rhinestones carry a colour id. Both lists are replaced before the file is
// opened.
void Parser::ParseAccesoriesXML(std::string_view nameOfFile) {
    GlobalVariables::listOfRhinestones = std::make_shared<List<Accessories>>();
    GlobalVariables::listOfRibbons = std::make_shared<List<Accessories>>();
    const auto doc = GetRootXElementFromFile(nameOfFile);
    doc->Read([](pugi::xml_node root) {
        for (pugi::xml_node e : xml::RequiredChild(root, "ribbons").children("decoration")) {
            auto a = std::make_shared<Accessories>(xml::RequiredText(e, "name"));
            a->id = xml::RequiredInt(e, "id");
            a->price = xml::RequiredInt(e, "price");
            GlobalVariables::listOfRibbons->push_back(a);
        }
        for (pugi::xml_node e : xml::RequiredChild(root, "rhinestones").children("decoration")) {
            auto a = std::make_shared<Accessories>(xml::RequiredText(e, "name"));
            a->id = xml::RequiredInt(e, "id");
            a->idOfColor = xml::RequiredInt(e, "idOfColor");
            a->price = xml::RequiredInt(e, "price");
            GlobalVariables::listOfRhinestones->push_back(a);
        }
    });
}

void Parser::SaveColorsXML(std::string_view nameOfFile) {
    XElement root("MaterialColors");
    // The element is added even when there is no list to write, because ParseColors requires both
    // "colors" and "combinations" to be present.
    pugi::xml_node colors = root->append_child("colors");
    if (GlobalVariables::listOfColors)
        for (const auto& c : *GlobalVariables::listOfColors) {
            if (c->id < 0) continue;  // built-in colours are not written back
            pugi::xml_node e = colors.append_child("color");
            e.append_attribute("id") = c->id;
            e.append_attribute("r") = xml::FormatFloat(c->color.r * 255).c_str();
            e.append_attribute("g") = xml::FormatFloat(c->color.g * 255).c_str();
            e.append_attribute("b") = xml::FormatFloat(c->color.b * 255).c_str();
            e.append_attribute("a") = xml::FormatFloat(c->color.a * 255).c_str();
        }
    pugi::xml_node combinations = root->append_child("combinations");
    if (GlobalVariables::listOfColorCombinations)
        for (const auto& comb : *GlobalVariables::listOfColorCombinations) {
            // Combinations follow the same rule as colours: an id of 0 or more is written, a
            // negative one stays in memory only.
            if (comb->id < 0) continue;
            pugi::xml_node e = combinations.append_child("combination");
            e.append_attribute("id") = comb->id;
            e.append_attribute("price") = comb->price;
            if (comb->colorCobinationIds)
                for (int id : *comb->colorCobinationIds) e.append_child("id").text() = id;
        }
    // The name is given without folder or extension; both are added here.
    const auto target = engine::FileSystem::JoinUnder(
        engine::Application::dataPath(), "Resources/XML/" + std::string(nameOfFile) + ".xml");
    engine::FileSystem::WriteFileAtomic(target, root.ToDocumentText());
}

// Writes the whole material catalogue and renumbers it from 0 in list order. After a parse that
// order is OtherParts, Metal, Sole, so two OtherParts and one Metal material get 0, 1 and 2.
void Parser::SaveMaterialXML(std::string_view nameOfFile) {
    const std::string target = GetPathForFile(nameOfFile);
    XElement root("materials");
    // All three group elements are created up front, so a group without materials still appears,
    // as ParseMaterialXML requires.
    pugi::xml_node groups[] = {root->append_child(kMaterialGroups[0]),
                               root->append_child(kMaterialGroups[1]),
                               root->append_child(kMaterialGroups[2])};
    int counter = 0;
    if (GlobalVariables::listOfAllMaterials)
        for (const auto& m : *GlobalVariables::listOfAllMaterials) {
            // Renumbers the shared records; the id map keeps its old keys.
            m->id = counter++;
            // A material whose group name matches none of the three is not written, though it has
            // already used up a number.
            for (int g = 0; g < 3; ++g)
                if (m->groupName == kMaterialGroups[g]) SaveMaterial(*m, false).AppendTo(groups[g]);
        }
    engine::FileSystem::WriteFileAtomic(target, root.ToDocumentText());
}

void Parser::PrintColorsXML() {
    if (!GlobalVariables::listOfColors) return;
    // Prints the stored 0 to 1 scale, not the file's: a channel of 51 in the file appears as
    // 0.200.
    for (const auto& c : *GlobalVariables::listOfColors) {
        char line[96];
        std::snprintf(line, sizeof line, "RGBA(%.3f, %.3f, %.3f, %.3f)", c->color.r, c->color.g,
                      c->color.b, c->color.a);
        engine::Log::Info(line);
    }
}

}  // namespace game
