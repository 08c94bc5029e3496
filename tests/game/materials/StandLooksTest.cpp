/*
 * Checks the dressing of what stands around the shoe: rhinestones, selection ring, backdrop and
 * glitter. Stones are given separate materials coloured from the catalogue, while the ring,
 * backdrop and glitter materials are changed in place, so tests read stones back through their
 * renderers and the others through their own handles. Dress returns how many it dressed, and a
 * repeated call on dressed stones returns zero. The last test loads the built stand and looks for
 * renderers left without a shader.
 */
#include "game/materials/StandLooks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/SceneLoader.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/Parser.h"
#include "game/materials/SlotLooks.h"
#include "game/store/SaveMenager.h"
#include "support/TempDataFolder.h"

namespace {

using engine::Material;
using game::StandLooks;

class StandLooksTest : public ::testing::Test {
protected:
    // Every test starts with the catalogue loaded, because stone colours are looked up in it. The
    // resets come first; after ParseXMLS they would wipe what was just read.
    StandLooksTest() {
        game::GlobalVariables::Reset();
        game::SaveMenager::Reset();
        game::SaveMenager::SetPlayer();
        game::Parser::ParseXMLS();
    }
    ~StandLooksTest() override {
        game::GlobalVariables::Reset();
        game::SaveMenager::Reset();
    }

    // "<parent>/Mesh" drawing `material`, as decoration templates and placed copies are.
    engine::MeshRenderer* Decoration(const char* parent, std::shared_ptr<Material> material) {
        // The telling name sits on the parent while the drawing child is always "Mesh", so a
        // stone's kind can only be found by looking at the object above its renderer.
        engine::GameObject* root = engine::GameObject::Create(parent, root_->transform());
        engine::GameObject* mesh = engine::Primitives::CreateObject(
            "Mesh", engine::Primitives::Cube(), nullptr, root->transform());
        auto* r = mesh->GetComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(std::move(material));
        return r;
    }
    // Needs the parsed catalogue; at() throws for an id it does not hold, so a wrong id fails the
    // test instead of adding an empty entry.
    static engine::Color Palette(int id) {
        return game::GlobalVariables::dicOfColors->at(id)->color;
    }

    testing_support::TempDataFolder data_;
    engine::Scene scene_;
    engine::GameObject* root_ = engine::GameObject::Create("Decorations");
};

TEST_F(StandLooksTest, EachRhinestoneGetsItsOwnMaterialInTheFirstCatalogueStonesColour) {
    auto shared = std::make_shared<Material>("RhinestoneMaterial");
    auto accessory = std::make_shared<Material>("ShoeAccessoryMaterial");
    struct Case {
        const char* object;
        engine::Color expected;
    };
    // The heart comes in red (first) and hot pink; a placed copy goes by its template's
    // name; an unknown stone is white.
    const Case cases[] = {
        {"RhinestoneHeart", Palette(8)},
        {"RhinestoneRound_3", Palette(1)},
        {"RhinestoneNobodySells", {1, 1, 1, 1}},
    };
    std::vector<engine::MeshRenderer*> stones;
    // All three stones start with the very same material, so different pointers afterwards can
    // only come from Dress.
    for (const Case& c : cases) stones.push_back(Decoration(c.object, shared));
    engine::MeshRenderer* bow = Decoration("RibbonBow", accessory);

    // Three stones count; the bow does not. "RhinestoneRound_3" is matched as "RhinestoneRound"
    // and so takes palette colour 1.
    EXPECT_EQ(StandLooks::Dress(*root_), 3);
    std::set<const Material*> seen;
    for (std::size_t i = 0; i < stones.size(); ++i) {
        SCOPED_TRACE(cases[i].object);
        const auto& m = stones[i]->sharedMaterial();
        ASSERT_TRUE(m->shader());
        EXPECT_EQ(m->shader()->name(), "Rhinestone");
        EXPECT_EQ(m->name(), "RhinestoneMaterial") << "the slot checks go by name";
        EXPECT_EQ(m->GetColor("_BaseColor"), cases[i].expected);
        // insert() reports false when the pointer is already in the set, which would mean that
        // recolouring one stone recolours another.
        EXPECT_TRUE(seen.insert(m.get()).second) << "shares its material with another stone";
    }
    EXPECT_FALSE(seen.count(shared.get()));
    EXPECT_FALSE(shared->shader()) << "the model's own material is left for the placement code";
    EXPECT_EQ(bow->sharedMaterial(), accessory);
    EXPECT_FALSE(accessory->shader()) << "ribbons are the accessory slot's";

    // Dressing again keeps what was dressed.
    const auto first = stones[0]->sharedMaterial();
    // Both the count and the pointer are checked: a fresh copy with equal values would still lose
    // any change made to the stone since.
    EXPECT_EQ(StandLooks::Dress(*root_), 0);
    EXPECT_EQ(stones[0]->sharedMaterial(), first);
}

TEST_F(StandLooksTest, RingBackdropAndGlitterGetTheirShaders) {
    struct Case {
        const char* material;
        const char* shader;
    };
    const Case cases[] = {
        {"SelectionRingMaterial", "UnlitTransparent"},
        {"StudioBackdropMaterial", "Backdrop"},
    };
    std::vector<std::shared_ptr<Material>> materials;
    for (const Case& c : cases) {
        materials.push_back(std::make_shared<Material>(c.material));
        Decoration(c.material, materials.back());
    }
    auto glass = std::make_shared<Material>("Glass");
    Decoration("Vase", glass);
    engine::GameObject* glitter = engine::GameObject::Create("Glitter", root_->transform());
    auto sparkle = std::make_shared<Material>("Sparkle");
    glitter->AddComponent<engine::ParticleSystem>()->SetSharedMaterial(sparkle);
    glitter->SetActive(false);  // inactive objects are dressed too

    // Ring, backdrop and sparkle make three; the vase's glass is not counted and stays without a
    // shader.
    EXPECT_EQ(StandLooks::Dress(*root_), 3);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_TRUE(materials[i]->shader()) << cases[i].material;
        EXPECT_EQ(materials[i]->shader()->name(), cases[i].shader);
        EXPECT_NE(materials[i]->color(), engine::Color(1, 1, 1, 1))
            << cases[i].material << " keeps no colour of its own";
    }
    EXPECT_TRUE(materials[0]->transparent());
    ASSERT_TRUE(sparkle->shader());
    EXPECT_EQ(sparkle->shader()->name(), "Particle");
    EXPECT_FALSE(glass->shader());
}

// A material loaded from the model has no shader and draws nothing: after dressing,
// nothing the stand can show is left without one.
TEST_F(StandLooksTest, DressingTheBuiltStandLeavesNoMaterialWithoutAShader) {
    const std::string model = HEELCRAFT_ASSETS_DIR "/models/shoe.glb";
    if (!std::filesystem::exists(model)) GTEST_SKIP() << "model not built";
    ASSERT_TRUE(
        engine::SceneLoader::LoadFile(HEELCRAFT_ASSETS_DIR "/scenes/ShoeStand.xml", &scene_));
    engine::GameObject* stand = engine::GameObject::FindIncludingInactive("ShoeStandScene");
    ASSERT_NE(stand, nullptr);
    // The only dressing call this test makes itself, yet the check below covers decorations as
    // well as slots.
    game::SlotLooks::DressModel(*stand);
    std::set<std::string> undressed;
    int stones = 0;
    // The true argument includes inactive children, so parts that are hidden now but can be shown
    // later are checked too.
    for (engine::Renderer* r : stand->GetComponentsInChildren<engine::Renderer>(true))
        for (const auto& m : r->sharedMaterials()) {
            // An empty material place counts as undressed and is listed as "none". The set folds
            // repeated names into one.
            if (!m || !m->shader()) undressed.insert(r->name() + ": " + (m ? m->name() : "none"));
            if (m && m->name() == "RhinestoneMaterial") ++stones;
        }
    // The streamed part is evaluated only when the check fails, so begin() is never dereferenced
    // on an empty set.
    EXPECT_TRUE(undressed.empty()) << *undressed.begin();
    // Keeps the test from passing on a stand with no stones at all. This counts material places,
    // not objects.
    EXPECT_GE(stones, 5);
}

}  // namespace
