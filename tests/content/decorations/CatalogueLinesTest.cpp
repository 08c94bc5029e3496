// The content tools read the shipped catalogues through the engine's XML reader: a fault
// names the file and the line of the element at fault, as the game's own readers do.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/decorations/DecorationTemplates.h"
#include "content/generator/Catalogue.h"

namespace {

TEST(ContentCatalogueLines, FaultsNameTheFileAndTheLine) {
    const auto dir = std::filesystem::temp_directory_path() / "heelcraft_catalogue_lines";
    std::filesystem::create_directories(dir);
    const auto file = (dir / "c.xml").string();
    const struct {
        const char* what;
        void (*read)(const std::string& path);
        const char* xml;
        const char* starts;  // after the path
    } cases[] = {
        {"decoration without an id",
         [](const std::string& p) { content::decor::ReadDecorations(p); },
         "<d>\n<ribbons>\n<decoration name='Bow'/>\n</ribbons><rhinestones/></d>", ":3: "},
        {"palette colour with a bad channel",
         [](const std::string& p) { content::decor::ReadPalette(p); },
         "<c><colors>\n\n<color id='1' r='x' g='0' b='0'/></colors></c>", ":3: "},
        {"unclosed decorations", [](const std::string& p) { content::decor::ReadDecorations(p); },
         "<d>\n<ribbons>\n", ":3: "},
        {"part with a bad id", [](const std::string& p) { content::ReadCatalogue(p); },
         "<shoes>\n<soles><frontSoles>\n<frontSole id='one' groupName='G' objectName='O'/>"
         "</frontSoles></soles></shoes>",
         ":3: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(file, std::ios::binary) << c.xml;
        try {
            c.read(file);
            ADD_FAILURE() << "read without complaint";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(file + c.starts, 0), 0u) << e.what();
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
