#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/catalogue/CatalogueFixture.h"
#include "game/catalogue/Parser.h"
#include "support/StandIns.h"

using namespace game;

namespace {

// Holds the awkward cases on purpose: two `frontShoes` containers, booleans in mixed letter case,
// a part nested one level too deep, `large` on a shoe that is not a boot, and a second shoe
// without a price.
const char* const kRegular =
    "<frontShoes>"
    "  <frontShoe id='30' groupName='Regular' objectName='PumpPointed' pointy='TRUE'"
    "             middleName='Pump' large='True' price='40'>"
    "    <part name='Vamp'/><part name='Toe'/><partMiddle name='Strap'/>"
    "    <extra><part name='NotDirect'/></extra>"
    "  </frontShoe>"
    "</frontShoes>"
    "<frontShoes>"
    "  <frontShoe id='7' groupName='Regular' objectName='PumpRound' pointy='false' "
    "middleName='Pump'/>"
    "</frontShoes>"
    "<backShoes>"
    "  <backShoe id='40' groupName='Regular' objectName='CounterClosed' middleLeft='true'"
    "            middleRight='False' price='15'><part name='Counter'/></backShoe>"
    "</backShoes>";

// The heel has id 7, the same as the second front shoe above, which lets the purchase test show
// that ids are matched across kinds.
const char* const kSoles =
    "<frontSoles><frontSole id='1' groupName='Soles' objectName='PlatformClassic' price='9'>"
    "<part name='Base'/></frontSole></frontSoles>"
    "<backSoles><backSole id='7' groupName='Soles' objectName='HeelStiletto' price='25'>"
    "<part name='Stiletto'/></backSole></backSoles>";

// Needs a loaded document with enough front shoes, as the index is not checked. With `kRegular`, 0
// is the shoe with id 30 and 1 the shoe with id 7.
int PriceOfRegularFront(int index) {
    return (*GlobalVariables::dicFrontShoes)["regular"][index]->price;
}

}  // namespace

TEST_F(CatalogueTest, PartsAreReadThroughEveryContainerWithTheirFlagsAndPieces) {
    Resource("Shoes", Shoes(kSoles, kRegular));
    Parser::ParseModelXML("Shoes");

    const auto& fronts = (*GlobalVariables::dicFrontShoes)["regular"];
    ASSERT_EQ(fronts.size(), 2u) << "two containers read into one list";
    const FrontShoe& pump = *fronts[0];
    EXPECT_EQ(pump.id, 30);
    EXPECT_EQ(pump.groupName, "Regular");
    EXPECT_TRUE(pump.pointy) << "booleans in any letter case";
    EXPECT_FALSE(pump.large) << "only boots are large";
    EXPECT_EQ(pump.middleName, "Pump");
    EXPECT_EQ(*pump.listPart, (std::vector<std::string>{"Vamp", "Toe"})) << "direct children only";
    EXPECT_EQ(*pump.listPartMiddle, std::vector<std::string>{"Strap"});
    EXPECT_EQ(fronts[1]->price, 0) << "no price attribute: free";

    const BackShoe& back = *(*GlobalVariables::dicBackShoes)["regular"][0];
    EXPECT_TRUE(back.middleLeft);
    EXPECT_FALSE(back.middleRight);
    EXPECT_TRUE((*GlobalVariables::dicBackShoes)["sandals"].empty());

    // The document has one front sole; the other entry is a built-in one with id -1, added after
    // it. The two platform types, -2 and -3, do not come from the document either, and negative
    // ids keep them apart from its parts.
    const auto& soles = *GlobalVariables::listFrontSoles;
    ASSERT_EQ(soles.size(), 2u);
    EXPECT_TRUE(soles[0]->isPlatform) << "catalogue soles are platforms";
    EXPECT_EQ(soles.back()->id, -1);
    EXPECT_FALSE(soles.back()->isPlatform);
    const auto& platforms = *GlobalVariables::listTypeOfPlatform;
    ASSERT_EQ(platforms.size(), 2u);
    EXPECT_EQ(platforms[0]->id, -2);
    EXPECT_TRUE(platforms[0]->isPlatform);
    EXPECT_EQ(platforms[1]->id, -3);
    EXPECT_FALSE(platforms[1]->isPlatform);
    for (const auto& builtIn : {soles.back(), platforms[0], platforms[1]}) {
        EXPECT_EQ(builtIn->groupName, "Soles");
        EXPECT_EQ(builtIn->objectName, "ShoeBottom");
        // The list must exist and be empty, so code that walks the pieces of a built-in sole needs
        // no null check.
        EXPECT_TRUE(builtIn->listPart && builtIn->listPart->empty());
    }
}

// The purchase list holds bare ids with no kind, so 7 covers the front shoe and the heel alike.
// The heel is the telling one: its price of 25 in the file becomes 0. The front shoe has no price
// attribute and is 0 in either case.
TEST_F(CatalogueTest, BoughtPartsLoadFreeWhateverTheirKind) {
    Resource("Shoes", Shoes(kSoles, kRegular));
    SaveMenager::purchasedModels = std::make_shared<std::vector<int>>(std::vector<int>{7});
    Parser::ParseModelXML("Shoes");
    EXPECT_EQ(PriceOfRegularFront(0), 40);
    EXPECT_EQ(PriceOfRegularFront(1), 0);
    EXPECT_EQ((*GlobalVariables::listBackSoles)[0]->price, 0) << "id 7 of another kind";
    EXPECT_EQ((*GlobalVariables::listFrontSoles)[0]->price, 9);

    SaveMenager::purchasedModels->clear();
    // Purchases are applied while loading, so the document has to be loaded again for the emptied
    // list to take effect.
    Parser::ParseModelXML("Shoes");
    EXPECT_EQ((*GlobalVariables::listBackSoles)[0]->price, 25) << "empty list: file prices";
}

TEST_F(CatalogueTest, ABrokenPartsDocumentNamesTheDocumentLineAndFault) {
    struct Case {
        const char* label;
        std::string text;
        const char* fault;
    };
    const std::string boot =
        "<frontShoes><frontShoe id='20' groupName='Boots' objectName='BootAnkle' pointy='true'"
        " middleName='Plain'/></frontShoes>";
    const Case cases[] = {
        {"boot without large", Shoes("", "", boot), "missing attribute \"large\""},
        {"no soles", "<shoes><boots/><regular/><sandals/></shoes>", "missing element \"soles\""},
        {"no sandals", "<shoes><soles/><boots/><regular/></shoes>", "missing element \"sandals\""},
        {"bad id",
         Shoes("<backSoles>\n<backSole id='x1' groupName='Soles' objectName='H'/></backSoles>"),
         "id \"x1\" is not an integer"},
        {"bad boolean",
         Shoes("",
               "<backShoes><backShoe id='1' groupName='R' objectName='B' middleLeft='yes'"
               " middleRight='true'/></backShoes>"),
         "middleLeft \"yes\" is not true or false"},
        {"not XML", "<shoes><soles></shoes>", "malformed XML"},
        {"empty", "", "No document element found"},
    };
    for (const Case& c : cases) {
        Resource("Shoes", c.text);
        try {
            Parser::ParseModelXML("Shoes");
            ADD_FAILURE() << c.label << ": loaded";
        } catch (const CatalogueError& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind("Shoes:", 0), 0u) << c.label << ": " << what;
            EXPECT_NE(what.find(c.fault), std::string::npos) << c.label << ": " << what;
        }
    }
    Resource("Shoes",
             Shoes("<backSoles>\n\n<backSole id='x1' groupName='S' objectName='H'/></backSoles>"));
    EXPECT_THROW(
        try { Parser::ParseModelXML("Shoes"); } catch (const CatalogueError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Shoes:3: ", 0), 0u) << e.what();
            throw;
        },
        CatalogueError);
}

// Passing `true` keeps the record's own id in the written element. The price is not written, so
// the boot's 120 comes back as 0, and code that needs prices must take them from elsewhere.
TEST_F(CatalogueTest, WrittenPartsReadBackWithTheirFields) {
    FrontShoe boot(20, "Boots", "BootKnee", true, 120, "Plain", true);
    boot.listPart->assign({"Shaft", "Toe"});
    boot.listPartMiddle->assign({"Zip"});
    // Marked large although its group is "Regular", to show below that the flag does not survive a
    // round trip for anything but boots.
    FrontShoe pump(30, "Regular", "PumpRound", false, 5, "Pump", true);
    BackShoe back(40, "Regular", "CounterOpenSide", 50, true, false);
    back.listPart->assign({"Counter"});

    const XElement bootXml = Parser::SaveFrontShoe(boot, true);
    EXPECT_STREQ(bootXml->attribute("pointy").value(), "True");
    EXPECT_STREQ(bootXml->attribute("large").value(), "True");
    EXPECT_FALSE(bootXml->attribute("price")) << "no price in the written form";
    const auto bootBack = Parser::ParseFrontShoe(bootXml.node());
    EXPECT_EQ(bootBack->id, 20);
    EXPECT_EQ(bootBack->groupName, "Boots");
    EXPECT_EQ(bootBack->objectName, "BootKnee");
    EXPECT_TRUE(bootBack->pointy);
    EXPECT_TRUE(bootBack->large);
    EXPECT_EQ(bootBack->middleName, "Plain");
    EXPECT_EQ(*bootBack->listPart, *boot.listPart);
    EXPECT_EQ(*bootBack->listPartMiddle, *boot.listPartMiddle);
    EXPECT_EQ(bootBack->price, 0);

    EXPECT_FALSE(Parser::ParseFrontShoe(Parser::SaveFrontShoe(pump, true).node())->large)
        << "large is kept for boots only";

    const XElement backXml = Parser::SaveBackShoe(back, true);
    // Back shoes are written with lower-case booleans and front shoes with "True"; the reader
    // accepts both, so each form must be kept as it is in its own writer.
    EXPECT_STREQ(backXml->attribute("middleLeft").value(), "true");
    EXPECT_STREQ(backXml->attribute("middleRight").value(), "false");
    const auto backBack = Parser::ParseBackShoe(backXml.node());
    EXPECT_TRUE(backBack->middleLeft);
    EXPECT_FALSE(backBack->middleRight);
    EXPECT_EQ(*backBack->listPart, *back.listPart);

    FrontShoe unnamed;
    const XElement unnamedXml = Parser::SaveFrontShoe(unnamed, true);
    EXPECT_FALSE(unnamedXml->attribute("groupName")) << "a null text leaves its attribute out";
    EXPECT_FALSE(unnamedXml->attribute("middleName"));
    // An empty node gives a null record and no exception, so a caller has to check the result.
    EXPECT_EQ(Parser::ParseFrontShoe(pugi::xml_node()), nullptr);
}

// Passing `false` replaces the record's id with a running number. Three writes of the same sole
// give 0, 1 and 2, so it is the writes that are counted, not the records. The test needs the count
// to be at 0 when it starts.
TEST_F(CatalogueTest, PartsWrittenForTheCatalogueAreNumberedInWritingOrder) {
    auto sole = std::make_shared<FrontSole>(55, "Soles", "PlatformWave", 0, true);
    std::vector<int> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(Parser::SaveFrontSole(*sole, false)->attribute("id").as_int());
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Parser::SaveFrontSole(*sole, true)->attribute("id").as_int(), 55);

    auto heel = std::make_shared<BackSole>(9, "Soles", "HeelCone", 0);
    // The count is shared between kinds and goes on at 3 for the heels. The sole written with its
    // own id 55 in between did not use up a number.
    const XElement list = Parser::SaveBackSoles({heel, heel}, false);
    EXPECT_STREQ(list->name(), "backSoles");
    std::vector<int> listed;
    for (pugi::xml_node e : list->children("backSole"))
        listed.push_back(e.attribute("id").as_int());
    EXPECT_EQ(listed, (std::vector<int>{3, 4}));
}

// Each address is itself the preference key: a value of 1 marks that offer as made, and the first
// unmarked one is returned. When none is left the result is the text "null", not an empty string.
TEST_F(CatalogueTest, DownloadOffersGoInOrderUntilAllWereMade) {
    EXPECT_EQ(Parser::GetUrlDownloadInstall(), GlobalVariables::arrDownloadInstall[0]);
    engine::PlayerPrefs::SetInt(GlobalVariables::arrDownloadInstall[0], 1);
    EXPECT_EQ(Parser::GetUrlDownloadInstall(), GlobalVariables::arrDownloadInstall[1]);
    for (const std::string& url : GlobalVariables::arrDownloadInstall)
        engine::PlayerPrefs::SetInt(url, 1);
    EXPECT_EQ(Parser::GetUrlDownloadInstall(), "null");
}

// The two copies differ so that the source can be told: the shipped document has soles but no
// regular shoes, the saved one has two regular front shoes and no soles.
TEST_F(CatalogueTest, TheMenuFlagChoosesBetweenShippedAndSavedCopies) {
    engine::Scene scene;
    Resource("Shoes", Shoes(kSoles));
    engine::FileSystem::EnsureFolder(data_.path() / "savedXML");
    engine::FileSystem::WriteFileAtomic(data_.path() / "savedXML/Shoes.xml", Shoes("", kRegular));

    EXPECT_TRUE(Parser::ReadFromProjectXml()) << "no menu: shipped resources";
    engine::GameObject* canvas = engine::GameObject::Create("UiCanvasMainMenu");
    EXPECT_TRUE(Parser::ReadFromProjectXml()) << "no menu component: shipped resources";

    testing_support::UseStandInMenuManager();
    // The third state of the canvas: it now has the menu component with the flag turned off, the
    // one case here in which the saved folder is used, for reading and for file paths.
    testing_support::AddWithField(canvas, "MenuManager", "READ_FROM_PROJECT_XML", "false");
    Parser::ParseModelXML("Shoes");
    EXPECT_EQ((*GlobalVariables::dicFrontShoes)["regular"].size(), 2u) << "the saved copy";
    EXPECT_EQ(Parser::GetPathForFile("SavedMaterials"),
              (data_.path() / "savedXML/SavedMaterials.xml").string());
}

TEST_F(CatalogueTest, ANewLoadReplacesCollectionsWhileHoldersKeepTheOldRecords) {
    Resource("Shoes", Shoes(kSoles, kRegular));
    Parser::ParseModelXML("Shoes");
    // Holding the pointer keeps the old list alive over the next load. It also makes the later
    // inequality sound, as a freed list's address could be used again.
    const ListPtr<FrontSole> held = GlobalVariables::listFrontSoles;
    const std::shared_ptr<FrontShoe> chosen = (*GlobalVariables::dicFrontShoes)["regular"][0];
    chosen->hasMetal = true;
    EXPECT_TRUE((*GlobalVariables::dicFrontShoes)["regular"][0]->hasMetal) << "shared, not copied";

    Parser::ParseModelXML("Shoes");
    EXPECT_NE(GlobalVariables::listFrontSoles, held);
    EXPECT_EQ(held->size(), 2u);
    // The flag set on the old record is gone, since a load builds records anew. Code that keeps a
    // part over a load goes on seeing the old one and must fetch it again to get the current
    // record.
    EXPECT_FALSE((*GlobalVariables::dicFrontShoes)["regular"][0]->hasMetal) << "new records";
}
