/*
 * Loads a single scene text in which the controller comes before the clips it names, with an
 * animator between them, and checks that each link is made and that a clip with unreadable keys is
 * reported and left out.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;

namespace {

TEST(SceneAnimation, ClipsAndControllersLoadInAnyOrderAndAnimatorsFindThem) {
    // The library is reached through static calls, not through the scene, so it is emptied here
    // and again at the end to keep clips from passing between tests.
    AnimationLibrary::Clear();
    Scene scene;
    LogCapture log;
    ASSERT_TRUE(SceneLoader::LoadText(R"(<scene>
  <controller name="Panel">
    <param name="IsOpen" type="bool"/>
    <state name="Closed" clip="PanelHide"/> <state name="Open" clip="PanelShow"/>
    <transition from="Closed" to="Open" when="IsOpen" duration="0.2"/>
  </controller>
  <object name="Menu"><Animator controller="Panel"/></object>
  <clip name="PanelShow" length="0.25">
    <curve property="localScale" keys="0:0,0,0 0.25:1,1,1"/>
  </clip>
  <clip name="PanelHide" length="0.25"/>
  <clip name="Broken"><curve property="localScale" keys="soon"/></clip>
</scene>)",
                                      nullptr, "anim.xml"));
    auto* animator = GameObject::Find("/Menu")->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(animator->controller());
    ASSERT_EQ(animator->controller()->states.size(), 2u);
    ASSERT_TRUE(animator->controller()->states[1].clip) << "the controller came before its clips";
    EXPECT_EQ(animator->controller()->states[1].clip->name, "PanelShow");
    EXPECT_EQ(AnimationLibrary::FindClip("Broken"), nullptr);
    EXPECT_TRUE(log.Contains("Scene: anim.xml:12: <clip>: ")) << log.texts().front();
    EXPECT_EQ(log.Count("Scene:"), 1);
    AnimationLibrary::Clear();
}

}  // namespace
