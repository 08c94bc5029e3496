// Saved designs on disk: the design document and the index as the player's folder holds
// them, read back onto the design; broken and crafted files; design numbers; and saves
// and deletes cut short by a kill.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <set>

#include "SavedDesignsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Resources.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/Parser.h"
#include "game/catalogue/SavedDesignFiles.h"
#include "game/decorations/AccessoriesDescription.h"
#include "game/model/Shoe.h"
#include "game/store/SaveMenager.h"
#include "support/TempDataFolder.h"

namespace {

using namespace game;
using namespace saved_designs_testing;

TEST_F(SavedDesignsTest, ADesignIsWrittenInItsFormatAndReadBackWhole) {
    BuildDesign();
    const SavedDesign before = Parser::CurrentDesign();
    Parser::SaveCurrentDesign(1);

    const std::string text = ReadText(Folder() / "guest_1.xml");
    EXPECT_NE(
        text.find(
            "<shoes typeOfShoes=\"regular\" heightOfShoes=\"HighHeels\" isPlatform=\"True\">"),
        std::string::npos)
        << text;
    const auto doc = XmlDocument::Parse("guest_1", text);
    std::vector<std::string> order, slots;
    for (pugi::xml_node n : doc->root().children()) order.push_back(n.name());
    EXPECT_EQ(order, (std::vector<std::string>{"frontShoe", "backShoe", "frontSole", "backSole",
                                               "materials", "decorations"}));
    for (pugi::xml_node m : doc->root().child("materials").children())
        slots.push_back(m.attribute("materialName").value());
    // All saved slots are written, in the order of kSavedSlots, though BuildDesign fills just two
    // of them.
    EXPECT_EQ(slots, (std::vector<std::string>(std::begin(kSavedSlots), std::end(kSavedSlots))));
    // The number at the end of an object's name is dropped on saving: RibbonBow_1 becomes
    // RibbonBow, and RhinestoneHeart, which has none, stays as it is. The set makes the order of
    // the decorations irrelevant.
    std::set<std::string> names;
    for (pugi::xml_node d : doc->root().child("decorations").children()) {
        names.insert(d.attribute("name").value());
        EXPECT_STREQ(d.first_attribute().name(), "id");
    }
    EXPECT_EQ(names, (std::set<std::string>{"RibbonBow", "RhinestoneRound", "RhinestoneHeart"}));
    const std::string index = ReadText(Folder() / "StartSave.xml");
    EXPECT_NE(index.find("<saveItem indexName=\"1\" userName=\"guest\" date=\""), std::string::npos)
        << index;

    // Another start: the design is listed first and loads as it was saved.
    GlobalVariables::currentShoe = std::make_shared<Shoe>();
    Parser::ParseSaveItems();
    ASSERT_FALSE(GlobalVariables::listSaveItem->empty());
    const SaveItem& item = *GlobalVariables::listSaveItem->front();
    EXPECT_EQ(item.indexName, 1);
    ASSERT_TRUE(Parser::GetCurrentDesign(item));
    const Shoe& shoe = *GlobalVariables::currentShoe;
    EXPECT_EQ(shoe.frontShoe->id, 30);
    EXPECT_EQ(shoe.backShoe->id, 41);
    EXPECT_EQ(shoe.frontSole->id, 2);
    EXPECT_TRUE(shoe.frontSole->isPlatform);
    EXPECT_EQ(shoe.backSole->id, 10);
    for (const auto& slot : before.materials) {
        const auto& now = *shoe.ReturnMaterial(slot.materialName);
        EXPECT_EQ(now.id, slot.id) << slot.materialName;
        EXPECT_EQ(now.idOfCombination, slot.idOfCombination) << slot.materialName;
        EXPECT_EQ(now.reverseColorsComb, slot.reverseColorsComb) << slot.materialName;
    }
    // BuildDesign sets no outline; after a load it must have the same material as the sole.
    EXPECT_EQ(shoe.outlineValues->id, shoe.soleValues->id);
    ASSERT_EQ(shoe.listOfAccessories.size(), before.decorations.size());
    for (std::size_t i = 0; i < before.decorations.size(); ++i) {
        const Accessories& a = *before.decorations[i];
        const Accessories& b = *shoe.listOfAccessories[i];
        EXPECT_EQ(b.name, a.name);
        EXPECT_EQ(b.meshName, a.meshName);
        EXPECT_EQ(b.id, a.id);
        EXPECT_EQ(b.position, a.position) << "floats come back bit for bit";
        EXPECT_EQ(b.rotation, a.rotation);
        EXPECT_EQ(b.scale, a.scale);
    }
}

// The list the Load screen shows: the player's designs in saving order, then the samples,
// the same right after the saves as after the next start.
TEST_F(SavedDesignsTest, SavedDesignsAreListedBeforeTheSamplesBeforeAndAfterARestart) {
    const auto numbers = [] {
        std::vector<int> out;
        for (const auto& s : *GlobalVariables::listSaveItem) out.push_back(s->indexName);
        return out;
    };
    const std::vector<int> samples = numbers();
    ASSERT_FALSE(samples.empty());
    for (int n : samples) ASSERT_LT(n, 0);
    BuildDesign();
    Parser::SaveCurrentDesign(1);
    Parser::SaveCurrentDesign(2);
    std::vector<int> expected{1, 2};
    expected.insert(expected.end(), samples.begin(), samples.end());
    EXPECT_EQ(numbers(), expected) << "in the session that saved them";
    Parser::ParseSaveItems();
    EXPECT_EQ(numbers(), expected) << "at the next start";
    Parser::SaveCurrentDesign(3);
    expected.insert(expected.begin() + 2, 3);
    EXPECT_EQ(numbers(), expected) << "a third after the restart";
}

TEST_F(SavedDesignsTest, BelowHighHeelsTheFrontSoleIsThePlatformFlag) {
    // Entry 0 of listTypeOfPlatform stands for a platform and entry 1 for none. Below high heels
    // the file holds only the flag: true must lead back to entry 0 and false to entry 1.
    for (bool platform : {true, false}) {
        Shoe& shoe = *GlobalVariables::currentShoe;
        shoe.typeOfShoes = "boots";
        shoe.heightOfHeels = "KittenHeels";
        shoe.frontShoe = ById((*GlobalVariables::dicFrontShoes)["boots"], 21);
        // With no back shoe the element is left out of the file, and its absence loads as null.
        shoe.backShoe.reset();
        shoe.frontSole = (*GlobalVariables::listTypeOfPlatform)[platform ? 0 : 1];
        shoe.backSole = ById(*GlobalVariables::listBackSoles, 11);
        Parser::SaveCurrentDesign(5);
        const std::string text = ReadText(Folder() / "guest_5.xml");
        EXPECT_EQ(text.find("<frontSole"), std::string::npos);
        EXPECT_EQ(text.find("<backShoe"), std::string::npos);
        GlobalVariables::currentShoe = std::make_shared<Shoe>();
        ASSERT_TRUE(Parser::GetCurrentDesign(SaveItem(5, "guest", {})));
        // Compares pointers: the load has to pick the list's own entry, not build an equal one.
        EXPECT_EQ(GlobalVariables::currentShoe->frontSole,
                  (*GlobalVariables::listTypeOfPlatform)[platform ? 0 : 1]);
        EXPECT_FALSE(GlobalVariables::currentShoe->backShoe);
    }
}

TEST_F(SavedDesignsTest, DatesKeepTheTwelveHourFormWithoutAmPm) {
    using namespace std::chrono;
    // 15:20:05 is written as 03:20:05, and with no AM or PM the text reads back as three at night,
    // twelve hours early. The round trip is exact only for times before noon.
    const local_seconds afternoon =
        local_days{2024y / March / 6} + hours(15) + minutes(20) + seconds(5);
    EXPECT_EQ(SavedDesignFiles::FormatDate(afternoon), "06.03.2024 03:20:05");
    EXPECT_EQ(SavedDesignFiles::ParseDate("06.03.2024 03:20:05"),
              local_days{2024y / March / 6} + hours(3) + minutes(20) + seconds(5));
    // The hour after midnight is written as 12, and 12 reads back as hour 0.
    EXPECT_EQ(SavedDesignFiles::FormatDate(local_days{2024y / March / 6} + minutes(30)),
              "06.03.2024 12:30:00");
    EXPECT_EQ(SavedDesignFiles::ParseDate("06.03.2024 12:30:00"),
              local_days{2024y / March / 6} + minutes(30));
    // The texts break the pattern in turn: two-digit fields, an hour from 01 to 12, a day that the
    // month has, nothing after the seconds, dots in the date, and digits without a sign.
    for (const char* bad :
         {"6.3.2024 03:20:05", "06.03.2024 13:20:05", "06.03.2024 00:20:05", "31.02.2024 03:20:05",
          "06.03.2024 03:20:05 PM", "06-03-2024 03:20:05", "06.03.2024 +3:20:05", ""})
        EXPECT_THROW(SavedDesignFiles::ParseDate(bad), std::invalid_argument) << bad;
}

TEST_F(SavedDesignsTest, TheNextNumberIsAboveTheCounterAndEveryListedDesign) {
    struct Case {
        int counter;
        std::vector<int> listed;
        int next;
    };
    // The rule is one more than the largest of 0, the counter and the listed numbers. With counter
    // 0 and designs 3, 7 and -2 the next is 8; with counter 9 and designs 3 and -5 it is 10; with
    // negatives alone it is 1, so a sample's number does not pull the result down.
    const Case cases[] = {
        {0, {}, 1},         {-1, {}, 1},      {4, {1, 2}, 5},
        {0, {3, 7, -2}, 8}, {9, {3, -5}, 10}, {-1, {-1, -2}, 1},
    };
    for (const Case& c : cases) {
        GlobalVariables::listSaveItem->clear();
        for (int n : c.listed)
            GlobalVariables::listSaveItem->push_back(
                std::make_shared<SaveItem>(n, "guest", std::chrono::local_seconds{}));
        EXPECT_EQ(Parser::NextDesignNumber(c.counter), c.next) << c.counter;
    }
}

TEST_F(SavedDesignsTest, DeletingWritesTheIndexFirstAndSamplesOnlyHide) {
    BuildDesign();
    Parser::SaveCurrentDesign(1);
    Parser::SaveCurrentDesign(2);
    engine::FileSystem::EnsureFolder(Folder() / "thumbnails");
    engine::FileSystem::WriteFileAtomic(Folder() / "thumbnails/guest_2.png", "png");
    const auto listed = [](int number) {
        for (const auto& s : *GlobalVariables::listSaveItem)
            if (s->indexName == number) return s;
        return std::shared_ptr<SaveItem>();
    };
    const auto two = listed(2);
    ASSERT_TRUE(two);
    engine::LogCapture log;
    Parser::DeleteSavedDesign(two);
    EXPECT_FALSE(fs::exists(Folder() / "guest_2.xml"));
    EXPECT_FALSE(fs::exists(Folder() / "thumbnails/guest_2.png"));
    EXPECT_TRUE(fs::exists(Folder() / "guest_1.xml"));
    EXPECT_EQ(ReadText(Folder() / "StartSave.xml").find("indexName=\"2\""), std::string::npos);

    // Design 1 has no thumbnail: the missing file is logged and the design still goes.
    ASSERT_TRUE(listed(1));
    Parser::DeleteSavedDesign(listed(1));
    EXPECT_TRUE(log.Contains("Ne postoji putanja do thumbnaila za sacuvan dizajn:  "));
    EXPECT_EQ(ReadText(Folder() / "StartSave.xml").find("<saveItem"), std::string::npos);

    // A sample is only hidden, for good.
    auto& list = *GlobalVariables::listSaveItem;
    const auto sample =
        std::find_if(list.begin(), list.end(), [](const auto& s) { return s->indexName == -3; });
    ASSERT_NE(sample, list.end());
    const std::size_t samples = list.size();
    Parser::DeleteSavedDesign(*sample);
    EXPECT_EQ(engine::PlayerPrefs::GetString("sample_-3"), "deleted");
    EXPECT_EQ(list.size(), samples - 1);
    Parser::ParseSaveItems();
    EXPECT_EQ(list.size(), samples - 1) << "still hidden at the next start";
}

// Each broken or crafted file: logged with its name, the start-up load finishes, nothing
// outside the folder is read or removed, and the design being edited stays.
TEST_F(SavedDesignsTest, BrokenAndCraftedFilesAreSkippedAndTouchNothingOutside) {
    const fs::path outside =
        data_.path().parent_path() / ("outside_" + data_.path().filename().string());
    struct Case {
        const char* what;
        std::string index;   // StartSave.xml, when not empty
        std::string design;  // guest_1.xml, when not empty
        const char* logged;  // a fragment of the line naming what was skipped
        bool listed;         // guest 1 is still listed
    };
    const std::string good =
        "<saves><saveItem indexName='1' userName='guest' date='05.03.2024 02:00:00'/></saves>";
    auto entry = [](const std::string& user) {
        return "<saves><saveItem indexName='1' userName='" + user +
               "' date='05.03.2024 02:00:00'/><saveItem indexName='2' userName='guest' "
               "date='05.03.2024 02:00:00'/></saves>";
    };
    auto design = [](const std::string& head, const std::string& material,
                     const std::string& decorations = "") {
        return "<shoes " + head + "><materials><material materialName='Sole' id='" + material +
               "'><ColorCombinationId>1</ColorCombinationId><ReverseColorsCombination>false"
               "</ReverseColorsCombination></material></materials><decorations>" +
               decorations + "</decorations></shoes>";
    };
    const std::string okHead = "typeOfShoes='regular' heightOfShoes='HighHeels' isPlatform='True'";
    // One rhinestone whose position, rotation and scale are given.
    auto placed = [](const std::string& position, const std::string& rotation,
                     const std::string& scale) {
        auto vector = [](const char* name, const std::string& xyz) {
            return std::string("<") + name + " " + xyz + "/>";
        };
        return "<decoration id='8' name='RhinestoneRound' "
               "meshName='PumpPointedHighHeelsFrontVamp'>" +
               vector("position", position) + vector("rotation", rotation) +
               vector("scale", scale) + "</decoration>";
    };
    const std::string zero = "x='0' y='0' z='0'", one = "x='1' y='1' z='1'";
    const Case cases[] = {
        {"a user name up two folders", entry("../../" + outside.filename().string()), "",
         "is not a plain name", false},
        {"a user name with a folder", entry("a/b"), "", "is not a plain name", false},
        {"an absolute user name", entry(outside.string()), "", "is not a plain name", false},
        {"a truncated index", good.substr(0, 40), "", "StartSave.xml was skipped", false},
        {"a date out of pattern",
         "<saves><saveItem indexName='1' userName='guest' date='2024-03-05 14:00'/></saves>", "",
         "is not dd.MM.yyyy", false},
        {"a number below 1",
         "<saves><saveItem indexName='-4' userName='guest' date='05.03.2024 02:00:00'/></saves>",
         "", "a player design is numbered from 1", false},
        {"a heel height Tall", good,
         design("typeOfShoes='regular' heightOfShoes='Tall' isPlatform='True'", "1"),
         "no heel height \"Tall\"", true},
        {"an unknown kind", good,
         design("typeOfShoes='slippers' heightOfShoes='HighHeels' isPlatform='True'", "1"),
         "no kind of shoe", true},
        {"an unknown material id", good, design(okHead, "9999"),
         "no catalogue material with id 9999", true},
        {"no materials", good, "<shoes " + okHead + "><decorations/></shoes>", "materials", true},
        {"a nan in a decoration's position", good,
         design(okHead, "1", placed("x='0.1' y='nan' z='0'", zero, one)), "a finite number", true},
        {"an infinity in a decoration's rotation", good,
         design(okHead, "1", placed(zero, "x='INF' y='0' z='0'", one)), "a finite number", true},
        {"a negative infinity in a decoration's scale", good,
         design(okHead, "1", placed(zero, zero, "x='1' y='1' z='-inf'")), "a finite number", true},
        {"a number past a float in a decoration's position", good,
         design(okHead, "1", placed("x='1e39' y='0' z='0'", zero, one)), "guest_1.xml", true},
        {"an empty design file", good, " ", "guest_1.xml", true},
        {"a 10 MB design file", good, std::string(10 << 20, '<'), "more than a design holds", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Folder());
        engine::FileSystem::EnsureFolder(Folder());
        engine::FileSystem::WriteFileAtomic(outside, "keep");
        engine::FileSystem::WriteFileAtomic(Folder() / "StartSave.xml", c.index);
        if (!c.design.empty())
            engine::FileSystem::WriteFileAtomic(Folder() / "guest_1.xml", c.design);

        engine::LogCapture log;
        GlobalVariables::Reset();
        SaveMenager::Reset();
        SaveMenager::SetPlayer();
        Parser::ParseXMLS();
        EXPECT_TRUE(GlobalVariables::listOfRhinestones) << "the whole catalogue loaded";
        EXPECT_TRUE(GlobalVariables::dicOfColorCombinations);
        BuildDesign();
        const SavedDesign kept = Parser::CurrentDesign();

        bool listed = false;
        for (const auto& item : *GlobalVariables::listSaveItem) {
            if (item->indexName != 1) continue;
            listed = true;
            EXPECT_FALSE(Parser::GetCurrentDesign(*item));
            EXPECT_TRUE(log.Contains("guest_1.xml")) << ::testing::PrintToString(log.texts());
        }
        EXPECT_EQ(listed, c.listed);
        EXPECT_TRUE(log.Contains(c.logged)) << ::testing::PrintToString(log.texts());
        if (!c.listed) {
            EXPECT_TRUE(log.Contains("StartSave.xml"));
        }

        // Deleting whatever is listed stays inside the folder.
        for (const auto& item : List<SaveItem>(*GlobalVariables::listSaveItem))
            if (item->indexName > 0) Parser::DeleteSavedDesign(item);
        EXPECT_EQ(ReadText(outside), "keep");

        const SavedDesign now = Parser::CurrentDesign();
        EXPECT_EQ(now.typeOfShoes, kept.typeOfShoes);
        EXPECT_EQ(now.heightOfShoes, kept.heightOfShoes);
        EXPECT_EQ(now.frontShoe, kept.frontShoe);
        EXPECT_EQ(now.materials.size(), kept.materials.size());
        for (std::size_t i = 0; i < now.materials.size(); ++i)
            EXPECT_EQ(now.materials[i].id, kept.materials[i].id);
        engine::GameObject::DestroyImmediate(decorations_);
        decorations_ = engine::GameObject::Create("Created");
        GlobalVariables::currentShoe->accessories.clear();
    }
    fs::remove(outside);
}

// A child saves and deletes in a loop and is killed at a random moment, again and again.
// After every kill the index parses, every listed design loads, and no design the child
// keeps (odd numbers; it deletes only the even ones it made) has gone from the index.
TEST_F(SavedDesignsTest, KillsDuringSavesAndDeletesLoseNoListedDesign) {
#if defined(__SANITIZE_ADDRESS__)
    // A child forked from a process with the sanitizer's threads can stall on their locks;
    // the plain build plays the kills.
    GTEST_SKIP() << "fork under the address sanitizer";
#endif
    BuildDesign();
    std::mt19937 random(13);
    std::set<int> keepers;
    int loops = 0;
    engine::PlayerPrefs::Close();
    for (int round = 0; round < 40 || (loops < 200 && round < 400); ++round) {
        int pipefd[2];
        ASSERT_EQ(pipe(pipefd), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipefd[0]);
            Parser::ParseSaveItems();
            int last = 0;
            for (;;) {
                const int id = last = Parser::NextDesignNumber(last);
                Parser::SaveCurrentDesign(id);
                if (id % 2 == 0) Parser::DeleteSavedDesign(GlobalVariables::listSaveItem->back());
                const char tick = 1;
                if (write(pipefd[1], &tick, 1) != 1) _exit(2);
            }
        }
        close(pipefd[1]);
        // Let it run a few loops, then kill it somewhere inside one.
        const int wanted = 1 + static_cast<int>(random() % 6);
        char tick;
        // A child that stops ticking is killed as well; the test must never hang on it.
        for (int i = 0; i < wanted; ++i) {
            pollfd ready{pipefd[0], POLLIN, 0};
            if (poll(&ready, 1, 10000) != 1 || read(pipefd[0], &tick, 1) != 1) break;
            ++loops;
        }
        usleep(random() % 3000);
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        while (read(pipefd[0], &tick, 1) == 1) ++loops;
        close(pipefd[0]);

        const std::string index = ReadText(Folder() / "StartSave.xml");
        ASSERT_NO_THROW(XmlDocument::Parse("StartSave.xml", index)) << index;
        engine::LogCapture log;
        Parser::ParseSaveItems();
        EXPECT_FALSE(log.Contains("Saved designs:")) << ::testing::PrintToString(log.texts());
        std::set<int> listed;
        for (const auto& item : *GlobalVariables::listSaveItem) {
            listed.insert(item->indexName);
            SavedDesign unused;
            EXPECT_NO_THROW(unused = Parser::ReadSavedDesign(*Parser::ReadDesignDocument(*item)))
                << item->indexName;
        }
        for (int k : keepers) EXPECT_TRUE(listed.count(k)) << "design " << k << " was lost";
        for (int n : listed)
            if (n % 2 == 1) keepers.insert(n);

        // The next start's repair: no temporary file left, every design file listed (a
        // kill between a design and the index, or between the index and a delete, leaves
        // one unlisted), and still every listed design there.
        Parser::RecoverSavedDesigns();
        std::set<int> files;
        for (const fs::path& folder : {Folder(), Folder() / "thumbnails"})
            for (const auto& e : fs::directory_iterator(folder)) {
                const std::string name = e.path().filename().string();
                EXPECT_FALSE(engine::FileSystem::IsTemporaryName(name)) << name << " was left";
                if (const auto named = SavedDesignFiles::ParseDesignFileName(name))
                    files.insert(named->second);
            }
        listed.clear();
        for (const auto& item : *GlobalVariables::listSaveItem)
            if (item->indexName > 0) {
                listed.insert(item->indexName);
                EXPECT_TRUE(files.count(item->indexName))
                    << "listed design " << item->indexName << " has no file";
            }
        for (int n : files) EXPECT_TRUE(listed.count(n)) << "design file " << n << " not listed";
        for (int k : keepers) EXPECT_TRUE(listed.count(k)) << "design " << k << " was lost";
        if (HasFatalFailure() || HasFailure()) break;
    }
    EXPECT_GE(loops, 200);
    EXPECT_GE(keepers.size(), 20u);
}

}  // namespace
