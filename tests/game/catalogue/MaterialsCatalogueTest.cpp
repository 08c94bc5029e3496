/*
 * Feeds small colour, material and decoration documents to the parser and checks the records it
 * leaves in the global lists and maps, then the files it writes from them. A test first stores a
 * document under a name, then parses that name, then reads the shared collections; the fixture
 * resets these before and after. The builders at the top wrap entries in the elements the parser
 * expects. Saving needs its target folder to exist already, so the tests that save successfully
 * create it first.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "engine/platform/Application.h"
#include "game/catalogue/CatalogueFixture.h"
#include "game/catalogue/Parser.h"

using namespace game;

namespace {

std::string Colors(const std::string& colors, const std::string& combinations) {
    return "<MaterialColors><colors>" + colors + "</colors><combinations>" + combinations +
           "</combinations></MaterialColors>";
}

// The normal texture id is the diffuse id plus 100, so swapped fields would show: diffuse 7 goes
// with normal 107. The spaces around the 3 in the last element check that numbers are trimmed.
std::string Material(int id, const char* shininess, int diffuse = 1) {
    return "<material id='" + std::to_string(id) + "' price='5' idOfDiffuseTexture='" +
           std::to_string(diffuse) + "' idOfNormalTexture='" + std::to_string(diffuse + 100) +
           "' oneColor='True'><_Shininess>" + shininess +
           "</_Shininess><diffuseTextureTileX>2.5</diffuseTextureTileX>"
           "<diffuseTextureTileY> 3 </diffuseTextureTileY></material>";
}

std::string Materials(const std::string& other, const std::string& metal, const std::string& sole) {
    return "<materials><OtherParts>" + other + "</OtherParts><Metal>" + metal + "</Metal><Sole>" +
           sole + "</Sole></materials>";
}

}  // namespace

// Channels are divided by 255, so b='51' becomes 0.2. The second colour's '+1.5e2' shows that a
// sign and an exponent are accepted: 150, stored as 150/255.
TEST_F(CatalogueTest, ColoursLoadOnAZeroTo255ScaleAndCombinationsKeepTheirIdsInOrder) {
    Resource("SavedColors",
             Colors("<color r='255' g='0' b='51' a='255' id='3'/><color r='+1.5e2' g='0' b='0' "
                    "a='255' id='-4'/>",
                    "<combination id='10' price='20'><id>3</id><id>-4</id></combination>"
                    "<combination id='11' price='0'><id>3</id></combination>"));
    Parser::ParseColors("SavedColors");
    ASSERT_EQ(GlobalVariables::listOfColors->size(), 2u);
    const MaterialColor& c = *(*GlobalVariables::dicOfColors)[3];
    EXPECT_EQ(c.color, engine::Color(1, 0, 0.2f, 1));
    EXPECT_FLOAT_EQ((*GlobalVariables::dicOfColors)[-4]->color.r, 150.0f / 255);
    const auto& combs = *GlobalVariables::listOfColorCombinations;
    ASSERT_EQ(combs.size(), 2u);
    EXPECT_EQ(*combs[0]->colorCobinationIds, (std::vector<int>{3, -4}));
    EXPECT_EQ(combs[0]->price, 20);
    EXPECT_EQ(*combs[1]->colorCobinationIds, std::vector<int>{3}) << "one id loads as one id";
    // Compares pointers: the map holds the very record that is in the list, not a copy.
    EXPECT_EQ((*GlobalVariables::dicOfColorCombinations)[11], combs[1]);
}

// Negative ids mark built-in entries, which load but are not written. The filter looks at the
// entry's own id: combination 6 is kept although it refers to colour -1, while combination -5 is
// dropped.
TEST_F(CatalogueTest, SavedColoursUseAPointAndLeaveOutBuiltInEntries) {
    Resource("SavedColors",
             Colors("<color r='51' g='0' b='255' a='255' id='1'/>"
                    "<color r='1' g='2' b='3' a='4' id='-1'/>",
                    "<combination id='-5' price='0'><id>1</id><id>1</id></combination>"
                    "<combination id='6' price='30'><id>1</id><id>-1</id></combination>"));
    Parser::ParseColors("SavedColors");
    engine::FileSystem::EnsureFolder(engine::Application::dataPath() + "/Resources/XML");
    // A language that writes decimal commas must not leak into the file.
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    Parser::SaveColorsXML("SavedColors");
    std::setlocale(LC_ALL, "C");
    if (!german) std::printf("(no German locale here; the point is still checked)\n");

    pugi::xml_document written;
    ASSERT_TRUE(written.load_file(
        (engine::Application::dataPath() + "/Resources/XML/SavedColors.xml").c_str()));
    const pugi::xml_node root = written.child("MaterialColors");
    std::vector<std::string> colours;
    for (pugi::xml_node e : root.child("colors").children("color"))
        colours.push_back(std::string(e.attribute("id").value()) + " " + e.attribute("r").value());
    // The expected text repeats the scaling in float arithmetic, 51/255*255, because the round
    // trip need not give exactly 51. The single entry also shows that colour -1 was left out.
    EXPECT_EQ(colours, std::vector<std::string>{"1 " + xml::FormatFloat(51.0f / 255 * 255)});
    EXPECT_EQ(std::string(root.child("colors").first_child().first_attribute().name()), "id");
    std::vector<int> combinations;
    for (pugi::xml_node e : root.child("combinations").children("combination"))
        combinations.push_back(e.attribute("id").as_int());
    EXPECT_EQ(combinations, std::vector<int>{6});

    // This reads the resource in the assets folder again, not the file just saved in the data
    // folder, which is why colour -1 is back.
    Parser::ParseColors("SavedColors");
    EXPECT_EQ(GlobalVariables::dicOfColors->count(-1), 1u) << "built-ins still load and are usable";
}

TEST_F(CatalogueTest, FloatsAreWrittenInTheirShortestExactForm) {
    // The values cover zero, a fraction with no exact binary form, a very small and a very large
    // exponent, and a negative. Parsing must return the same float exactly, not merely a close
    // one.
    for (float f : {0.0f, 0.2f, 51.0f / 255 * 255, 1e-7f, 3.4e38f, -2.5f}) {
        const std::string text = xml::FormatFloat(f);
        EXPECT_EQ(text.find(','), std::string::npos) << text;
        EXPECT_EQ(xml::ParseFloat(text, {}, "value"), f) << text;
    }
    // These are the XML Schema spellings for the special float values; the reader must take "-INF"
    // back as an infinity.
    EXPECT_EQ(xml::FormatFloat(std::numeric_limits<float>::infinity()), "INF");
    EXPECT_EQ(xml::FormatFloat(-std::numeric_limits<float>::infinity()), "-INF");
    EXPECT_EQ(xml::FormatFloat(std::nanf("")), "NaN");
    EXPECT_TRUE(std::isinf(xml::ParseFloat("-INF", {}, "value")));
}

// Memory holds one minus the file's shininess: 0 becomes 1, 0.25 becomes 0.75 and 1 becomes 0.
// Materials also go both into the common list, in document order, and into the list of their
// group.
TEST_F(CatalogueTest, MaterialsKeepTheirGroupAndInvertTheFileShininess) {
    Resource("SavedMaterials",
             Materials(Material(4, "0") + Material(2, "0.25"), Material(9, "1", 7), ""));
    Parser::ParseMaterialXML("SavedMaterials");
    const auto& all = *GlobalVariables::listOfAllMaterials;
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->id, 4);
    EXPECT_EQ(all[0]->shininess, 1.0f);
    EXPECT_EQ(all[1]->shininess, 0.75f);
    EXPECT_EQ(all[2]->shininess, 0.0f);
    EXPECT_EQ(all[2]->groupName, "Metal");
    EXPECT_EQ(all[2]->idOfDiffuseTexture, 7);
    EXPECT_EQ(all[2]->idOfNormalTexture, 107);
    EXPECT_TRUE(all[0]->oneColor);
    EXPECT_EQ(all[0]->diffuseTextureTileX, 2.5f);
    EXPECT_EQ(all[0]->diffuseTextureTileY, 3.0f);
    EXPECT_FALSE(all[0]->materialName);
    EXPECT_EQ(GlobalVariables::listOfMaterialsForOtherParts->size(), 2u);
    // The group list and the common list share one record, so a change made through either is seen
    // in both.
    EXPECT_EQ((*GlobalVariables::listOfMaterialsForMetal)[0], all[2]);
    EXPECT_TRUE(GlobalVariables::listOfMaterialsForSole->empty());
}

// Ids must be unique across groups, not just within one: here 4 stands under OtherParts and again
// under Sole. The second record is already in the list when the map refuses it, hence two in the
// list and one in the map.
TEST_F(CatalogueTest, RepeatedIdsInAMapStopTheLoadAtTheSecondOne) {
    Resource("SavedMaterials", Materials(Material(4, "0"), "", Material(4, "0.5")));
    EXPECT_THROW(Parser::ParseMaterialXML("SavedMaterials"), CatalogueError);
    EXPECT_EQ(GlobalVariables::listOfAllMaterials->size(), 2u) << "kept what came before";
    EXPECT_EQ(GlobalVariables::dicOfAllMaterials->size(), 1u);

    Resource("SavedColors", Colors("<color r='1' g='1' b='1' a='1' id='3'/>"
                                   "<color r='2' g='2' b='2' a='2' id='3'/>",
                                   ""));
    EXPECT_THROW(Parser::ParseColors("SavedColors"), CatalogueError);
    // The first colour with the id stays, 1/255 and not 2/255. Combinations are not reached after
    // the failure, so their list may be null or empty.
    EXPECT_FLOAT_EQ((*GlobalVariables::dicOfColors)[3]->color.r, 1.0f / 255);
    EXPECT_FALSE(GlobalVariables::listOfColorCombinations &&
                 !GlobalVariables::listOfColorCombinations->empty());
}

// Saving changes the live records, not just the file: ids 4, 8 and 2 become 0, 1 and 2 in list
// order. The map is not rebuilt, so key 8 now leads to the record with id 1 until the next load.
TEST_F(CatalogueTest, SavingMaterialsRenumbersThemAndReadsBackTheSameValues) {
    Resource("SavedMaterials",
             Materials(Material(4, "0.25") + Material(8, "0.5"), Material(2, "1"), ""));
    Parser::ParseMaterialXML("SavedMaterials");
    engine::FileSystem::EnsureFolder(engine::Application::dataPath() + "/savedXML");
    Parser::SaveMaterialXML("SavedMaterials");

    std::vector<int> ids;
    for (const auto& m : *GlobalVariables::listOfAllMaterials) ids.push_back(m->id);
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ((*GlobalVariables::dicOfAllMaterials)[8]->id, 1) << "the map keeps the old keys";

    // Parsing reads the assets folder here, so the saved text is stored there as the resource
    // before it is loaded again.
    Resource("SavedMaterials",
             engine::FileSystem::ReadFile(Parser::GetPathForFile("SavedMaterials")));
    Parser::ParseMaterialXML("SavedMaterials");
    const auto& again = *GlobalVariables::listOfAllMaterials;
    ASSERT_EQ(again.size(), 3u);
    // Shows that saving inverts the shininess back: 0.25 in the file, 0.75 in memory, 0.25
    // written, 0.75 again. Written as held, it would come back as 0.25.
    EXPECT_EQ(again[0]->shininess, 0.75f);
    EXPECT_EQ(again[2]->groupName, "Metal");
    EXPECT_EQ(again[2]->id, 2);
    EXPECT_EQ(again[1]->diffuseTextureTileX, 2.5f);
}

// Unlike the test above, this one does not create the savedXML folder, and the save must report
// that instead of losing the data silently.
TEST_F(CatalogueTest, AWriterIntoAMissingFolderRaises) {
    Resource("SavedMaterials", Materials(Material(1, "0"), "", ""));
    Parser::ParseMaterialXML("SavedMaterials");
    EXPECT_THROW(Parser::SaveMaterialXML("SavedMaterials"), std::runtime_error);
}

// The ribbon carries idOfColor='5' in the document, yet the field stays 0, since colour is read
// for rhinestones. Both entries have id 1, which is allowed here, unlike for colours and
// materials.
TEST_F(CatalogueTest, DecorationsReadTheirOwnFieldsOnly) {
    Resource("Decorations",
             "<decorations><ribbons><decoration id='1' name='RibbonBow' price='0' idOfColor='5'/>"
             "</ribbons><rhinestones><decoration id='1' name='RhinestoneRound' idOfColor='26' "
             "price='10'/>"
             "</rhinestones></decorations>");
    Parser::ParseAccesoriesXML("Decorations");
    const Accessories& ribbon = *(*GlobalVariables::listOfRibbons)[0];
    EXPECT_EQ(ribbon.name, "RibbonBow");
    EXPECT_EQ(ribbon.idOfColor, 0) << "ribbons have no colour";
    EXPECT_FALSE(ribbon.meshName);
    const Accessories& stone = *(*GlobalVariables::listOfRhinestones)[0];
    EXPECT_EQ(stone.id, 1) << "a repeated decoration id is no error";
    EXPECT_EQ(stone.idOfColor, 26);
    EXPECT_EQ(stone.price, 10);

    // A rhinestone must have its idOfColor: leaving it out raises an error and does not fall back
    // to 0.
    Resource(
        "Decorations",
        "<decorations><ribbons/><rhinestones><decoration id='2' name='RhinestoneStar' price='1'/>"
        "</rhinestones></decorations>");
    EXPECT_THROW(Parser::ParseAccesoriesXML("Decorations"), CatalogueError);
}
