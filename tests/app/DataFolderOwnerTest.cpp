// One game owns a data folder at a time: a second start on a folder in use says so and
// stops without writing a byte there.
#include <gtest/gtest.h>

#include <map>

#include "engine/platform/Application.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/FileSystem.h"
#include "support/RunGame.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunGame;

// Every file below `folder` with its size, date and bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        std::string& entry = files[fs::relative(e.path(), folder).string()];
        if (!e.is_regular_file()) continue;
        entry = std::to_string(e.last_write_time().time_since_epoch().count()) + " " +
                engine::FileSystem::ReadFile(e.path());
    }
    return files;
}

TEST(DataFolderOwner, ASecondGameOnTheFolderSaysSoAndWritesNothing) {
    testing_support::TempFolder data;
    const std::vector<std::string> start = {"--headless", "--data-dir", data.path().string(),
                                            "--frames", "30"};
    // A first start fills the folder: the preferences and the saved-design folders.
    ASSERT_EQ(RunGame(start).status, 0);
    ASSERT_TRUE(fs::exists(data.path() / "prefs.sqlite"));
    engine::FileSystem::EnsureFolder(data.path() / "SAVED_DESIGNS");
    engine::FileSystem::WriteFileAtomic(data.path() / "SAVED_DESIGNS/StartSave.xml", "<saves");
    const auto before = Snapshot(data.path());

    // This process plays the first game, holding the folder.
    std::string why;
    ASSERT_TRUE(engine::DataFolderLock::Acquire(data.path(), why)) << why;
    const auto second = RunGame(start);
    EXPECT_EQ(second.status, 3) << second.output;
    EXPECT_NE(
        second.output.find("another Heelcraft is using the data folder " + data.path().string()),
        std::string::npos)
        << second.output;
    EXPECT_EQ(Snapshot(data.path()), before) << "the second game wrote into the folder";

    // Once the folder is free, a start uses it again (and the broken index is set aside:
    // the snapshot above would have seen that).
    engine::DataFolderLock::Release();
    EXPECT_EQ(RunGame(start).status, 0);
    EXPECT_NE(Snapshot(data.path()), before);
}

TEST(DataFolderOwner, TheLockIsOneProcessesAndGoesWithIt) {
    testing_support::TempFolder a, b;
    std::string why;
    ASSERT_TRUE(engine::DataFolderLock::Acquire(a.path(), why)) << why;
    EXPECT_TRUE(engine::DataFolderLock::Acquire(a.path(), why)) << "held already";
    // A child process is another game: folder a is taken, folder b is free.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::DataFolderLock::Release();  // the child's copy of the parent's descriptor
        std::string childWhy;
        const bool takenA = !engine::DataFolderLock::Acquire(a.path(), childWhy);
        const bool freeB = engine::DataFolderLock::Acquire(b.path(), childWhy);
        _exit(takenA && freeB ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Moving to folder b lets a go.
    ASSERT_TRUE(engine::DataFolderLock::Acquire(b.path(), why)) << why;
    const pid_t other = fork();
    if (other == 0) _exit(engine::DataFolderLock::Acquire(a.path(), why) ? 0 : 1);
    waitpid(other, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    engine::DataFolderLock::Release();
}

}  // namespace
