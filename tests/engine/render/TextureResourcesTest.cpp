// Pictures as resources: found by path without extension, decoded once, sprites with
// their sidecar settings, folders listed in name order, bad files logged.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/FileSystem.h"
#include "engine/platform/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "support/TempDataFolder.h"

namespace {

using namespace engine;

class TextureResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { Resources::SetAssetsPath(folder_.path().string()); }
    void TearDown() override { Resources::SetAssetsPath(""); }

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

TEST(SpriteTest, BorderIsClampedToTheRect) {
    auto texture = std::make_shared<Texture2D>(32, 16);
    auto sprite = Sprite::Create(texture, {8, 0, 16, 8}, {0.5f, 0.5f}, 100, {40, 2, 3, 20});
    EXPECT_EQ(sprite->border(), Vector4(16, 2, 3, 8));
    EXPECT_EQ(sprite->uvRect(), (Rect{0.25f, 0, 0.5f, 0.5f}));
}

}  // namespace
