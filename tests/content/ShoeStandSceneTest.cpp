// The stand's scene file: it loads the built model with the clips its objects play.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneLoader.h"

namespace content {
namespace {

TEST(ShoeStandScene, EveryAnimationOfTheModelFindsItsClip) {
    const std::string file = HEELCRAFT_ASSETS_DIR "/scenes/ShoeStand.xml";
    if (!std::filesystem::exists(HEELCRAFT_ASSETS_DIR "/models/shoe.glb")) GTEST_SKIP() << "model not built";
    engine::AnimationLibrary::Clear();
    engine::Scene scene("ShoeStand");
    engine::LogCapture log;
    ASSERT_TRUE(engine::SceneLoader::LoadFile(file, &scene));
    EXPECT_FALSE(log.Contains("no clip named")) << log.texts().front();

    engine::GameObject* stand = engine::GameObject::FindIncludingInactive("ShoeStandScene");
    ASSERT_NE(stand, nullptr);
    int parts = 0;
    for (engine::Animation* a : stand->GetComponentsInChildren<engine::Animation>(true)) {
        ASSERT_NE(a->clip(), nullptr) << a->name();
        if (a->clip()->name == "ShoesPartShow") ++parts;
    }
    EXPECT_GT(parts, 100);
    const engine::Transform* camera = stand->transform()->Find("HolderCamera/SceneCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->gameObject()->GetComponent<engine::Animation>()->clip()->name, "CameraIdle");

    // The pop-in must leave a part at its own size, and the idle sway must start and end
    // on the camera's rest pose or the loop jumps.
    const auto show = engine::AnimationLibrary::FindClip("ShoesPartShow");
    float v[4];
    show->curves.at(0).Evaluate(show->length, v);
    EXPECT_FLOAT_EQ(v[0], 1.0f);
    EXPECT_FLOAT_EQ(v[1], 1.0f);
    const auto idle = engine::AnimationLibrary::FindClip("CameraIdle");
    EXPECT_EQ(idle->wrapMode, engine::WrapMode::Loop);
    float a[4], b[4];
    idle->curves.at(0).Evaluate(0, a);
    idle->curves.at(0).Evaluate(idle->length, b);
    EXPECT_EQ(std::vector<float>(a, a + 3), std::vector<float>(b, b + 3));
    const engine::Quaternion rest = engine::EulerToQuaternion({a[0], a[1], a[2]});
    EXPECT_NEAR(std::abs(glm::dot(rest, camera->localRotation())), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace content
