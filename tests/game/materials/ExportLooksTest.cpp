// ExportLooks: a slot's look as an outside viewer gets it, texel for texel what the slot
// shader draws (mix of the two colours by R, shaded by G, holes from A), its metal and
// gloss as metallic-roughness, and colours without a picture made linear.
#include "game/materials/ExportLooks.h"

#include <gtest/gtest.h>

#include "engine/render/ColorSpace.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "game/materials/SlotLooks.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Material;
using engine::Texture2D;

std::shared_ptr<Texture2D> Diffuse(const std::vector<Color32>& texels, bool alpha) {
    auto t = std::make_shared<Texture2D>(
        static_cast<int>(texels.size()), 1,
        alpha ? engine::TextureFormat::RGBA32 : engine::TextureFormat::RGB24, false);
    t->SetPixels32(texels);
    return t;
}

TEST(ExportLooks, TheBakedPictureIsWhatTheSlotShaderDraws) {
    Material m("ShoeOutsideMaterial");
    m.SetColor("_Color1", {1, 0, 0, 1});
    m.SetColor("_Color2", {0, 0, 1, 1});
    m.SetTexture("_Diffuse",
                 Diffuse({{0, 255, 255, 255}, {255, 128, 0, 255}, {128, 255, 0, 255}}, false));
    m.SetTextureScale("_Diffuse", {1.6f, 2});
    m.SetFloat("_Shininess", 0.85f);
    const engine::ExportLook look = game::ExportLooks::LookOf(m);
    EXPECT_EQ(look.name, "Outside");
    ASSERT_TRUE(look.baseColorTexture);
    const auto texels = look.baseColorTexture->GetPixels32();
    const struct {
        Color32 want;
        const char* why;
    } rows[] = {
        {{255, 0, 0, 255}, "R 0: the first colour, G full"},
        {{0, 0, 128, 255}, "R 1: the second colour, G half"},
        {{127, 0, 128, 255}, "R half: halfway"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].why);
        EXPECT_NEAR(texels[i].r, rows[i].want.r, 1);
        EXPECT_NEAR(texels[i].g, rows[i].want.g, 1);
        EXPECT_NEAR(texels[i].b, rows[i].want.b, 1);
    }
    EXPECT_FALSE(look.cutout);
    EXPECT_EQ(look.baseColor, engine::Colors::white) << "the picture carries the colour";
    EXPECT_EQ(look.tiling, (engine::Vector2{1.6f, 2}));
    EXPECT_FLOAT_EQ(look.metallic, 0);
    EXPECT_NEAR(look.roughness, 0.15f, 1e-6f) << "glossy patent is smooth";
}

// A picture as the scene holds one once the GPU has it: its file's bytes, no pixels.
std::shared_ptr<Texture2D> DrawnFilePicture(const std::vector<Color32>& texels) {
    const std::vector<std::uint8_t> png = Diffuse(texels, false)->EncodeToPNG();
    auto t = std::make_shared<Texture2D>(1, 1);
    EXPECT_TRUE(t->LoadImageDeferred(std::make_shared<const std::string>(png.begin(), png.end())));
    return t;
}

TEST(ExportLooks, TheDesignsPicturesStayWithoutPixelsAfterTheExportReadsThem) {
    Material m("ShoeOutsideMaterial");
    m.SetColor("_Color1", {1, 1, 1, 1});
    m.SetColor("_Color2", {1, 1, 1, 1});
    const auto diffuse = DrawnFilePicture({{0, 255, 0, 255}, {0, 128, 0, 255}});
    const auto normal = DrawnFilePicture({{128, 128, 255, 255}, {128, 128, 255, 255}});
    m.SetTexture("_Diffuse", diffuse);
    m.SetTexture("_Normal", normal);
    const engine::ExportLook look = game::ExportLooks::LookOf(m);
    ASSERT_TRUE(look.baseColorTexture);
    ASSERT_TRUE(look.normalTexture);
    EXPECT_EQ(look.baseColorTexture->GetPixels32()[1].r, 128) << "read from the file";
    EXPECT_EQ(look.normalTexture->GetPixels32()[0].b, 255);
    EXPECT_TRUE(diffuse->pixelsDeferred());
    EXPECT_TRUE(normal->pixelsDeferred());
}

TEST(ExportLooks, LaceKeepsItsHolesAndMetalIsMetallic) {
    Material lace("ShoeInsideMaterial");
    lace.SetTexture("_Diffuse", Diffuse({{0, 255, 0, 0}, {0, 255, 0, 255}}, true));
    EXPECT_TRUE(game::ExportLooks::LookOf(lace).cutout);

    Material metal("ShoeMetalPartsMaterial");
    game::SlotLooks::Prepare(metal, "Metal");
    metal.SetColor("_Color1", {0.5f, 0.5f, 0.5f, 1});
    metal.SetFloat("_Shininess", 1);
    const engine::ExportLook look = game::ExportLooks::LookOf(metal);
    EXPECT_FLOAT_EQ(look.metallic, 1);
    EXPECT_FLOAT_EQ(look.roughness, game::ExportLooks::kMinRoughness);
    EXPECT_FALSE(look.baseColorTexture);
    EXPECT_NEAR(look.baseColor.r, 0.214f, 1e-3f) << "without a picture: linear";
}

TEST(ExportLooks, ARhinestoneIsItsStoneColourInLinear) {
    Material stone("RhinestoneMaterial");
    stone.SetColor("_BaseColor", {0.5f, 1, 0, 1});
    const engine::ExportLook look = game::ExportLooks::LookOf(stone);
    EXPECT_NEAR(look.baseColor.r, engine::SrgbToLinear(0.5f), 1e-6f);
    EXPECT_FLOAT_EQ(look.roughness, game::ExportLooks::kRhinestoneRoughness);
    EXPECT_FLOAT_EQ(look.metallic, 0);
}

}  // namespace
