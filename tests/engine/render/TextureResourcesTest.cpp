// Pictures as resources: found by path without extension, decoded once, sprites with
// their sidecar settings, folders listed in name order, bad files logged; a bounded cache
// that never lets go of a picture in use and gives back the same pixels after letting go.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "engine/platform/FileSystem.h"
#include "engine/platform/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "support/TempDataFolder.h"

namespace {

using namespace engine;

class TextureResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetAssetsPath(folder_.path().string());
        budget_ = Resources::pictureCacheBudget();
        Resources::SetPictureCacheBudget(0);  // what earlier tests left goes
    }
    void TearDown() override {
        Resources::SetPictureCacheBudget(budget_);
        Resources::SetAssetsPath("");
    }

    void WritePicture(const std::string& relative, int width, int height, const Color& color) {
        Texture2D t(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) t.SetPixel(x, y, color);
        const auto png = t.EncodeToPNG();
        Write(relative, std::string(png.begin(), png.end()));
    }
    void Write(const std::string& relative, const std::string& bytes) {
        const auto path = folder_.path() / relative;
        FileSystem::EnsureFolder(path.parent_path());
        FileSystem::WriteFileAtomic(path, bytes);
    }

    testing_support::TempFolder folder_;
    std::size_t budget_ = 0;
};

TEST_F(TextureResourcesTest, TextureLoadsByPathWithoutExtensionOnceAndIsShared) {
    WritePicture("Textures/thumb_diffuse_3.png", 4, 2, Colors::green);
    auto first = Resources::LoadTexture("Textures/thumb_diffuse_3");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), 4);
    EXPECT_EQ(first->GetPixel(3, 1), Colors::green);
    EXPECT_EQ(first->name(), "thumb_diffuse_3");
    EXPECT_EQ(Resources::LoadTexture("Textures/thumb_diffuse_3"), first);
}

TEST_F(TextureResourcesTest, MissingBrokenOrEscapingPathsGiveNone) {
    Write("Textures/broken.png", "not a picture");
    WritePicture("outside.png", 1, 1, Colors::red);
    EXPECT_EQ(Resources::LoadTexture("Textures/none"), nullptr);
    EXPECT_EQ(Resources::LoadTexture("Textures/broken"), nullptr);
    EXPECT_EQ(Resources::LoadTexture("../outside"), nullptr);
    EXPECT_EQ(Resources::LoadSprite("Textures/none"), nullptr);
    EXPECT_TRUE(Resources::LoadAllSprites("../").empty());
}

TEST_F(TextureResourcesTest, SpriteCoversItsPictureWithSidecarBorderAndPivot) {
    WritePicture("UI/ButtonPink.png", 64, 32, Colors::white);
    Write("UI/ButtonPink.sprite", "# sliced button\nborder 10 8 12 6\npivot 0 1\nnonsense\n");
    auto sprite = Resources::LoadSprite("UI/ButtonPink");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect(), (Rect{0, 0, 64, 32}));
    EXPECT_EQ(sprite->uvRect(), (Rect{0, 0, 1, 1}));
    EXPECT_EQ(sprite->border(), Vector4(10, 8, 12, 6));
    EXPECT_EQ(sprite->pivot(), Vector2(0, 1));
    EXPECT_EQ(sprite->name(), "ButtonPink");
    EXPECT_EQ(Resources::LoadSprite("UI/ButtonPink"), sprite);
    // The sprite shares the texture resource of the same picture.
    EXPECT_EQ(sprite->texture(), Resources::LoadTexture("UI/ButtonPink"));
}

TEST_F(TextureResourcesTest, LoadAllSpritesListsThePicturesOfOneFolderInNameOrder) {
    WritePicture("Screens/b.png", 2, 2, Colors::red);
    WritePicture("Screens/a.png", 2, 2, Colors::red);
    WritePicture("Screens/inner/c.png", 2, 2, Colors::red);
    Write("Screens/notes.txt", "not a picture");
    Write("Screens/z.png", "broken");
    std::vector<std::string> names;
    for (const auto& s : Resources::LoadAllSprites("Screens")) names.push_back(s->name());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
}

TEST_F(TextureResourcesTest, PicturesInUseStayTheOnesAskedForWhateverTheBudget) {
    WritePicture("UI/Held.png", 8, 8, Colors::red);
    WritePicture("UI/SpriteOnly.png", 8, 8, Colors::green);
    for (int i = 0; i < 5; ++i)
        WritePicture("UI/Other" + std::to_string(i) + ".png", 8, 8, Colors::blue);
    const auto held = Resources::LoadTexture("UI/Held");
    const auto sprite = Resources::LoadSprite("UI/SpriteOnly");
    const std::weak_ptr<Texture2D> spriteTexture = sprite->texture();
    std::vector<std::weak_ptr<Texture2D>> others;
    for (int i = 0; i < 5; ++i)
        others.push_back(Resources::LoadTexture("UI/Other" + std::to_string(i)));
    // With no budget a picture nobody holds goes at the next request.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(others[i].expired()) << i;
    EXPECT_EQ(Resources::LoadTexture("UI/Other4"), others[4].lock()) << "the last asked for stays";
    EXPECT_EQ(Resources::LoadTexture("UI/Held"), held);
    EXPECT_EQ(Resources::LoadSprite("UI/SpriteOnly"), sprite);
    EXPECT_EQ(Resources::LoadTexture("UI/SpriteOnly"), spriteTexture.lock())
        << "a sprite in use holds its texture in use";
    EXPECT_EQ(held->GetPixel(4, 4), Colors::red);
}

TEST_F(TextureResourcesTest, UnusedPicturesAreKeptMostRecentFirstWithinTheBudget) {
    constexpr int kPictures = 6;
    std::vector<Color> colors;
    for (int i = 0; i < kPictures; ++i) {
        colors.emplace_back(i / 8.0f, 1 - i / 8.0f, 0.5f, 1);
        WritePicture("Screens/p" + std::to_string(i) + ".png", 32, 16, colors.back());
    }
    // Room for a little over two of them (each its file and its pixels with their levels).
    Resources::SetPictureCacheBudget(1u << 20);
    std::size_t each = 0;
    {
        Resources::LoadTexture("Screens/p0");
        each = Resources::unusedPictureBytes();
    }
    ASSERT_GT(each, 32u * 16 * 4);
    Resources::SetPictureCacheBudget(each * 5 / 2);
    std::vector<std::weak_ptr<Texture2D>> seen;
    std::vector<std::vector<std::uint8_t>> pixels;
    for (int i = 0; i < kPictures; ++i) {
        const auto t = Resources::LoadTexture("Screens/p" + std::to_string(i));
        ASSERT_NE(t, nullptr);
        seen.push_back(t);
        pixels.push_back(t->GetRawTextureData());
        EXPECT_LE(Resources::unusedPictureBytes(), Resources::pictureCacheBudget());
    }
    std::vector<bool> kept;
    for (const auto& w : seen) kept.push_back(!w.expired());
    EXPECT_EQ(kept, (std::vector<bool>{false, false, false, false, true, true}));

    // Asking for the older kept one makes it the most recent: the next newcomer pushes out
    // the other.
    EXPECT_EQ(Resources::LoadTexture("Screens/p4"), seen[4].lock());
    const auto back = Resources::LoadTexture("Screens/p0");
    EXPECT_FALSE(seen[4].expired());
    EXPECT_TRUE(seen[5].expired());
    // A picture let go and asked for again comes back as it was.
    EXPECT_EQ(back->GetRawTextureData(), pixels[0]);
    EXPECT_EQ(back->GetPixel(3, 3), Color32::FromColor(colors[0]).ToColor());
    EXPECT_EQ(back->name(), "p0");

    // A screen that closes lets go of all its pictures at once: the next request, even for
    // a picture already here, brings the cache back within its budget.
    {
        std::vector<std::shared_ptr<Texture2D>> screen;
        for (int i = 0; i < kPictures; ++i)
            screen.push_back(Resources::LoadTexture("Screens/p" + std::to_string(i)));
    }
    EXPECT_GT(Resources::unusedPictureBytes(), Resources::pictureCacheBudget());
    EXPECT_NE(Resources::LoadTexture("Screens/p5"), nullptr);
    EXPECT_LE(Resources::unusedPictureBytes(), Resources::pictureCacheBudget());
}

TEST(SpriteTest, BorderIsClampedToTheRect) {
    auto texture = std::make_shared<Texture2D>(32, 16);
    auto sprite = Sprite::Create(texture, {8, 0, 16, 8}, {0.5f, 0.5f}, 100, {40, 2, 3, 20});
    EXPECT_EQ(sprite->border(), Vector4(16, 2, 3, 8));
    EXPECT_EQ(sprite->uvRect(), (Rect{0.25f, 0, 0.5f, 0.5f}));
}

}  // namespace
