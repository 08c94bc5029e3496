// The stand's decoration nodes, the selection ring and the showcase glitter, as the
// generator builds them and the game then finds them.
#include <gtest/gtest.h>

#include "content/decorations/DecorationScene.h"
#include "content/generator/ModelNode.h"
#include "content/generator/SceneObjects.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"

namespace content::decor {
namespace {

// Checks two routes to the same decoration parts. The first test fills a ModelNode tree, turns it
// into live objects with CreateSceneObjects and looks them up by path; the second builds the
// glitter straight onto a live transform and steps it by hand. In both, an engine::Scene is
// declared before the first game object is created. The searched paths start below the holder, so
// renaming a node in the builder fails here.
const std::string kCatalogue = HEELCRAFT_SOURCE_DIR "/content/XML/Decorations.xml";

TEST(DecorationSceneTest, TheStandHasItsDecorationNodesRingAndGlitter) {
    ModelNode holder;
    holder.name = "RotationHolder";
    AddDecorationsNode(holder, ReadDecorations(kCatalogue));
    AddGlitter(holder, {0, 0.5f, 0});

    engine::Scene scene;
    engine::GameObject* built = CreateSceneObjects(holder);
    engine::Transform* t = built->transform();
    ASSERT_NE(t->Find("Decorations/Created"), nullptr);
    ASSERT_NE(t->Find("Decorations/RhinestoneStar/Mesh"), nullptr);
    engine::Transform* ring = t->Find("Decorations/SelectedHolder/Selected");
    ASSERT_NE(ring, nullptr);
    EXPECT_NE(ring->GetComponent<engine::Animator>(), nullptr);
    // Round the biggest gem, within the smallest bow.
    const engine::Bounds r = ring->GetComponent<engine::MeshFilter>()->sharedMesh()->bounds();
    EXPECT_GT(r.size().x, 0.14f);
    EXPECT_LT(r.size().x, 0.25f);

    engine::Transform* glitter = t->Find("Glitter");
    ASSERT_NE(glitter, nullptr);
    auto* emitter = glitter->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(emitter, nullptr);
    EXPECT_FALSE(emitter->isPlaying()) << "the showcase starts it";
    ASSERT_EQ(emitter->sizeOverLifetime.size(), 3u);
    // Stops the test before sharedMaterial() is used on an emitter without materials.
    ASSERT_FALSE(emitter->sharedMaterials().empty()) << "draws the default sparkle";
    EXPECT_TRUE(emitter->sharedMaterial()->blendMode() == engine::BlendMode::Additive);
}

TEST(DecorationSceneTest, GlitterTwinklesOnAShellRoundTheShoeAndStaysWhenTheStandTurns) {
    engine::Scene scene;
    engine::GameObject* stand = engine::GameObject::Create("RotationHolder");
    engine::ParticleSystem* glitter =
        BuildGlitter(stand->transform(), {0, 0.5f, 0})->GetComponent<engine::ParticleSystem>();
    EXPECT_EQ(glitter->particleCount(), 0);
    glitter->Play();
    // Sixty steps of 1/60 make one simulated second, with no engine frame loop involved.
    for (int i = 0; i < 60; ++i) glitter->Simulate(1 / 60.0f);
    // Also guards the particles()[0] reads below.
    ASSERT_GT(glitter->particleCount(), 20);
    const engine::Vector3 before = glitter->WorldPosition(glitter->particles()[0]);
    EXPECT_NEAR(glm::distance(before, engine::Vector3(0, 0.5f, 0)), 1.5f, 0.2f);
    stand->transform()->Rotate({0, 90, 0});
    // No Simulate call lies between the two readings, so the particle cannot have moved by itself.
    // One that followed the quarter turn at 1.5 from the axis would have jumped about 2.1.
    EXPECT_NEAR(glm::distance(glitter->WorldPosition(glitter->particles()[0]), before), 0, 1e-4f);
    // Each grows from nothing and shrinks again: none is ever bigger than its start size.
    int newborn = 0;
    for (const engine::Particle& p : glitter->particles()) {
        EXPECT_LE(glitter->SizeOf(p), p.startSize + 1e-6f);
        // An age of exactly 0 means emitted by the last step and not yet aged; the newborn count
        // proves that the loop met some.
        if (p.age == 0) {
            ++newborn;
            EXPECT_EQ(glitter->SizeOf(p), 0);
        }
    }
    EXPECT_GT(newborn, 0);
}

}  // namespace
}  // namespace content::decor
