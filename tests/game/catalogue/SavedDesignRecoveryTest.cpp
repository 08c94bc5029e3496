// The start's repair of the saved designs: an index that cannot be read is kept aside and
// rebuilt from the design files, design files no entry lists come back, and temporary
// files of writes cut short are deleted.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "SavedDesignsFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "game/catalogue/SavedDesignFiles.h"

namespace {

using namespace game;
using namespace saved_designs_testing;

// The files of `folder` whose names begin with `prefix`.
std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
    return found;
}

void SetFileDate(const fs::path& file, std::time_t when) {
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << file;
}

TEST_F(SavedDesignsTest, ASkippedIndexIsKeptAsideAndEveryDesignThatLoadsIsListedAgain) {
    const std::string saved = [] {
        std::string text = "<saves>";
        for (int n = 1; n <= 3; ++n)
            text += "<saveItem indexName='" + std::to_string(n) +
                    "' userName='guest' date='05.03.2024 02:00:00'/>";
        return text + "</saves>";
    }();
    struct Case {
        const char* what;
        std::string index;
    };
    const Case cases[] = {
        {"a truncated index", saved.substr(0, saved.size() / 2)},
        {"a garbled index", "<saves><saveItem indexName='1' \x01\xff\xfe<<</saves>"},
        {"an index of another root", "<designs>" + saved + "</designs>"},
        {"an index past the read limit", "<saves><!--" +
                                             std::string(SavedDesignFiles::kMaxIndexBytes, ' ') +
                                             "-->" + saved.substr(7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildDesign();
        fs::remove_all(Folder());
        GlobalVariables::listSaveItem->clear();
        for (int n = 1; n <= 3; ++n) Parser::SaveCurrentDesign(n);
        // Saved in the order 3, 1, 2; the rebuilt list follows the files' dates.
        for (auto [n, when] : {std::pair{3, 1700000000}, {1, 1700000100}, {2, 1700000200}})
            SetFileDate(Folder() / ("guest_" + std::to_string(n) + ".xml"), when);
        // A design file that does not load is not listed.
        engine::FileSystem::WriteFileAtomic(Folder() / "guest_9.xml", "<shoes");
        engine::FileSystem::WriteFileAtomic(Folder() / "StartSave.xml", c.index);

        engine::LogCapture log;
        Start();
        EXPECT_EQ(PlayerDesigns(), (std::vector<int>{3, 1, 2}));
        EXPECT_TRUE(log.Contains("listed 3 design files")) << ::testing::PrintToString(log.texts());
        EXPECT_TRUE(log.Contains("guest_9.xml is not listed again"));
        const auto aside = FilesStartingWith(Folder(), "StartSave.xml.skipped-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadText(aside[0]) == c.index) << "the player's file is kept as it was";
        const auto& first = *GlobalVariables::listSaveItem->front();
        EXPECT_EQ(
            SavedDesignFiles::FormatDate(first.date),
            SavedDesignFiles::FormatDate(SavedDesignFiles::FileDate(Folder() / "guest_3.xml")));

        // One more save, then a start: all four.
        BuildDesign();
        Parser::SaveCurrentDesign(4);
        engine::LogCapture next;
        Start();
        EXPECT_EQ(PlayerDesigns(), (std::vector<int>{3, 1, 2, 4}));
        EXPECT_FALSE(next.Contains("skipped")) << ::testing::PrintToString(next.texts());
        EXPECT_FALSE(next.Contains("design files the index did not name"));
    }
}

TEST_F(SavedDesignsTest, AnIndexOfFourteenThousandDesignsReadsBackWhole) {
    auto& list = *GlobalVariables::listSaveItem;
    list.erase(
        std::remove_if(list.begin(), list.end(), [](const auto& s) { return s->indexName > 0; }),
        list.end());
    for (int n = 1; n <= 14000; ++n)
        list.insert(list.begin() + (n - 1),
                    std::make_shared<SaveItem>(n, "guest", SavedDesignFiles::Now()));
    Parser::SaveSaveItems(nullptr);
    EXPECT_GT(fs::file_size(Folder() / "StartSave.xml"), 1u << 20);
    engine::LogCapture log;
    Parser::ParseSaveItems();
    EXPECT_EQ(PlayerDesigns().size(), 14000u);
    EXPECT_FALSE(log.Contains("skipped")) << ::testing::PrintToString(log.texts());
}

TEST_F(SavedDesignsTest, AtStartUnfinishedWritesGoAndUnlistedDesignsComeBack) {
    BuildDesign();
    Parser::SaveCurrentDesign(1);
    Parser::SaveCurrentDesign(2);
    // A kill after design 2's file and before the index listed it.
    const std::string onlyOne =
        "<saves><saveItem indexName='1' userName='guest' date='05.03.2024 02:00:00'/></saves>";
    engine::FileSystem::WriteFileAtomic(Folder() / "StartSave.xml", onlyOne);
    // A design of another user name comes back; a name the game never writes does not.
    fs::copy_file(Folder() / "guest_1.xml", Folder() / "my_name_7.xml");
    fs::copy_file(Folder() / "guest_1.xml", Folder() / "guest_05.xml");
    engine::FileSystem::EnsureFolder(Folder() / "thumbnails");

    const std::string killed = ".tmp" + std::to_string(::getpid() + 1) + "_3";
    const std::string ours = ".tmp" + std::to_string(::getpid()) + "_3";
    const fs::path stray[] = {Folder() / ("guest_3.xml" + killed),
                              Folder() / ("StartSave.xml" + killed),
                              Folder() / "thumbnails" / ("guest_2.png" + killed),
                              data_.path() / ("SaveForShareInstagram.png" + killed)};
    const fs::path kept[] = {Folder() / ("guest_4.xml" + ours), Folder() / "notes.tmp",
                             Folder() / "guest_1.xml.tmpx_1", data_.path() / "a.tmp12"};
    for (const fs::path& p : stray) engine::FileSystem::WriteFileAtomic(p, "half");
    for (const fs::path& p : kept) engine::FileSystem::WriteFileAtomic(p, "keep");

    engine::LogCapture log;
    Start();
    for (const fs::path& p : stray) EXPECT_FALSE(fs::exists(p)) << p;
    for (const fs::path& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
    EXPECT_TRUE(log.Contains("deleted the unfinished write"))
        << ::testing::PrintToString(log.texts());
    std::vector<std::string> listed;
    for (const auto& item : *GlobalVariables::listSaveItem)
        if (item->indexName > 0)
            listed.push_back(SavedDesignFiles::Stem(*item->userName, item->indexName));
    std::sort(listed.begin() + 1, listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"guest_1", "guest_2", "my_name_7"}))
        << "guest_05.xml is no name the game writes";
    EXPECT_NE(ReadText(Folder() / "StartSave.xml").find("indexName=\"2\""), std::string::npos)
        << "the index lists it again";
    // The samples still come after the player's designs.
    ASSERT_GT(GlobalVariables::listSaveItem->size(), 3u);
    EXPECT_LT((*GlobalVariables::listSaveItem)[3]->indexName, 1);
}

}  // namespace
