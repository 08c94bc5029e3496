/*
 * Checks how a transform combines its local values with its parents', converts Euler angles, and
 * keeps the hierarchy in order. World values are read back after local ones are set, and the other
 * way round, so both directions of the conversion are covered. Comparisons allow a small error
 * because rotations go through floating-point trigonometry.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(Transform, WorldPlacementComposesThroughParents) {
    Scene scene;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent->transform());
    parent->transform()->SetLocalPosition({1, 2, 3});
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    // Worked through: (0, 0, 1) scales to (0, 0, 2), turns to (2, 0, 0) and moves by (1, 2, 3) to
    // (3, 2, 3).
    child->transform()->SetLocalPosition({0, 0, 1});

    // +z turned 90 degrees about y points to +x; scaled by 2.
    ExpectNear(child->transform()->position(), {3, 2, 3});
    ExpectNear(child->transform()->forward(), {1, 0, 0});
    ExpectNear(child->transform()->lossyScale(), {2, 2, 2});

    // Moving the parent moves the cached child.
    parent->transform()->SetLocalPosition({0, 0, 0});
    ExpectNear(child->transform()->position(), {2, 0, 0});

    // Setting a world position has to undo the parent's turn and scale: (5, 5, 5) is stored as
    // local (-2.5, 2.5, 2.5).
    child->transform()->SetPosition({5, 5, 5});
    ExpectNear(child->transform()->position(), {5, 5, 5});
    ExpectNear(parent->transform()->InverseTransformPoint({5, 5, 5}),
               child->transform()->localPosition());
}

TEST(Transform, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {
        {0, 0, 0},    {30, 0, 0},   {0, 45, 0},     {0, 0, 60},
        {10, 20, 30}, {350, 10, 5}, {80, 170, 250}, {0, 270, 0},
    };
    for (const Vector3& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << " " << e.y << " " << e.z);
        const Quaternion q = EulerToQuaternion(e);
        const Vector3 back = QuaternionToEuler(q);
        const Quaternion q2 = EulerToQuaternion(back);
        // One rotation can be written as several angle triples, so rotations are compared instead
        // of angles. A quaternion and its negative mean the same turn, hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(q, q2)), 1.0f, 1e-5f);
        for (int i = 0; i < 3; ++i) {
            // Angles come back in [0, 360): 350 must not return as -10.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    // Z first, then X, then Y: rolling +x by 90 about z gives +y, then about x (90) +z.
    ExpectNear(EulerToQuaternion({90, 0, 90}) * Vector3(1, 0, 0), {0, 0, 1});
}

TEST(Transform, SetParentKeepsWorldPlacementOrLocal) {
    Scene scene;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->transform()->SetLocalPosition({10, 0, 0});
    b->transform()->SetLocalPosition({1, 1, 1});

    // Keeping the world position means recomputing the local one: 1 - 10 = -9 on x.
    b->transform()->SetParent(a->transform(), true);
    ExpectNear(b->transform()->position(), {1, 1, 1});
    ExpectNear(b->transform()->localPosition(), {-9, 1, 1});

    // With false the local values stay and are now read without a parent, so the object jumps to
    // (-9, 1, 1) and counts as a root again.
    b->transform()->SetParent(nullptr, false);
    ExpectNear(b->transform()->position(), {-9, 1, 1});
    EXPECT_EQ(scene.roots().size(), 2u);
}

TEST(Transform, ChildOrderAndSiblingIndex) {
    Scene scene;
    GameObject* root = GameObject::Create("Root");
    for (const char* n : {"A", "B", "C"}) GameObject::Create(n, root->transform());
    Transform* t = root->transform();
    // Moving a child shifts the others along: A B C becomes C A B, and the next move restores A B
    // C.
    t->GetChild(2)->SetSiblingIndex(0);
    EXPECT_EQ(t->GetChild(0)->name(), "C");
    EXPECT_EQ(t->GetChild(1)->name(), "A");
    t->GetChild(0)->SetAsLastSibling();
    EXPECT_EQ(t->GetChild(2)->name(), "C");
    EXPECT_EQ(t->GetChild(2)->GetSiblingIndex(), 2);
    // An index past the last child gives null rather than an error.
    EXPECT_EQ(t->GetChild(3), nullptr);
}

TEST(Transform, RefusesToBecomeItsOwnDescendant) {
    Scene scene;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a->transform());
    // Accepting this would close a loop, and a walk up the parents would never reach a root. Both
    // links must stay as they were.
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(b->transform()->parent(), a->transform());
}

TEST(Transform, LookAtAndRotateAround) {
    Scene scene;
    GameObject* cam = GameObject::Create("Cam");
    cam->transform()->SetPosition({0, 0, -10});
    cam->transform()->LookAt({10, 0, -10});
    ExpectNear(cam->transform()->forward(), {1, 0, 0});

    GameObject* p = GameObject::Create("P");
    p->transform()->SetPosition({1, 0, 0});
    // A positive turn about y takes +z to +x and therefore +x to -z.
    p->transform()->RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    ExpectNear(p->transform()->position(), {0, 0, -1});
}
