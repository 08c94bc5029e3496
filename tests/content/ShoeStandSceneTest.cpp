// The stand's scene file: it loads the built model with the clips and controllers its
// objects play, and everything the game finds in it is there.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneLoader.h"

namespace content {
namespace {

const char* const kStandFile = HEELCRAFT_ASSETS_DIR "/scenes/ShoeStand.xml";
const char* const kModelFile = HEELCRAFT_ASSETS_DIR "/models/shoe.glb";

// Every material name a renderer of the stand may carry: the slots, long and short, and
// the stand's own pieces. Anything else is a typo the game would never paint.
const std::set<std::string> kStandMaterials{"ShoeOutsideMaterial",
                                            "ShoeInsideMaterial",
                                            "ShoeInSoleMaterial",
                                            "ShoeSoleMaterial",
                                            "ShoeHeelMaterial",
                                            "ShoeOutlineMaterial",
                                            "ShoeMetalPartsMaterial",
                                            "ShoeAccessoryMaterial",
                                            "Outside",
                                            "Inside",
                                            "InSole",
                                            "Sole",
                                            "Heel",
                                            "Outline",
                                            "Metal",
                                            "Accessory",
                                            "RhinestoneMaterial",
                                            "ShadowMaterial",
                                            "SelectionRingMaterial",
                                            "StudioBackdropMaterial",
                                            "GlowMaterial"};

// The stand loaded through its scene file, as the game loads it.
class LoadedStand : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kModelFile)) GTEST_SKIP() << "model not built";
        engine::AnimationLibrary::Clear();
        ASSERT_TRUE(engine::SceneLoader::LoadFile(kStandFile, &scene_));
        stand_ = engine::GameObject::FindIncludingInactive("ShoeStandScene");
        ASSERT_NE(stand_, nullptr);
    }
    engine::Transform* Find(const std::string& path) const {
        return stand_->transform()->Find(path);
    }

    engine::LogCapture log_;
    engine::Scene scene_{"ShoeStand"};
    engine::GameObject* stand_ = nullptr;
};

std::vector<std::string> CatalogueDecorationNames() {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(HEELCRAFT_SOURCE_DIR "/content/XML/Decorations.xml"));
    std::vector<std::string> names;
    for (const auto& d : doc.select_nodes("//decoration"))
        names.push_back(d.node().attribute("name").value());
    return names;
}

TEST(ShoeStandScene, EveryAnimationOfTheModelFindsItsClip) {
    const std::string file = HEELCRAFT_ASSETS_DIR "/scenes/ShoeStand.xml";
    if (!std::filesystem::exists(HEELCRAFT_ASSETS_DIR "/models/shoe.glb"))
        GTEST_SKIP() << "model not built";
    engine::AnimationLibrary::Clear();
    engine::Scene scene("ShoeStand");
    engine::LogCapture log;
    ASSERT_TRUE(engine::SceneLoader::LoadFile(file, &scene));
    EXPECT_FALSE(log.Contains("no clip named")) << log.texts().front();

    engine::GameObject* stand = engine::GameObject::FindIncludingInactive("ShoeStandScene");
    ASSERT_NE(stand, nullptr);
    int parts = 0;
    for (engine::Animation* a : stand->GetComponentsInChildren<engine::Animation>(true)) {
        // Decorations name their clip in the list and play it by name.
        ASSERT_TRUE(a->clip() || !a->clipNames().empty()) << a->name();
        std::istringstream names(a->clipNames());
        for (std::string name; names >> name;)
            EXPECT_NE(a->GetClip(name), nullptr) << a->name() << " " << name;
        if (a->clip() && a->clip()->name == "ShoesPartShow") ++parts;
    }
    EXPECT_GT(parts, 100);
    const engine::Transform* camera = stand->transform()->Find("HolderCamera/SceneCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->gameObject()->GetComponent<engine::Animation>()->clip()->name, "CameraIdle");

    // The pop-in must leave a part at its own size, and the idle sway must start and end
    // on the camera's rest pose or the loop jumps.
    for (const char* name : {"ShoesPartShow", "AccessoriesShow"}) {
        const auto show = engine::AnimationLibrary::FindClip(name);
        ASSERT_NE(show, nullptr) << name;
        float v[4];
        show->curves.at(0).Evaluate(show->length, v);
        EXPECT_FLOAT_EQ(v[0], 1.0f) << name;
        EXPECT_FLOAT_EQ(v[1], 1.0f) << name;
    }
    const auto idle = engine::AnimationLibrary::FindClip("CameraIdle");
    EXPECT_EQ(idle->wrapMode, engine::WrapMode::Loop);
    float a[4], b[4];
    idle->curves.at(0).Evaluate(0, a);
    idle->curves.at(0).Evaluate(idle->length, b);
    EXPECT_EQ(std::vector<float>(a, a + 3), std::vector<float>(b, b + 3));
    const engine::Quaternion rest = engine::EulerToQuaternion({a[0], a[1], a[2]});
    EXPECT_NEAR(std::abs(glm::dot(rest, camera->localRotation())), 1.0f, 1e-4f);

    // The turntable tilts the rig about its own x axis within 6..70 degrees, so the rig,
    // not the camera, carries the resting tilt; the camera stays where it looks from.
    const engine::Transform* rig = camera->parent();
    EXPECT_NEAR(rig->eulerAngles().x, 8.0f, 1e-3f);
    const engine::Vector3 at = camera->position() - stand->transform()->position();
    EXPECT_NEAR(at.y, 1.6f, 1e-3f);
    EXPECT_NEAR(at.z, 7.5f, 1e-3f);
}

}  // namespace
}  // namespace content

namespace content {
namespace {

TEST_F(LoadedStand, EveryCatalogueDecorationHasAParkedTemplateShapedForPlacement) {
    const auto names = CatalogueDecorationNames();
    ASSERT_GT(names.size(), 10u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        engine::Transform* root = Find("RotationHolder/Decorations/" + name);
        ASSERT_NE(root, nullptr);
        // Live colliders must stay out of every touch ray through the picture.
        EXPECT_LT(root->position().y, -5);
        ASSERT_GE(root->childCount(), 1);
        engine::GameObject* mesh = root->GetChild(0)->gameObject();
        EXPECT_EQ(mesh->layer(), 10);
        auto* renderer = mesh->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(mesh->GetComponent<engine::MeshFilter>(), nullptr);
        EXPECT_GT(mesh->GetComponent<engine::MeshFilter>()->sharedMesh()->triangleCount(), 10);
        EXPECT_NE(mesh->GetComponent<engine::Collider>(), nullptr);
        auto* show = mesh->GetComponent<engine::Animation>();
        ASSERT_NE(show, nullptr);
        EXPECT_NE(show->GetClip("AccessoriesShow"), nullptr);
    }
    for (const auto& dir : {"Created", "SelectedHolder/Selected"})
        EXPECT_NE(Find(std::string("RotationHolder/Decorations/") + dir), nullptr) << dir;
    EXPECT_NE(Find("Glitter"), nullptr);
    EXPECT_NE(Find("Studio/Backdrop"), nullptr);
}

TEST_F(LoadedStand, EverySubMeshDrawsASlotOrOneOfTheStandsOwnMaterials) {
    int renderers = 0;
    for (engine::MeshRenderer* r : stand_->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        ++renderers;
        const auto* filter = r->gameObject()->GetComponent<engine::MeshFilter>();
        ASSERT_TRUE(filter && filter->sharedMesh()) << r->name();
        ASSERT_EQ(r->sharedMaterials().size(),
                  static_cast<std::size_t>(filter->sharedMesh()->subMeshCount()))
            << r->name();
        for (const auto& m : r->sharedMaterials()) {
            ASSERT_NE(m, nullptr) << r->name();
            EXPECT_TRUE(kStandMaterials.count(m->name())) << r->name() << " draws " << m->name();
        }
    }
    EXPECT_GT(renderers, 300);
}

// Hidden until the controls open, shown while they are, a little larger while held.
TEST_F(LoadedStand, TheSelectionRingFollowsItsControllersBools) {
    engine::Transform* ring = Find("RotationHolder/Decorations/SelectedHolder/Selected");
    ASSERT_NE(ring, nullptr);
    auto* animator = ring->gameObject()->GetComponent<engine::Animator>();
    auto* renderer = ring->gameObject()->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(animator && renderer);
    engine::Runtime::StepFrames(2, 0.05f);
    // Loading and the first frames of every object of the stand: nothing to complain about.
    for (const engine::LogLine& line : log_.lines())
        EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
    ASSERT_NE(animator->controller(), nullptr);
    EXPECT_FALSE(renderer->enabled()) << "shown before anything is selected";

    struct Step {
        bool isOpen, selected, shown;
        float minScale, maxScale;
    };
    const Step steps[] = {
        {true, false, true, 0.95f, 1.05f},
        {true, true, true, 1.1f, 1.25f},
        {true, false, true, 0.95f, 1.05f},
        {false, true, false, 0, 0.05f},  // closing hides it even while held
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "IsOpen " << s.isOpen << " Selected " << s.selected);
        animator->SetBool("IsOpen", s.isOpen);
        animator->SetBool("Selected", s.selected);
        engine::Runtime::StepSeconds(0.5f, 0.05f);
        EXPECT_EQ(renderer->enabled(), s.shown);
        EXPECT_GE(ring->localScale().x, s.minScale);
        EXPECT_LE(ring->localScale().x, s.maxScale);
    }
    EXPECT_FALSE(log_.Contains("no parameter"));
}

}  // namespace
}  // namespace content
