// One catalogue document (DOCUMENT, set by the build: "Shoes", "SavedColors",
// "SavedMaterials", "Decorations", "SAVED_DESIGNS/StartSave") read as the game reads it:
// the resource XML/<DOCUMENT> from the assets, after the shipped documents read before it
// at start-up. A bad document must end in a CatalogueError, which the start-up logs;
// anything else that leaves the reader, and any fault inside it, is a finding.
#include <cstdint>
#include <string_view>

#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/Parser.h"
#include "game/store/SaveMenager.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr std::string_view kDocument = DOCUMENT;

void Read() {
    if (kDocument == "Shoes") game::Parser::ParseModelXML(kDocument);
    else if (kDocument == "SavedColors") game::Parser::ParseColors(kDocument);
    else if (kDocument == "SavedMaterials") game::Parser::ParseMaterialXML(kDocument);
    else if (kDocument == "Decorations") game::Parser::ParseAccesoriesXML(kDocument);
    else if (kDocument == "SAVED_DESIGNS/StartSave") game::Parser::ParseSaveItems();
    else __builtin_trap();  // a document this program does not know
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Workspace();
    for (const char* name :
         {"Shoes", "SavedColors", "SavedMaterials", "Decorations", "SAVED_DESIGNS/StartSave"})
        fuzz::CopyContent(std::string("XML/") + name + ".xml");
    // The start-up load of the shipped documents, as the game starts.
    game::GlobalVariables::Reset();
    game::SaveMenager::Reset();
    game::SaveMenager::SetPlayer();
    game::Parser::ParseXMLS();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteAsset("XML/" + std::string(kDocument) + ".xml", data, size);
    try {
        Read();
    } catch (const game::CatalogueError&) {
    }
    return 0;
}
