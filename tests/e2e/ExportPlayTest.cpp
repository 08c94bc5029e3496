// The 3D export played through the game (plays/export.play): from the finished-design
// screen, from two cards of the Load screen, the last in German. Each copy beside the share
// pictures holds the design it was made from, and the Load screen's exports leave the
// design on the stand as it was. Its pictures land in the build folder's export/.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameStart.h"
#include "engine/automation/Script.h"
#include "engine/platform/FileSystem.h"
#include "support/HeadlessGame.h"

namespace {

namespace fs = std::filesystem;

bool ModelBuilt() { return fs::exists(HEELCRAFT_ASSETS_DIR "/models/shoe.glb"); }

class InFolder {
public:
    explicit InFolder(const fs::path& folder) : before_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~InFolder() { fs::current_path(before_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    fs::path before_;
};

// The asset's design extras as the file has them (the JSON chunk, no spaces).
std::string DesignOf(const fs::path& glb) {
    const std::string bytes = engine::FileSystem::ReadFile(glb);
    const std::size_t at = bytes.find("\"extras\":{\"backUpper\"");
    return at == std::string::npos ? std::string() : bytes.substr(at, bytes.find('}', at) - at);
}

TEST(ExportPlay, TheFinishedDesignAndTwoSavedOnesBecomeFilesBesideTheSharePictures) {
    if (!ModelBuilt()) GTEST_SKIP() << "model not built";
    HEADLESS_GAME(game, 1280, 720);
    const fs::path build = fs::path(HEELCRAFT_ASSETS_DIR).parent_path();
    fs::remove_all(build / "export");
    fs::create_directories(build / "export");
    std::string error;
    const auto script = engine::Script::Load(
        std::string(HEELCRAFT_SOURCE_DIR) + "/tests/e2e/plays/export.play", error);
    ASSERT_TRUE(script) << error;

    ASSERT_TRUE(app::StartGame());
    {
        const InFolder inBuild(build);
        const engine::ScriptResult r = script->Run(game.driver());
        ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.message;
    }
    EXPECT_EQ(game.log().Count("Exception in"), 0);

    const fs::path shared = game.dataFolder() / "shared";
    const std::string first = DesignOf(shared / "Heelcraft-2026-03-01-100000.glb");
    const std::string second = DesignOf(shared / "Heelcraft-2026-03-01-100000-2.glb");
    const std::string third = DesignOf(shared / "Heelcraft-2026-03-01-100000-3.glb");
    EXPECT_NE(first.find("\"kind\":\"regular\""), std::string::npos) << first;
    EXPECT_NE(second.find("\"kind\":\"boots\""), std::string::npos) << second;
    EXPECT_NE(third, second) << "each card exports its own design";
    // The data folder's file is the last export.
    EXPECT_EQ(engine::FileSystem::ReadFile(game.dataFolder() / "SaveForExport.glb"),
              engine::FileSystem::ReadFile(shared / "Heelcraft-2026-03-01-100000-3.glb"));
}

}  // namespace
