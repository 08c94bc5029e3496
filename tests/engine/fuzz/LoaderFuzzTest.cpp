// Inputs that once crashed a loader, corrupted memory or made it ask for gigabytes (found
// by fuzzing and by reading the code), one table per loader. Each is fed the way the game
// feeds it and must end in a logged error naming the file, with the memory it takes
// bounded. The sanitizer build runs the same rows and turns any fault into a failure.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Resources.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneLoader.h"

// --- memory: every C++ allocation of this program is counted -------------------------

namespace {

constexpr std::size_t kMemoryBound = std::size_t{64} << 20;

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

// Each block starts with its size, so delete knows what to take off.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* CountedNew(std::size_t size) {
    // Refused before malloc: a bound far beyond ours must not reach the system.
    if (size > (std::size_t{1} << 40)) throw std::bad_alloc();
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block) throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(block) = size;
    const std::size_t now = liveBytes += size;
    for (std::size_t peak = peakBytes; now > peak && !peakBytes.compare_exchange_weak(peak, now);) {
    }
    return block + kHeader;
}

void CountedDelete(void* p) {
    if (!p) return;
    auto* block = static_cast<unsigned char*>(p) - kHeader;
    liveBytes -= *reinterpret_cast<std::size_t*>(block);
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return CountedNew(size); }
void* operator new[](std::size_t size) { return CountedNew(size); }
void operator delete(void* p) noexcept { CountedDelete(p); }
void operator delete[](void* p) noexcept { CountedDelete(p); }
void operator delete(void* p, std::size_t) noexcept { CountedDelete(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedDelete(p); }

// The libraries' own mallocs are not counted above; under AddressSanitizer any single
// one beyond the bound is a report, and so a failure.
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=64"; }

namespace {

using namespace engine;

const std::filesystem::path kInputs =
    std::filesystem::path(HEELCRAFT_SOURCE_DIR) / "tests" / "engine" / "fuzz" / "inputs";

struct Case {
    const char* file;
    const char* error;  // what the logged error says, after the file's name
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.file; }

// Runs `load` and checks the log and the memory it took.
template <class F>
void ExpectRefused(const Case& c, F&& load) {
    LogCapture log;
    const std::size_t before = liveBytes;
    peakBytes = before;
    load();
    EXPECT_LE(peakBytes - before, kMemoryBound) << "bytes taken at the peak";
    bool found = false;
    for (const LogLine& line : log.lines())
        found |= line.level == LogLevel::Error && line.text.find(c.file) != std::string::npos &&
                 line.text.find(c.error) != std::string::npos;
    EXPECT_TRUE(found) << "no error naming " << c.file << " and saying: " << c.error;
}

class SceneInputs : public ::testing::TestWithParam<Case> {};

TEST_P(SceneInputs, EndInALoggedError) {
    const Case& c = GetParam();
    Scene scene;
    ExpectRefused(c, [&] { SceneLoader::LoadFile((kInputs / c.file).string(), &scene); });
}

INSTANTIATE_TEST_SUITE_P(
    Fuzz, SceneInputs,
    ::testing::Values(Case{"scene-1.xml", "layer='1e14' is not a layer 0..31"},
                      Case{"scene-2.xml", "fontSize='3e9' is out of range for a whole number"},
                      Case{"scene-3.xml", "fontSize='1e30' is out of range for a whole number"}));

class ModelInputs : public ::testing::TestWithParam<Case> {};

// Models come in through a scene file's include, as the game loads them.
TEST_P(ModelInputs, EndInALoggedError) {
    const Case& c = GetParam();
    Scene scene;
    const std::string xml = std::string("<scene><include file=\"") + c.file + "\"/></scene>";
    ExpectRefused(c, [&] { SceneLoader::LoadText(xml, &scene, (kInputs / "game.xml").string()); });
}

INSTANTIATE_TEST_SUITE_P(
    Fuzz, ModelInputs,
    ::testing::Values(
        Case{"model-1.gltf", "node 'Node0': layer 5.333333333333334e+19 is not a layer 0..31"},
        Case{"model-2.gltf",
             "POSITION: 6148914691236517206 elements without a buffer view are more than a "
             "185-byte file can describe"},
        Case{"model-3.gltf",
             "POSITION: 100000000 elements without a buffer view are more than a 175-byte file "
             "can describe"}));

// Odd but valid: a primitive whose accessor holds no elements loads as an empty mesh,
// with nothing logged (reading it once handed memcpy a null target).
TEST(ModelInputsThatLoad, EmptyAccessorGivesAnEmptyMesh) {
    Scene scene;
    LogCapture log;
    SceneLoader::LoadText("<scene><include file=\"model-4.gltf\"/></scene>", &scene,
                          (kInputs / "game.xml").string());
    for (const LogLine& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    GameObject* object = scene.Find("Empty", true);
    ASSERT_NE(object, nullptr);
    const MeshFilter* filter = object->GetComponent<MeshFilter>();
    ASSERT_TRUE(filter && filter->sharedMesh());
    EXPECT_EQ(filter->sharedMesh()->vertexCount(), 0);
}

class ImageInputs : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { Resources::SetAssetsPath(kInputs.string()); }
    void TearDown() override { Resources::SetAssetsPath(""); }
};

// Pictures come in as resources by name, as the game asks for them.
TEST_P(ImageInputs, EndInALoggedErrorAndNoTexture) {
    const Case& c = GetParam();
    std::shared_ptr<Texture2D> texture;
    ExpectRefused(c, [&] {
        texture = Resources::LoadTexture(std::filesystem::path(c.file).stem().string());
    });
    EXPECT_EQ(texture, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Fuzz, ImageInputs,
    ::testing::Values(Case{"image-1.jpg", "image-1.jpg: JPEG: "},
                      Case{"image-2.png", "image-2.png: PNG: "},
                      Case{"image-3.png",
                           "16 × 16711952 pixels with 4 channels are more than the 64 MB"},
                      Case{"image-4.png", "image-4.png: PNG: "}));

}  // namespace
