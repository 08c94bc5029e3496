// Every file the game writes is renamed into place and then its folder is synced, so a
// power cut after the save cannot take the rename back. Watched with strace on the real
// game saving a design (its file, the index, the thumbnail) and sharing it (the two share
// pictures).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "support/RunGame.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSaveAndShare = R"(wait-for /UiCanvasMainMenu/MainMenu 20
tap-object /UiCanvasMainMenu/MainMenu/NewDesignButton
wait-for /UiCanvasMainMenu/BuildMode1
seconds 0.5
tap-object /UiCanvasMainMenu/BuildMode1/Choices/RegularButton
wait-for /UiCanvasMainMenu/BuildMode1.5
seconds 0.5
tap-object /UiCanvasMainMenu/BuildMode1.5/Choices/HighHeelsButton
wait-for /UiCanvasMainMenu/BuildMode2
seconds 0.5
tap-object /UiCanvasMainMenu/BuildMode2/NextButton
wait-for /UiCanvasMainMenu/BuildMode3.5
seconds 0.5
tap-object /UiCanvasMainMenu/BuildMode3.5/NextButton
wait-for /UiCanvasMainMenu/BuildMode3
seconds 0.5
tap-object /UiCanvasMainMenu/BuildMode3/NextButton
wait-for /UiCanvasMainMenu/BuildMode4
seconds 1
tap-object /UiCanvasMainMenu/BuildMode4/SaveButton
frames 4
expect-file SAVED_DESIGNS/thumbnails/guest_1.png
tap-object /UiCanvasMainMenu/BuildMode4/ShareButton
wait-for /UiCanvasMainMenu/BuildMode4/SharePicture
seconds 1
tap-object /UiCanvasMainMenu/BuildMode4/SharePicture/Panel/ShareNowButton
wait-for /UiCanvasMainMenu/TextShare
seconds 0.6
tap-object /UiCanvasMainMenu/TextShare/Background/MenuHolder/MenuGrid/ShareInstagramButton
seconds 0.6
expect-log Share: the picture is in
)";

std::string LeakCheckOff() {
    const char* options = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (options ? std::string(options) + ":" : "") +
           "detect_leaks=0";
}

TEST(DurableWrites, EveryRenameOfASaveIsFollowedByASyncOfItsFolder) {
    if (testing_support::RunGame({}, {"strace", "-V"}).output.find("strace") == std::string::npos)
        GTEST_SKIP() << "no strace (scripts/setup installs it)";
    testing_support::TempFolder work;
    const fs::path data = work.path() / "data", script = work.path() / "save.play",
                   trace = work.path() / "trace.txt";
    fs::create_directory(data);
    std::ofstream(script) << kSaveAndShare;
    const auto run =
        testing_support::RunGame({"--headless", "--size", "640x360", "--data-dir", data.string(),
                                  "--script", script.string()},
                                 // The leak check of a sanitizer build cannot run under a tracer.
                                 {"env", LeakCheckOff(), "strace", "-f", "-y", "-qq", "-e",
                                  "trace=rename,renameat,renameat2,fsync", "-o", trace.string()});
    ASSERT_EQ(run.status, 0) << run.output;

    // Per process: the folders a rename is waiting to see synced.
    // strace pads a short pid to its column: "1579  rename(...".
    const std::regex renamed(R"re(^(\d+) +rename\w*\(.*"([^"]+)"\) = 0)re");
    const std::regex synced(R"re(^(\d+) +fsync\(\d+<([^>]+)>\) = 0)re");
    std::map<std::string, std::string> waiting;  // pid -> the folder of its last rename
    std::set<std::string> renamedFiles, unsynced;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, renamed)) {
            if (waiting.count(m[1])) unsynced.insert(waiting[m[1]]);
            const fs::path target = m[2].str();
            renamedFiles.insert(fs::relative(target, data).string());
            waiting[m[1]] = target.parent_path().string();
        } else if (std::regex_search(line, m, synced) && waiting.count(m[1]) &&
                   waiting[m[1]] == m[2].str()) {
            waiting.erase(m[1]);
        }
    }
    for (const auto& [pid, folder] : waiting) unsynced.insert(folder);
    for (const char* file : {"SAVED_DESIGNS/guest_1.xml", "SAVED_DESIGNS/StartSave.xml",
                             "SAVED_DESIGNS/thumbnails/guest_1.png",
                             "SaveForShareFacebookTwiter.png", "SaveForShareInstagram.png"})
        EXPECT_TRUE(renamedFiles.count(file)) << file << " was not renamed into place";
    EXPECT_TRUE(unsynced.empty()) << "renames without a sync of the folder in "
                                  << ::testing::PrintToString(unsynced);
}

}  // namespace
