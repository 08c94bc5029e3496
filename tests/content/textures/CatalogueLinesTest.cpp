// The texture tool's catalogues: a fault names the file and the line of the element.
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "content/textures/Catalogue.h"

namespace {

using namespace textures_test;

TEST(TextureCatalogueLines, FaultsNameTheFileAndTheLine) {
    TempFolder dir;
    const auto file = dir.path() / "m.xml";
    const struct {
        const char* what;
        const char* xml;
    } cases[] = {
        {"material id with a tail",
         "<materials>\n<OtherParts>\n<material id='3x' idOfDiffuseTexture='1' idOfNormalTexture='1'"
         " oneColor='true'/></OtherParts><Metal/><Sole/></materials>"},
        {"tiling that is no number",
         "<materials><OtherParts>\n\n<material id='3' idOfDiffuseTexture='1' idOfNormalTexture='1'"
         " oneColor='true'><diffuseTextureTileX>1</diffuseTextureTileX>"
         "<diffuseTextureTileY>1.5.2</diffuseTextureTileY></material></OtherParts><Metal/><Sole/>"
         "</materials>"},
        {"unclosed group", "<materials>\n<OtherParts>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(file, c.xml);
        try {
            content::textures::LoadMaterials(file);
            ADD_FAILURE() << "read without complaint";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(file.string() + ":3: ", 0), 0u) << e.what();
        }
    }
}

}  // namespace
