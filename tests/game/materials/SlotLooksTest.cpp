#include "game/materials/SlotLooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/Parser.h"
#include "game/store/SaveMenager.h"
#include "support/TempDataFolder.h"

namespace {

using engine::Material;
using game::SlotLooks;

class SlotLooksTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the temporary data folder and the scene already
    // exist when the statics are cleared.
    SlotLooksTest() {
        game::GlobalVariables::Reset();
        game::SaveMenager::Reset();
    }
    // This body runs before the members are destroyed, so the statics let go of their contents
    // while the scene and the data folder are still there.
    ~SlotLooksTest() override {
        game::GlobalVariables::Reset();
        game::SaveMenager::Reset();
    }

    // Kept out of the constructor because the grey-default test depends on an empty catalogue.
    void LoadShippedCatalogue() {
        game::SaveMenager::SetPlayer();
        game::Parser::ParseXMLS();
    }

    // A part object drawing one sub-mesh per named material.
    engine::GameObject* Part(const char* name, std::vector<std::shared_ptr<Material>> materials) {
        // The cube starts without a material, since the whole list is set just below. The renderer
        // shares the pointers, so a test sees in its own handle what dressing did.
        engine::GameObject* go = engine::Primitives::CreateObject(name, engine::Primitives::Cube(),
                                                                  nullptr, root_->transform());
        go->GetComponent<engine::MeshRenderer>()->SetSharedMaterials(std::move(materials));
        return go;
    }

    // Tells only whether the path resolves to a .png; the picture is not decoded.
    static bool HasPicture(const std::string& path) {
        return engine::Resources::Resolve(path, {".png"}).has_value();
    }

    // Order matters: members are initialised from top to bottom, so the scene exists before root_
    // is created.
    testing_support::TempDataFolder data_;
    engine::Scene scene_;
    engine::GameObject* root_ = engine::GameObject::Create("Shoes");
};

TEST_F(SlotLooksTest, DressingGivesEverySlotMaterialTheSlotShaderOnceAndLeavesOthers) {
    auto outside = std::make_shared<Material>("ShoeOutsideMaterial");
    auto heel = std::make_shared<Material>("Heel");  // the short name stands for the slot too
    auto metal = std::make_shared<Material>("ShoeMetalPartsMaterial");
    auto glass = std::make_shared<Material>("Glass");
    auto shadow = std::make_shared<Material>("ShadowMaterial");
    Part("Vamp", {outside, metal});
    Part("Shadow", {shadow});
    Part("Toe", {outside});
    engine::GameObject* hidden = Part("Stiletto", {heel, glass});
    hidden->SetActive(false);

    // Three materials count: outside, heel and metal. Outside is drawn by both Vamp and Toe but
    // counts once, heel counts although its object is inactive, and shadow gets a shader without
    // being counted.
    EXPECT_EQ(SlotLooks::DressModel(*root_), 3);
    for (const auto& m : {outside, heel, metal}) {
        ASSERT_TRUE(m->shader()) << m->name();
        EXPECT_EQ(m->shader()->name(), "ShoeSlot") << m->name();
        EXPECT_FLOAT_EQ(m->GetFloat("_brighten_up"), 0) << m->name();
    }
    EXPECT_FALSE(glass->shader());
    ASSERT_TRUE(shadow->shader());
    EXPECT_EQ(shadow->shader()->name(), "Shadow");
    EXPECT_FLOAT_EQ(metal->GetFloat("_Metallic"), 1);
    EXPECT_FLOAT_EQ(outside->GetFloat("_Metallic"), 0);
}

TEST_F(SlotLooksTest, AModelFilesSlotColourDoesNotTintThePlayersColours) {
    // The loader gives a material the file's base colour as "_Color", which the slot
    // shader multiplies in: a heel of 0.08 would show any picked colour nearly black.
    auto heel = std::make_shared<Material>("ShoeHeelMaterial");
    heel->SetColor("_Color", {0.08f, 0.08f, 0.09f, 1});
    auto stone = std::make_shared<Material>("Glass");
    stone->SetColor("_Color", {0.6f, 0.6f, 0.6f, 1});
    Part("Stiletto", {heel, stone});

    SlotLooks::DressModel(*root_);
    EXPECT_EQ(heel->GetColor("_Color"), engine::Colors::white);
    EXPECT_EQ(stone->GetColor("_Color"), (engine::Color{0.6f, 0.6f, 0.6f, 1})) << "not a slot";
}

TEST_F(SlotLooksTest, WithoutACatalogueEverySlotIsPlainGrey) {
    for (const std::string& slot : SlotLooks::Slots()) {
        const game::SlotLook look = SlotLooks::DefaultLook(slot);
        EXPECT_EQ(look.idOfDiffuseTexture, 0) << slot;
        EXPECT_EQ(look.color1, (engine::Color{0.5f, 0.5f, 0.5f, 1})) << slot;
    }
}

TEST_F(SlotLooksTest, DefaultsComeFromTheShippedCatalogueAndHaveTheirPictures) {
    LoadShippedCatalogue();
    for (const std::string& slot : SlotLooks::Slots()) {
        const game::SlotLook look = SlotLooks::DefaultLook(slot);
        EXPECT_TRUE(HasPicture("Textures/thumb_diffuse_" + std::to_string(look.idOfDiffuseTexture)))
            << slot;
        EXPECT_TRUE(HasPicture("Textures/thumb_normal_" + std::to_string(look.idOfNormalTexture)))
            << slot;
        // Grey is the fallback without a catalogue, so a slot still showing it did not find its
        // entry.
        EXPECT_NE(look.color1, (engine::Color{0.5f, 0.5f, 0.5f, 1})) << slot;
    }
    // The outline borrows the sole's material but, as in the game, no tiling or gloss.
    const game::SlotLook outline = SlotLooks::DefaultLook("Outline");
    EXPECT_EQ(outline.idOfDiffuseTexture, SlotLooks::DefaultLook("Sole").idOfDiffuseTexture);
    EXPECT_EQ(outline.tiling, engine::Vector2(0, 0));
    EXPECT_FLOAT_EQ(outline.shininess, 0);
}

TEST_F(SlotLooksTest, LookOfAOneColourMaterialShowsOnlyTheFirstColour) {
    game::SubstanceMaterial suede(2, 0, 3, 4);
    suede.oneColor = true;
    suede.shininess = 0.1f;
    suede.diffuseTextureTileX = 2;
    suede.diffuseTextureTileY = 3;
    const game::SlotLook look = SlotLooks::LookOf(suede, engine::Colors::red, engine::Colors::blue);
    EXPECT_EQ(look.idOfDiffuseTexture, 3);
    EXPECT_EQ(look.idOfNormalTexture, 4);
    EXPECT_EQ(look.tiling, engine::Vector2(2, 3));
    // Blue was passed as the second colour, but oneColor makes the first one, red, stand in both
    // places.
    EXPECT_EQ(look.color2, engine::Colors::red);
}

TEST_F(SlotLooksTest, ApplyingToASlotRepaintsOnlyThatSlotAndTilesBothTextures) {
    LoadShippedCatalogue();
    auto outside = std::make_shared<Material>("ShoeOutsideMaterial");
    auto sole = std::make_shared<Material>("ShoeSoleMaterial");
    Part("Vamp", {outside, sole});
    SlotLooks::DressModel(*root_);
    // Read after dressing, so the later comparison shows what ApplyToSlot alone did to the sole.
    const engine::Color soleColor = sole->GetColor("_Color1");

    game::SlotLook look;
    look.idOfDiffuseTexture = look.idOfNormalTexture = 6;
    look.tiling = {2, 2};
    look.shininess = 0.6f;
    look.color1 = engine::Colors::green;
    look.color2 = engine::Colors::black;
    EXPECT_EQ(SlotLooks::ApplyToSlot(*root_, "Outside", look), 1);
    EXPECT_EQ(outside->GetColor("_Color1"), engine::Colors::green);
    EXPECT_EQ(outside->GetColor("_Color2"), engine::Colors::black);
    EXPECT_FLOAT_EQ(outside->GetFloat("_Shininess"), 0.6f);
    EXPECT_TRUE(outside->GetTexture("_Diffuse"));
    EXPECT_TRUE(outside->GetTexture("_Normal"));
    EXPECT_EQ(outside->GetTextureScale("_Diffuse"), engine::Vector2(2, 2));
    EXPECT_EQ(outside->GetTextureScale("_Normal"), engine::Vector2(2, 2));
    EXPECT_EQ(sole->GetColor("_Color1"), soleColor);

    look.idOfDiffuseTexture = 9999;  // no such picture: no texture, the rest still set
    look.color1 = engine::Colors::white;
    // The slot still holds picture 6 from the first call. The failed lookup must clear it, or the
    // old texture would stay under the new colour.
    SlotLooks::ApplyToSlot(*root_, "Outside", look);
    EXPECT_FALSE(outside->GetTexture("_Diffuse"));
    EXPECT_EQ(outside->GetColor("_Color1"), engine::Colors::white);
}

}  // namespace
