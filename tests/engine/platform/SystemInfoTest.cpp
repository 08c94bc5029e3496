#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/SystemInfo.h"

namespace {

using engine::SystemInfo;

TEST(SystemInfoTest, MemTotalIsReadInMegabytes) {
    struct Case {
        const char* text;
        int megabytes;
    };
    // 16303452 kB / 1024 is 15921.3, cut to 15921; a missing or unreadable total gives 0.
    const Case cases[] = {
        {"MemTotal:       16303452 kB\nMemFree:  1 kB\n", 15921},
        {"MemFree:         1000 kB\nMemTotal:  665600 kB\n", 650},
        {"MemFree: 1000 kB\n", 0},
        {"MemTotal: lots\n", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemInfo::ParseMemTotalMegabytes(c.text), c.megabytes) << c.text;
}

TEST(SystemInfoTest, ThisMachineReportsItsMemoryAndPlatform) {
    EXPECT_GT(SystemInfo::systemMemorySize(), 64);
    EXPECT_EQ(SystemInfo::operatingSystem(), "Linux");
}

// Pages written in private memory count; a file's pages read through a mapping do not.
TEST(SystemInfoTest, PrivateResidentMemoryCountsWrittenPagesAndNotAMappedFile) {
    constexpr std::size_t kSize = 32u << 20;
    const std::string path =
        (std::filesystem::temp_directory_path() / "heelcraft-private-resident.bin").string();
    std::ofstream(path, std::ios::binary) << std::string(kSize, 'x');
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    void* mapped = mmap(nullptr, kSize, PROT_READ, MAP_PRIVATE, fileno(file), 0);
    ASSERT_NE(mapped, MAP_FAILED);
    const std::size_t before = SystemInfo::privateResidentBytes();
    ASSERT_GT(before, 0u);
    long sum = 0;
    for (std::size_t i = 0; i < kSize; i += 4096) sum += static_cast<const char*>(mapped)[i];
    EXPECT_EQ(sum, static_cast<long>(kSize / 4096) * 'x');
    const std::size_t afterFile = SystemInfo::privateResidentBytes();
    EXPECT_LT(afterFile, before + kSize / 4) << "a file's pages are not the process's own";

    void* own = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(own, MAP_FAILED);
    std::memset(own, 1, kSize);
    EXPECT_GT(SystemInfo::privateResidentBytes(), afterFile + kSize * 3 / 4);
    munmap(own, kSize);
    munmap(mapped, kSize);
    std::fclose(file);
    std::filesystem::remove(path);
}

}  // namespace
