#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/catalogue/CatalogueFixture.h"
#include "game/catalogue/Parser.h"
#include "game/model/Shoe.h"

using namespace game;

namespace {

// Loads like the model component does when it is created.
struct LoadsOnAwake : engine::Component {
    void Awake() override {
        SaveMenager::SetPlayer();
        Parser::ParseXMLS();
        // Reached only if both calls return, so false means that the load was cut short by an
        // exception.
        finished = true;
    }
    bool finished = false;
};

// Sits on the same object as the loader, to show that frames still come after its load has failed.
struct CountsFrames : engine::Component {
    void Update() override { ++frames; }
    int frames = 0;
};

// A capital first, then letters only: PumpRound passes, while pumpRound, Pump_2 and the empty
// string do not. The casts are needed because the character functions are undefined for negative
// char values.
bool IsCamelWord(const std::string& s) {
    if (s.empty() || !std::isupper(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

TEST_F(CatalogueTest, AMalformedPartsDocumentIsLoggedAndTheRestOfTheLoadIsSkipped) {
    Resource("Shoes", "<shoes><soles><frontSoles></soles></shoes>");
    Resource("SAVED_DESIGNS/StartSave", "<saves/>");
    Resource("SavedColors", "<c><colors/><combinations/></c>");
    engine::Scene scene;
    engine::LogCapture log;
    engine::GameObject* camera = engine::GameObject::Create("SceneCamera");
    auto* loader = camera->AddComponent<LoadsOnAwake>();
    auto* frames = camera->AddComponent<CountsFrames>();
    engine::Runtime::StepFrames(2);

    EXPECT_FALSE(loader->finished);
    EXPECT_EQ(frames->frames, 2) << "the game goes on";
    EXPECT_EQ(log.Count("Shoes:1: malformed XML"), 1) << ::testing::PrintToString(log.texts());
    EXPECT_TRUE(GlobalVariables::currentShoe) << "the steps before still ran";
    EXPECT_EQ(SaveMenager::myMoney, 1000);
    EXPECT_FALSE(GlobalVariables::listSaveItem) << "later steps did not run";
    EXPECT_FALSE(GlobalVariables::listOfColors);
}

TEST_F(CatalogueTest, TheSamplesIndexListsSamplesNotDeletedByThePlayer) {
    Resource("SAVED_DESIGNS/StartSave",
             "<saves><saveItem indexName='-1' userName='sample' date='05.03.2024 12:30:00'/>"
             "<saveItem indexName='-2' userName='sample' date='06.03.2024 03:20:05'/></saves>");
    // The same preference that deleting a sample writes.
    engine::PlayerPrefs::SetString("sample_-2", "deleted");
    Parser::ParseSaveItems();
    ASSERT_EQ(GlobalVariables::listSaveItem->size(), 1u);
    const SaveItem& item = *(*GlobalVariables::listSaveItem)[0];
    EXPECT_EQ(item.indexName, -1);
    EXPECT_EQ(item.userName, "sample");
    using namespace std::chrono;
    EXPECT_EQ(item.date, local_days{2024y / March / 5} + minutes(30)) << "12 o'clock reads as 0";

    // A bad date in the samples index throws, while in the player's own index such an entry is
    // logged and skipped.
    Resource("SAVED_DESIGNS/StartSave",
             "<saves><saveItem indexName='1' userName='g' date='5.3.2024'/></saves>");
    EXPECT_THROW(Parser::ParseSaveItems(), CatalogueError);
}

TEST_F(CatalogueTest, TheShippedCatalogueLoadsWholeAndFollowsTheNamingScheme) {
    engine::Resources::SetAssetsPath({});
    SaveMenager::SetPlayer();
    Parser::ParseXMLS();

    // Shared by fronts, backs and soles, so an id or object name may not come back in another
    // group either.
    std::set<int> partIds;
    std::set<std::string> objectNames;
    auto checkPart = [&](const PartOfShoe& p, const char* group) {
        EXPECT_TRUE(partIds.insert(p.id).second) << "part id " << p.id << " repeats";
        EXPECT_TRUE(objectNames.insert(*p.objectName).second) << *p.objectName << " repeats";
        EXPECT_TRUE(IsCamelWord(*p.objectName)) << *p.objectName;
        EXPECT_EQ(p.groupName, group) << *p.objectName;
        EXPECT_FALSE(p.listPart->empty()) << *p.objectName;
        for (const std::string& piece : *p.listPart) EXPECT_TRUE(IsCamelWord(piece)) << piece;
    };
    const std::pair<const char*, const char*> kinds[] = {
        {"boots", "Boots"}, {"regular", "Regular"}, {"sandals", "Sandals"}};
    for (const auto& [kind, group] : kinds) {
        const auto& fronts = (*GlobalVariables::dicFrontShoes)[kind];
        int pointy = 0, large = 0;
        for (const auto& f : fronts) {
            checkPart(*f, group);
            EXPECT_TRUE(IsCamelWord(*f->middleName)) << *f->objectName;
            for (const std::string& piece : *f->listPartMiddle) EXPECT_TRUE(IsCamelWord(piece));
            // Each flag adds 0 or 1. The checks below want pointed and other fronts in each kind,
            // and exactly two large ones among the boots.
            pointy += f->pointy;
            large += f->large;
        }
        EXPECT_GE(fronts.size(), 4u) << kind;
        EXPECT_GT(pointy, 0) << kind;
        EXPECT_LT(pointy, static_cast<int>(fronts.size())) << kind;
        EXPECT_EQ(large, std::string(kind) == "boots" ? 2 : 0) << kind;

        const auto& backs = (*GlobalVariables::dicBackShoes)[kind];
        // Two flags give four possible pairs; the sandals and the regular shoes must use at least
        // three of them.
        std::set<std::pair<bool, bool>> flags;
        for (const auto& b : backs) {
            checkPart(*b, group);
            flags.insert({b->middleLeft, b->middleRight});
        }
        if (std::string(kind) != "boots") {
            EXPECT_GE(backs.size(), 3u) << kind;
            EXPECT_GE(flags.size(), 3u) << kind << ": back uppers differ in their middle flags";
        }
    }
    std::set<std::string> heelPieces;
    for (const auto& s : *GlobalVariables::listBackSoles) {
        checkPart(*s, "Soles");
        for (const std::string& piece : *s->listPart)
            EXPECT_TRUE(heelPieces.insert(piece).second) << "heel piece " << piece << " repeats";
    }
    EXPECT_GE(GlobalVariables::listBackSoles->size(), 5u);
    // Negative ids are left out of the part checks but still count towards the size below.
    for (const auto& s : *GlobalVariables::listFrontSoles)
        if (s->id >= 0) checkPart(*s, "Soles");
    EXPECT_GE(GlobalVariables::listFrontSoles->size(), 4u);

    std::set<int> textures;
    for (const auto& m : *GlobalVariables::listOfAllMaterials)
        EXPECT_TRUE(textures.insert(m->idOfDiffuseTexture).second)
            << "texture " << m->idOfDiffuseTexture;
    EXPECT_GE(GlobalVariables::listOfMaterialsForOtherParts->size(), 10u);
    EXPECT_GE(GlobalVariables::listOfMaterialsForMetal->size(), 4u);
    EXPECT_GE(GlobalVariables::listOfMaterialsForSole->size(), 5u);

    int singles = 0;
    for (const auto& comb : *GlobalVariables::listOfColorCombinations) {
        // Stops the test on any other size, since the two ids are indexed below. A single colour
        // is stored as the same id twice, so {5, 5} counts as a single and {5, 6} does not.
        ASSERT_EQ(comb->colorCobinationIds->size(), 2u) << "combination " << comb->id;
        for (int id : *comb->colorCobinationIds)
            EXPECT_EQ(GlobalVariables::dicOfColors->count(id), 1u) << "combination " << comb->id;
        singles += (*comb->colorCobinationIds)[0] == (*comb->colorCobinationIds)[1];
    }
    EXPECT_GE(singles, 25);
    EXPECT_GE(static_cast<int>(GlobalVariables::listOfColorCombinations->size()) - singles, 15);

    // Ribbons and rhinestones go into one set, so their ids may not overlap.
    std::set<int> decorationIds;
    for (const auto* list :
         {&*GlobalVariables::listOfRibbons, &*GlobalVariables::listOfRhinestones})
        for (const auto& d : *list) {
            EXPECT_TRUE(decorationIds.insert(d->id).second) << "decoration id " << d->id;
            EXPECT_TRUE(IsCamelWord(*d->name)) << *d->name;
        }
    for (const auto& stone : *GlobalVariables::listOfRhinestones)
        EXPECT_EQ(GlobalVariables::dicOfColors->count(stone->idOfColor), 1u) << *stone->name;
    // The shipped samples: at least six, numbered below 0, each a design that reads whole.
    EXPECT_GE(GlobalVariables::listSaveItem->size(), 6u);
    // Three kinds and three heights must each turn up in at least one sample.
    std::set<std::string> sampleKinds, heights;
    for (const auto& item : *GlobalVariables::listSaveItem) {
        EXPECT_LT(item->indexName, 0);
        const SavedDesign d = Parser::ReadSavedDesign(*Parser::ReadDesignDocument(*item));
        sampleKinds.insert(d.typeOfShoes);
        heights.insert(d.heightOfShoes);
        EXPECT_FALSE(d.decorations.empty()) << item->indexName;
    }
    EXPECT_EQ(sampleKinds.size(), 3u);
    EXPECT_EQ(heights.size(), 3u);
    EXPECT_TRUE(GlobalVariables::currentShoe);
}
