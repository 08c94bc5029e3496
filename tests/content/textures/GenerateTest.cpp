// The whole tool: same catalogue, same bytes; bad catalogue files fail with their name.
#include <gtest/gtest.h>

#include <set>

#include "TestFiles.h"
#include "content/textures/Catalogue.h"
#include "content/textures/Generate.h"

namespace content::textures {
namespace {

using namespace textures_test;

// Runs the whole generator into temporary folders and judges it by the files it leaves and the
// errors it throws. This helper fills the options for tests on the shipped catalogue, with the
// output folder and thread count left to the caller; the others write small catalogues of their
// own and fill the options by hand. Generate then does the work, and FilesUnder lists what is on
// disk, so that results are compared with the folder itself and not just with the returned list.
GenerateOptions ShippedCatalogue(const std::filesystem::path& out, int threads) {
    GenerateOptions o;
    o.materials = kXml / "SavedMaterials.xml";
    o.decorations = kXml / "Decorations.xml";
    o.colors = kXml / "SavedColors.xml";
    o.out = out;
    o.textureSize = 64;
    o.threads = threads;
    return o;
}

// Paths are stored relative to the root so that two output folders can be compared. The set sorts
// them, since a directory walk promises no order.
std::set<std::filesystem::path> FilesUnder(const std::filesystem::path& root) {
    std::set<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file()) files.insert(std::filesystem::relative(e.path(), root));
    return files;
}

// One thread or many, the files are byte for byte the same, and nothing else is left.
TEST(Generate, TwoRunsWriteTheSameBytes) {
    TempFolder a, b;
    const auto written = Generate(ShippedCatalogue(a.path(), 1));
    const auto again = Generate(ShippedCatalogue(b.path(), 0));
    // The returned list has to agree between runs too, before it is used to judge the folder.
    ASSERT_EQ(written, again);
    const auto files = FilesUnder(a.path());
    // Equality works both ways: a file that was written but not reported fails, and so does one
    // reported but not written.
    EXPECT_EQ(files, std::set<std::filesystem::path>(written.begin(), written.end()));
    EXPECT_EQ(files, FilesUnder(b.path()));
    for (const auto& f : files) EXPECT_EQ(ReadBytes(a.path() / f), ReadBytes(b.path() / f)) << f;
}

// Two materials on one texture id get one pair of pictures; a texture id used only as
// a normal map gets only the normal map.
TEST(Generate, WritesEachTextureIdOnce) {
    TempFolder dir;
    // Diffuse id 4 is named twice, normal ids 4 and 9 once each, so three pictures are expected.
    // The second material also writes oneColor in capitals, which has to be accepted.
    WriteText(dir.path() / "m.xml", R"(<materials><OtherParts>
        <!-- Suede --><material id="0" price="0" idOfDiffuseTexture="4" idOfNormalTexture="4" oneColor="true">
          <_Shininess>0.5</_Shininess><diffuseTextureTileX>1</diffuseTextureTileX><diffuseTextureTileY>1</diffuseTextureTileY></material>
        <!-- Denim --><material id="1" price="0" idOfDiffuseTexture="4" idOfNormalTexture="9" oneColor="TRUE">
          <_Shininess>0.5</_Shininess><diffuseTextureTileX>2</diffuseTextureTileX><diffuseTextureTileY>2</diffuseTextureTileY></material>
      </OtherParts><Metal/><Sole/></materials>)");
    // Empty sections are valid, so the other two catalogue files can stay minimal.
    WriteText(dir.path() / "d.xml", "<d><ribbons/><rhinestones/></d>");
    WriteText(dir.path() / "c.xml", "<c><colors/><combinations/></c>");
    GenerateOptions o;
    o.materials = dir.path() / "m.xml";
    o.decorations = dir.path() / "d.xml";
    o.colors = dir.path() / "c.xml";
    o.out = dir.path() / "out";
    o.textureSize = 32;
    Generate(o);
    const auto files = FilesUnder(o.out);
    EXPECT_TRUE(files.count("Textures/thumb_diffuse_4.png"));
    EXPECT_TRUE(files.count("Textures/thumb_normal_4.png"));
    EXPECT_TRUE(files.count("Textures/thumb_normal_9.png"));
    // Id 9 appears only as idOfNormalTexture, so a diffuse picture for it would be one that no
    // material uses.
    EXPECT_FALSE(files.count("Textures/thumb_diffuse_9.png"));
}

// A texture id or decoration gone from the catalogue leaves no picture behind; other
// files in the assets folder stay.
TEST(Generate, RemovesPicturesTheCatalogueNoLongerNames) {
    TempFolder dir;
    const auto out = dir.path() / "assets";
    std::filesystem::create_directories(out / "Textures/Ribbons");
    // The first three follow the generator's own naming but belong to nothing in the catalogue;
    // Other.png matches no such pattern and must survive.
    for (const char* f : {"Textures/thumb_diffuse_999.png", "Textures/thumb_normal_999.png",
                          "Textures/Ribbons/RibbonGone.png", "Textures/Other.png"})
        WriteText(out / f, "old");
    // The folder already exists and is not empty, as on a repeated build.
    Generate(ShippedCatalogue(out, 0));
    EXPECT_FALSE(std::filesystem::exists(out / "Textures/thumb_diffuse_999.png"));
    EXPECT_FALSE(std::filesystem::exists(out / "Textures/thumb_normal_999.png"));
    EXPECT_FALSE(std::filesystem::exists(out / "Textures/Ribbons/RibbonGone.png"));
    EXPECT_TRUE(std::filesystem::exists(out / "Textures/Other.png"));
    // Shows that the run wrote its own pictures, so the old ones did not vanish merely because the
    // folder was emptied.
    EXPECT_TRUE(std::filesystem::exists(out / "Textures/thumb_diffuse_1.png"));
}

TEST(Generate, RejectsBadCatalogueFilesNamingThem) {
    // One broken input: both catalogue texts, and the word that the error has to contain.
    struct Case {
        const char* what;
        const char* materials;
        const char* decorations;
        const char* message;
    };
    // Valid but empty, so that each case goes wrong in one file and the error can only come from
    // there.
    const char* goodMaterials = "<materials><OtherParts/><Metal/><Sole/></materials>";
    const char* goodDecorations = "<d><ribbons/><rhinestones/></d>";
    const Case cases[] = {
        {"missing texture id",
         R"(<materials><OtherParts><material id="0" price="0" idOfNormalTexture="1" oneColor="false">
            <_Shininess>0</_Shininess><diffuseTextureTileX>1</diffuseTextureTileX><diffuseTextureTileY>1</diffuseTextureTileY>
            </material></OtherParts><Metal/><Sole/></materials>)",
         goodDecorations, "idOfDiffuseTexture"},
        {"tiling of zero",
         R"(<materials><OtherParts><material id="0" price="0" idOfDiffuseTexture="1" idOfNormalTexture="1" oneColor="false">
            <_Shininess>0</_Shininess><diffuseTextureTileX>0</diffuseTextureTileX><diffuseTextureTileY>1</diffuseTextureTileY>
            </material></OtherParts><Metal/><Sole/></materials>)",
         goodDecorations, "tiling"},
        {"missing group", "<materials><OtherParts/><Sole/></materials>", goodDecorations, "Metal"},
        {"malformed XML", "<materials><OtherParts>", goodDecorations, "m.xml"},
        {"rhinestone without colour", goodMaterials,
         R"(<d><ribbons/><rhinestones><decoration id="1" name="Gem" price="0"/></rhinestones></d>)",
         "idOfColor"},
        {"name that leaves the folder", goodMaterials,
         R"(<d><ribbons><decoration id="1" name="../../evil" price="0"/></ribbons><rhinestones/></d>)",
         "not a plain name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so nothing left by one can affect the next.
        TempFolder dir;
        WriteText(dir.path() / "m.xml", c.materials);
        WriteText(dir.path() / "d.xml", c.decorations);
        // The colours file is well formed in all cases and never the cause of the error.
        WriteText(dir.path() / "c.xml", "<c><colors/><combinations/></c>");
        GenerateOptions o;
        o.materials = dir.path() / "m.xml";
        o.decorations = dir.path() / "d.xml";
        o.colors = dir.path() / "c.xml";
        o.out = dir.path() / "out";
        o.textureSize = 16;
        try {
            Generate(o);
            // Reached only when Generate returns normally. ADD_FAILURE does not throw, so the
            // remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // Besides the faulty item, the message has to name a catalogue file, or the reader
            // would not know which of the three to open.
            EXPECT_NE(std::string(e.what()).find(".xml"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "evil.png"));
    }
}

}  // namespace
}  // namespace content::textures
