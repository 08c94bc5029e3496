#include <gtest/gtest.h>

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

using namespace engine;

TEST(ObjectLifetime, RefReadsNoneFromTheEndOfTheFrameOfDestroy) {
    Scene scene;
    GameObject* go = GameObject::Create("A");
    Ref<GameObject> ref(go);
    Object::Destroy(go);
    EXPECT_TRUE(ref) << "still alive until the end of the frame";
    Runtime::Step(0.016f);
    EXPECT_FALSE(ref);
}
