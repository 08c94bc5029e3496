// The desktop plug-in's URL opener and share targets: which addresses may reach the system,
// that none is opened without a window, and the shared picture's copy in the share folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/DesktopNativePlugin.h"
#include "engine/platform/FileSystem.h"
#include "support/TempDataFolder.h"

using namespace engine;

TEST(UrlOpener, OnlyWebAndMailAddressesWithoutBlanksAreOpenable) {
    struct Case {
        const char* url;
        bool openable;
    };
    // The scheme matches in either case, and a web address needs // with a host right behind it.
    // Other schemes, a blank or newline inside, and a leading dash are refused.
    const Case cases[] = {
        {"https://heelcraft.example/privacy", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/a?b=c#d", true},
        {"mailto:privacy@heelcraft.example", true},
        {"fb://page/12345", false},  // an app scheme
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},  // no host
        {"https:example.com", false},
        {"https:///path", false},
        {"mailto:", false},
        {"https://a.example/x y", false},  // a blank: one argument must stay one
        {"https://a.example/\n--help", false},
        {"-https://a.example", false},
        {"", false},
        {"null", false},
    };
    for (const Case& c : cases) EXPECT_EQ(NativePlugin::IsOpenableURL(c.url), c.openable) << c.url;
}

TEST(UrlOpener, WithoutAWindowEveryAddressIsRecordedAndNoneOpened) {
    LogCapture log;
    // The recorded addresses are static and outlive the plug-in, so leftovers would break the
    // exact comparison below; they are cleared again at the end.
    NativePlugin::ClearOpenedURLs();
    DesktopNativePlugin plugin;
    EXPECT_FALSE(plugin.OpenURL("https://heelcraft.example/privacy")) << "no display here";
    EXPECT_FALSE(plugin.OpenURL("fb://page/1"));
    // A refused address is recorded as well, in call order; the log lines tell the two outcomes
    // apart.
    EXPECT_EQ(NativePlugin::openedURLs(),
              (std::vector<std::string>{"https://heelcraft.example/privacy", "fb://page/1"}));
    EXPECT_TRUE(log.Contains("recorded, not opened"));
    EXPECT_TRUE(log.Contains("'fb://page/1' is not an http, https or mailto address"));
    NativePlugin::ClearOpenedURLs();
}

TEST(DesktopShare, ThePictureIsCopiedUnderADatedNameIntoTheDataFoldersShareFolder) {
    testing_support::TempDataFolder data;
    LogCapture log;
    // A fixed clock makes the dated name predictable and puts both shares in one second, which
    // forces the -2 suffix.
    Clock::Set(Clock::TimePoint(std::chrono::seconds(1772366400)));
    const std::filesystem::path picture = data.path() / "SaveForShareInstagram.png";
    const char raw[] = "\x89PNG\r\n\x1a\n square picture \0 with a zero";
    // Built from raw alone, the string would stop at the inner zero; the length minus one drops
    // just the literal's terminator.
    const std::string bytes(raw, sizeof raw - 1);  // the zero inside is part of it
    FileSystem::WriteFileAtomic(picture, bytes);

    DesktopNativePlugin plugin;
    EXPECT_EQ(DesktopNativePlugin::ShareFolder(), data.path() / "shared") << "headless";
    plugin.Call("ShareToAll", {picture.string(), ""});
    plugin.Call("ShareToTwitter", {picture.string(), ""});  // the same second: a second name

    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(data.path() / "shared"))
        copies.push_back(entry.path());
    // Directory order is unspecified. Once sorted, the second share comes first, since '-' in
    // "-2.png" orders before the '.' of ".png".
    std::sort(copies.begin(), copies.end());
    ASSERT_EQ(copies.size(), 2u) << "no temporary file left behind";
    std::tm local{};
    // The name carries local time, so the expected stem takes the same clock through localtime_r
    // and holds in whatever zone the test runs.
    const std::time_t t = std::chrono::system_clock::to_time_t(Clock::Now());
    localtime_r(&t, &local);
    char stem[64];
    std::strftime(stem, sizeof stem, "Heelcraft-%Y-%m-%d-%H%M%S", &local);
    EXPECT_EQ(copies[0].filename(), std::string(stem) + "-2.png");
    EXPECT_EQ(copies[1].filename(), std::string(stem) + ".png");
    for (const auto& copy : copies) EXPECT_EQ(FileSystem::ReadFile(copy), bytes);
    EXPECT_TRUE(log.Contains("Share: the picture is in " + copies[1].string()));

    // A missing picture gives an empty path and a log line. Neither it nor the unknown method
    // below may add a file, hence the final count of 2.
    EXPECT_TRUE(DesktopNativePlugin::SharePicture(data.path() / "missing.png").empty());
    EXPECT_TRUE(log.Contains("Share: no picture at"));
    plugin.Call("ShareToMoon", {picture.string(), ""});
    EXPECT_TRUE(log.Contains("no method 'ShareToMoon'"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.path() / "shared"),
                            std::filesystem::directory_iterator()),
              2);
    Clock::Reset();
}
