/*
 * Writes a small PNG and a text file with a .png name into a temporary folder, then loads both,
 * and a path with no file, through Parser::GetTextureFormPath. The three outcomes differ: a real
 * picture comes back with its own size and pixels, a missing file gives null, and bytes that are
 * no picture still give a texture.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/FileSystem.h"
#include "engine/render/Texture2D.h"
#include "game/catalogue/Parser.h"

using game::Parser;

TEST(TextureFromFile, ReadsAPictureMissingFilesAndNonImages) {
    const auto folder = std::filesystem::temp_directory_path() / "heelcraft_texture_from_file";
    std::filesystem::create_directories(folder);

    engine::Texture2D picture(3, 2, engine::TextureFormat::RGBA32, false);
    picture.SetPixel(2, 1, engine::Color(1, 0, 0, 1));
    const auto png = picture.EncodeToPNG();
    engine::FileSystem::WriteFileAtomic(
        folder / "p.png", std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    engine::FileSystem::WriteFileAtomic(folder / "broken.png", "not a picture");

    auto loaded = Parser::GetTextureFormPath((folder / "p.png").string());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->width(), 3) << "the decoder takes the picture's size";
    EXPECT_EQ(loaded->height(), 2);
    EXPECT_EQ(loaded->GetPixel(2, 1), engine::Color(1, 0, 0, 1));

    EXPECT_EQ(Parser::GetTextureFormPath((folder / "missing.png").string()), nullptr);

    auto broken = Parser::GetTextureFormPath((folder / "broken.png").string());
    ASSERT_NE(broken, nullptr);
    // A width of 512, not 3, shows that nothing was decoded.
    EXPECT_EQ(broken->width(), 512);
    std::filesystem::remove_all(folder);
}
