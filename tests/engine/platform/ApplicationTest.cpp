/*
 * Checks the process-wide settings behind the data folder, the assets folder and the clock. All
 * three are static state, so each test sets what it needs and puts the default back at its end. An
 * empty path means no explicit setting, which lets the data folder fall back to the environment.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Resources.h"
#include "support/TempDataFolder.h"

using engine::Application;
using engine::Resources;
namespace fs = std::filesystem;

namespace {

// Sets or clears an environment variable for one scope.
class EnvVar {
public:
    // The name is kept as a pointer, so it must outlive the object; the literals used here do. The
    // old value is copied, because setenv may overwrite the text getenv returned.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    // A variable that was unset is removed again, not left as an empty string.
    ~EnvVar() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(Application, DataFolderComesFromTheSettingThenTheEnvironmentThenHome) {
    testing_support::TempFolder scratch;
    const fs::path root = scratch.path();
    // Declared after the scratch folder, so the environment is restored before the folder goes.
    // setenv copies the text, so the temporary path may die with this statement.
    EnvVar home("HOME", (root / "home").c_str());
    EnvVar xdg("XDG_DATA_HOME", nullptr);
    EnvVar env("HEELCRAFT_DATA_DIR", nullptr);

    Application::SetPersistentDataPath({});
    EXPECT_EQ(Application::persistentDataPath(), (root / "home/.local/share/heelcraft").string());
    EXPECT_TRUE(fs::is_directory(root / "home/.local/share/heelcraft")) << "created when missing";

    {
        // At the end of the block this puts back the unset state made above. The XDG folder gets
        // "heelcraft" appended, while HEELCRAFT_DATA_DIR below is used as it stands.
        EnvVar xdgSet("XDG_DATA_HOME", (root / "xdg").c_str());
        Application::SetPersistentDataPath({});
        EXPECT_EQ(Application::persistentDataPath(), (root / "xdg/heelcraft").string());
    }
    {
        EnvVar envSet("HEELCRAFT_DATA_DIR", (root / "env").c_str());
        Application::SetPersistentDataPath({});
        EXPECT_EQ(Application::persistentDataPath(), (root / "env").string());

        Application::SetPersistentDataPath((root / "flag").string());
        EXPECT_EQ(Application::persistentDataPath(), (root / "flag").string())
            << "--data-dir wins over the environment";
    }
    Application::SetPersistentDataPath({});
    EXPECT_FALSE(Application::platform().empty());
}

TEST(Resources, TextResourcesAreFoundByPathWithoutExtension) {
    testing_support::TempFolder assets;
    Resources::SetAssetsPath(assets.path().string());
    engine::FileSystem::EnsureFolder(assets.path() / "XML/Language");
    engine::FileSystem::WriteFileAtomic(assets.path() / "XML/Shoes.xml", "<shoes/>");
    engine::FileSystem::WriteFileAtomic(assets.path() / "XML/Shoes.txt", "older copy");
    engine::FileSystem::WriteFileAtomic(assets.path() / "XML/Language/LanguageUK.txt", "hello");

    EXPECT_EQ(Resources::LoadText("XML/Shoes"), "<shoes/>") << ".xml is tried before .txt";
    EXPECT_EQ(Resources::LoadText("XML/Language/LanguageUK"), "hello");
    EXPECT_EQ(Resources::LoadText("XML/Missing"), std::nullopt);
    EXPECT_EQ(Resources::LoadText("../XML/Shoes"), std::nullopt) << "stays in the assets folder";
    // The caller's list replaces the default extensions: Shoes.xml exists but is not asked for,
    // and with no .png the .txt is found.
    EXPECT_EQ(Resources::Resolve("XML/Shoes", {".png", ".txt"}), assets.path() / "XML/Shoes.txt");
    Resources::SetAssetsPath({});
}

TEST(Clock, APinnedClockStandsStillUntilMovedOrReset) {
    using namespace std::chrono;
    const auto noon = sys_days{2024y / March / 1} + 12h;
    engine::Clock::Set(noon);
    EXPECT_EQ(engine::Clock::Now(), noon);
    engine::Clock::Advance(hours(24));
    EXPECT_EQ(engine::Clock::Now(), noon + hours(24));
    engine::Clock::Reset();
    // Noon plus 365 days is 2025-03-01 12:00, far beyond the pinned time plus a day, so only a
    // clock running on real time passes.
    EXPECT_GT(engine::Clock::Now(), noon + hours(24 * 365));
}
