// The parts catalogue ("Shoes"): readers and writers of the four part kinds.
#include <algorithm>

#include "engine/core/Log.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/Parser.h"
#include "game/catalogue/ShoeKinds.h"
#include "game/store/SaveMenager.h"

namespace game {

namespace {

// Bought parts are free until the next start; otherwise the optional "price".
int PriceOf(pugi::xml_node element, int id) {
    if (SaveMenager::IsBought("mod", id)) return 0;
    pugi::xml_attribute price = element.attribute("price");
    return price ? xml::ParseInt(price.value(), element, "price") : 0;
}

// Appends without clearing, so the target must be a fresh list if only this element's names are
// wanted. The part constructors supply one.
void ReadNames(pugi::xml_node element, const char* child, std::vector<std::string>& into) {
    for (pugi::xml_node n : element.children(child)) into.push_back(xml::RequiredText(n, "name"));
}

// Every `part` element inside every `container` child of root, in document order.
template <class T, class ReadOne>
List<T> ReadAll(pugi::xml_node root, const char* container, const char* part, ReadOne readOne) {
    // A root without the container, or a container without parts, gives an empty list and no
    // error. Several containers of the same name are joined into one list.
    List<T> out;
    for (pugi::xml_node c : root.children(container))
        for (pugi::xml_node e : c.children(part)) out.push_back(readOne(e));
    return out;
}

// Attributes shared by every written part; a null text leaves its attribute out.
XElement WritePartHead(const char* element, const PartOfShoe& part, bool forSaveDesign) {
    XElement out(element);
    // A saved design must keep the id that points back to the catalogue part, while a catalogue
    // write hands out fresh numbers from the shared counter. If the counter stands at 5, the next
    // two parts are written as 5 and 6, whatever their kind; the part objects keep their own ids.
    const int id = forSaveDesign ? part.id : GlobalVariables::id++;
    out->append_attribute("id") = id;
    if (part.groupName) out->append_attribute("groupName") = part.groupName->c_str();
    if (part.objectName) out->append_attribute("objectName") = part.objectName->c_str();
    return out;
}

// A default-constructed part has a null list, which simply writes no elements.
void WriteNames(const XElement& out, const char* child, const StringList& names) {
    if (!names) return;
    for (const std::string& n : *names)
        out->append_child(child).append_attribute("name") = n.c_str();
}

// Wraps the parts in one container element, in list order, in the layout that ReadAll takes apart.
// An empty list still yields the empty container.
template <class T, class WriteOne>
XElement WriteAll(const char* container, const List<T>& parts, bool forSaveDesign,
                  WriteOne writeOne) {
    XElement out(container);
    for (const auto& p : parts) writeOne(*p, forSaveDesign).AppendTo(out.node());
    return out;
}

std::string Text(const NullableString& s) { return s.value_or(""); }

}  // namespace

void Parser::ParseModelXML(std::string_view nameOfFIle) {
    GlobalVariables::dicBackShoes = std::make_shared<std::map<std::string, List<BackShoe>>>();
    GlobalVariables::dicFrontShoes = std::make_shared<std::map<std::string, List<FrontShoe>>>();
    GlobalVariables::listFrontSoles = std::make_shared<List<FrontSole>>();
    GlobalVariables::listBackSoles = std::make_shared<List<BackSole>>();
    GlobalVariables::listTypeOfPlatform = std::make_shared<List<FrontSole>>();

    const auto doc = GetRootXElementFromFile(nameOfFIle);
    doc->Read([](pugi::xml_node root) {
        const pugi::xml_node soles = xml::RequiredChild(root, "soles");
        *GlobalVariables::listFrontSoles = ParseFrontSoles(soles);
        GlobalVariables::listFrontSoles->push_back(
            std::make_shared<FrontSole>(kFlatSoleId, "Soles", "ShoeBottom", 0, false));
        GlobalVariables::listTypeOfPlatform->push_back(
            std::make_shared<FrontSole>(kBuiltInPlatformId, "Soles", "ShoeBottom", 0, true));
        GlobalVariables::listTypeOfPlatform->push_back(
            std::make_shared<FrontSole>(kBuiltInBareSoleId, "Soles", "ShoeBottom", 0, false));
        *GlobalVariables::listBackSoles = ParseBackSoles(soles);
        for (std::string_view kind : kShoeKinds) {
            const pugi::xml_node k = xml::RequiredChild(root, kind.data());
            (*GlobalVariables::dicFrontShoes)[std::string(kind)] = ParseFrontShoes(k);
            (*GlobalVariables::dicBackShoes)[std::string(kind)] = ParseBackShoes(k);
        }
    });
}

// The four list readers differ only in the element names and in the reader handed to ReadAll. The
// names must match those used by the corresponding Save methods.
List<FrontShoe> Parser::ParseFrontShoes(pugi::xml_node root) {
    return ReadAll<FrontShoe>(root, "frontShoes", "frontShoe", ParseFrontShoe);
}
List<BackShoe> Parser::ParseBackShoes(pugi::xml_node root) {
    return ReadAll<BackShoe>(root, "backShoes", "backShoe", ParseBackShoe);
}
List<FrontSole> Parser::ParseFrontSoles(pugi::xml_node root) {
    return ReadAll<FrontSole>(root, "frontSoles", "frontSole", ParseFrontSole);
}
List<BackSole> Parser::ParseBackSoles(pugi::xml_node root) {
    return ReadAll<BackSole>(root, "backSoles", "backSole", ParseBackSole);
}

// Builds one front upper from its attributes and then adds the piece names. The "large" attribute
// is read, and required, only when the group is exactly "Boots"; for other groups the check stops
// early and the flag is false. That comparison must stay ahead of the constructor call, which
// moves the group string away.
std::shared_ptr<FrontShoe> Parser::ParseFrontShoe(pugi::xml_node root) {
    if (!root) return nullptr;
    std::string group = xml::RequiredText(root, "groupName");
    std::string object = xml::RequiredText(root, "objectName");
    const bool pointy = xml::RequiredBool(root, "pointy");
    const int id = xml::RequiredInt(root, "id");
    // Only boot uppers come in a tall variant.
    const bool large = group == "Boots" && xml::RequiredBool(root, "large");
    const int price = PriceOf(root, id);
    std::string middle = xml::RequiredText(root, "middleName");
    auto part = std::make_shared<FrontShoe>(id, std::move(group), std::move(object), pointy, price,
                                            std::move(middle), large);
    // The constructor has just created both lists empty, so they can be dereferenced and filled
    // directly.
    ReadNames(root, "part", *part->listPart);
    ReadNames(root, "partMiddle", *part->listPartMiddle);
    return part;
}

// Both side flags are required here for every group, unlike "large" on a front upper.
std::shared_ptr<BackShoe> Parser::ParseBackShoe(pugi::xml_node root) {
    if (!root) return nullptr;
    std::string group = xml::RequiredText(root, "groupName");
    std::string object = xml::RequiredText(root, "objectName");
    const int id = xml::RequiredInt(root, "id");
    const int price = PriceOf(root, id);
    const bool left = xml::RequiredBool(root, "middleLeft");
    const bool right = xml::RequiredBool(root, "middleRight");
    auto part =
        std::make_shared<BackShoe>(id, std::move(group), std::move(object), price, left, right);
    ReadNames(root, "part", *part->listPart);
    return part;
}

std::shared_ptr<FrontSole> Parser::ParseFrontSole(pugi::xml_node root) {
    if (!root) return nullptr;
    std::string group = xml::RequiredText(root, "groupName");
    std::string object = xml::RequiredText(root, "objectName");
    const int id = xml::RequiredInt(root, "id");
    const int price = PriceOf(root, id);
    // Catalogue soles are platforms; a design file sets its own flag afterwards.
    auto part = std::make_shared<FrontSole>(id, std::move(group), std::move(object), price, true);
    ReadNames(root, "part", *part->listPart);
    return part;
}

// Back soles carry nothing beyond the shared attributes and piece names, so this is the plainest
// of the four readers.
std::shared_ptr<BackSole> Parser::ParseBackSole(pugi::xml_node root) {
    if (!root) return nullptr;
    std::string group = xml::RequiredText(root, "groupName");
    std::string object = xml::RequiredText(root, "objectName");
    const int id = xml::RequiredInt(root, "id");
    const int price = PriceOf(root, id);
    auto part = std::make_shared<BackSole>(id, std::move(group), std::move(object), price);
    ReadNames(root, "part", *part->listPart);
    return part;
}

// Writes the attributes and piece lists that ParseFrontShoe reads back. The price is left out, and
// PriceOf takes an absent price as 0.
XElement Parser::SaveFrontShoe(const FrontShoe& frontShoes, bool forSaveDesign) {
    XElement out = WritePartHead("frontShoe", frontShoes, forSaveDesign);
    out->append_attribute("pointy") = xml::FormatBoolCapital(frontShoes.pointy);
    if (frontShoes.middleName) out->append_attribute("middleName") = frontShoes.middleName->c_str();
    out->append_attribute("large") = xml::FormatBoolCapital(frontShoes.large);
    WriteNames(out, "part", frontShoes.listPart);
    WriteNames(out, "partMiddle", frontShoes.listPartMiddle);
    return out;
}

XElement Parser::SaveBackShoe(const BackShoe& backShoe, bool forSaveDesign) {
    XElement out = WritePartHead("backShoe", backShoe, forSaveDesign);
    out->append_attribute("middleLeft") = xml::FormatBool(backShoe.middleLeft);
    out->append_attribute("middleRight") = xml::FormatBool(backShoe.middleRight);
    WriteNames(out, "part", backShoe.listPart);
    return out;
}

// The platform flag is not part of the element. ParseFrontSole sets it to true whatever was saved,
// so a caller that needs false has to store and restore it separately.
XElement Parser::SaveFrontSole(const FrontSole& frontSole, bool forSaveDesign) {
    XElement out = WritePartHead("frontSole", frontSole, forSaveDesign);
    WriteNames(out, "part", frontSole.listPart);
    return out;
}

XElement Parser::SaveBackSole(const BackSole& backSole, bool forSaveDesign) {
    XElement out = WritePartHead("backSole", backSole, forSaveDesign);
    WriteNames(out, "part", backSole.listPart);
    return out;
}

// The list writers pass forSaveDesign on to every part, so one container holds either kept ids or
// freshly counted ones, not a mix.
XElement Parser::SaveFrontShoes(const List<FrontShoe>& frontShoes, bool forSaveDesign) {
    return WriteAll("frontShoes", frontShoes, forSaveDesign, SaveFrontShoe);
}
XElement Parser::SaveBackShoes(const List<BackShoe>& backShoes, bool forSaveDesign) {
    return WriteAll("backShoes", backShoes, forSaveDesign, SaveBackShoe);
}
XElement Parser::SaveFrontSoles(const List<FrontSole>& frontSoles, bool forSaveDesign) {
    return WriteAll("frontSoles", frontSoles, forSaveDesign, SaveFrontSole);
}
XElement Parser::SaveBackSoles(const List<BackSole>& backSoles, bool forSaveDesign) {
    return WriteAll("backSoles", backSoles, forSaveDesign, SaveBackSole);
}

// Logs the loaded catalogue for inspection. Of the uppers only the "regular" kind is printed,
// while soles are printed in full. Each global is checked for null first, so calling this before
// ParseModelXML prints nothing.
void Parser::PrintModelXml() {
    using engine::Log;
    auto parts = [](const PartOfShoe& p) {
        if (p.listPart)
            for (const std::string& n : *p.listPart) Log::Info("Part name = " + n);
    };
    // find is used instead of the index operator, which would insert an empty "regular" entry when
    // there is none.
    if (GlobalVariables::dicBackShoes)
        if (auto it = GlobalVariables::dicBackShoes->find("regular");
            it != GlobalVariables::dicBackShoes->end())
            for (const auto& b : it->second) {
                Log::Info("BackShoe id = " + std::to_string(b->id));
                Log::Info("BackShoe objName = " + Text(b->objectName));
                Log::Info("BackShoe grName = " + Text(b->groupName));
                Log::Info(std::string("BackShoe middleLeft = ") +
                          xml::FormatBoolCapital(b->middleLeft));
                Log::Info(std::string("BackShoe middleRight = ") +
                          xml::FormatBoolCapital(b->middleRight));
                Log::Info("BackShoe price = " + std::to_string(b->price));
                parts(*b);
            }
    if (GlobalVariables::dicFrontShoes)
        if (auto it = GlobalVariables::dicFrontShoes->find("regular");
            it != GlobalVariables::dicFrontShoes->end())
            for (const auto& f : it->second) {
                Log::Info("FrontShoe id = " + std::to_string(f->id));
                Log::Info("FrontShoe objName = " + Text(f->objectName));
                Log::Info("FrontShoe grName = " + Text(f->groupName));
                Log::Info(std::string("FrontShoe pointy = ") + xml::FormatBoolCapital(f->pointy));
                Log::Info("FrontShoe price = " + std::to_string(f->price));
                Log::Info("FrontShoe middleName = " + Text(f->middleName));
                parts(*f);
                if (f->listPartMiddle)
                    for (const std::string& n : *f->listPartMiddle)
                        Log::Info("PartMiddle name = " + n);
            }
    if (GlobalVariables::listBackSoles)
        for (const auto& s : *GlobalVariables::listBackSoles) {
            Log::Info("BackSole id = " + std::to_string(s->id));
            Log::Info("BackSole objName = " + Text(s->objectName));
            Log::Info("BackSole grName = " + Text(s->groupName));
            Log::Info("BackSole price = " + std::to_string(s->price));
            parts(*s);
        }
    // After a parse the last sole printed is the built-in one with id -1, which has no piece
    // names.
    if (GlobalVariables::listFrontSoles)
        for (const auto& s : *GlobalVariables::listFrontSoles) {
            Log::Info("FrontSole id = " + std::to_string(s->id));
            Log::Info("FrontSole objName = " + Text(s->objectName));
            Log::Info("FrontSole grName = " + Text(s->groupName));
            Log::Info("FrontSole price = " + std::to_string(s->price));
            parts(*s);
        }
}

}  // namespace game
