/*
 * Checks whole-file reads and writes in a real temporary folder, and the join that keeps a name
 * under its base. File failures arrive as std::runtime_error and refused names as
 * std::invalid_argument, so callers can tell them apart.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/FileSystem.h"
#include "support/TempDataFolder.h"

using engine::FileSystem;
namespace fs = std::filesystem;

TEST(FileSystem, WriteFileAtomicReplacesTheFileAndLeavesNoTemporaryBehind) {
    testing_support::TempDataFolder folder;
    const fs::path target = folder.path() / "StartSave.xml";
    FileSystem::WriteFileAtomic(target, "old");
    FileSystem::WriteFileAtomic(target, "new text");
    EXPECT_EQ(FileSystem::ReadFile(target), "new text");
    // One entry is the target itself; a temporary file left by either write would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST(FileSystem, WriteIntoAMissingFolderThrowsNamingThePath) {
    testing_support::TempDataFolder folder;
    const fs::path target = folder.path() / "missing" / "a.xml";
    try {
        FileSystem::WriteFileAtomic(target, "x");
        // Reached only when the write did not throw; FAIL also returns from the test.
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(target.string()), std::string::npos) << e.what();
    }
    EXPECT_THROW(FileSystem::ReadFile(target), std::runtime_error);
}

TEST(FileSystem, ReadFileGivesEveryByteAndRefusesAFolder) {
    testing_support::TempDataFolder folder;
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{(1 << 20) + 3}}) {
        std::string bytes(size, '\0');
        // 251 is prime, so the bytes run through all values 0 to 250 before repeating: 0, 131, 11
        // and so on. That includes zero bytes and values above 127, and the period of 251 does not
        // line up with power-of-two blocks, so a lost or repeated block shows.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 131 % 251);
        const fs::path file = folder.path() / ("f" + std::to_string(size));
        FileSystem::WriteFileAtomic(file, bytes);
        EXPECT_EQ(FileSystem::ReadFile(file), bytes) << size << " bytes";
    }
    EXPECT_THROW(FileSystem::ReadFile(folder.path()), std::runtime_error);
}

TEST(FileSystem, JoinUnderKeepsNamesInsideTheirFolder) {
    const fs::path base = "/data";
    struct Case {
        const char* name;
        bool allowed;
    };
    // "a/../../b" enters a, returns to the base and then climbs above it. An absolute name is
    // refused because path's operator/ would drop the base altogether.
    for (const Case& c :
         {Case{"guest_1.xml", true}, Case{"SAVED_DESIGNS/thumbnails/guest_1.png", true},
          Case{"savedXML/Shoes.xml", true}, Case{"", false}, Case{"..", false},
          Case{"../prefs.sqlite", false}, Case{"a/../../b", false}, Case{"/etc/passwd", false},
          Case{"guest/../../x", false}}) {
        if (c.allowed) {
            EXPECT_EQ(FileSystem::JoinUnder(base, c.name), base / c.name) << c.name;
        } else {
            EXPECT_THROW(FileSystem::JoinUnder(base, c.name), std::invalid_argument) << c.name;
        }
    }
}
