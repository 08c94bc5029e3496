/*
 * Checks ray queries at two levels: whole scenes through Physics, and the triangle hierarchy of a
 * mesh on its own. The scene tests place quads and boxes at known distances, cast rays and compare
 * the collider, distance, triangle and normal reported. Colliders take part according to the
 * current scene, their layer and whether they and their parents are active, so several tests
 * change one of these and cast the same ray again. For random meshes, where no answer is known
 * beforehand, a plain scan over the triangles supplies it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Intersect.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "tests/engine/physics/Shapes.h"

using namespace engine;

namespace {

// Gives the mesh to the MeshFilter alone; the MeshCollider has none of its own and picks it up
// from there. The position is local, so it is relative to the parent when one is passed.
GameObject* MakeMeshObject(const char* name, std::shared_ptr<Mesh> mesh, Vector3 position,
                           int layer, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    go->SetLayer(layer);
    go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    go->AddComponent<MeshCollider>();
    return go;
}

// The pointer belongs to the object's name, so use it while the object lives. A hit without an
// object gives "", the same mark the case table uses for a miss.
const char* NameOf(const RaycastHit& hit) {
    return hit.gameObject() ? hit.gameObject()->name().c_str() : "";
}

// Facing the camera at the origin along +z: a quad at z = 5 (layer 11), a quad at z = 10
// (layer 10), and a box on layer 8 off to the side at x = 5.
struct Stand : ::testing::Test {
    // Has to stay the first member: members are initialised in declaration order, and the objects
    // below are created in the scene that is current then.
    Scene scene;
    GameObject* nearQuad = MakeMeshObject("Near", test::MakeQuad(), {0, 0, 5}, 11);
    GameObject* farQuad = MakeMeshObject("Far", test::MakeQuad(), {0, 0, 10}, 10);
    GameObject* box = [] {
        GameObject* go = GameObject::Create("Box");
        go->transform()->SetPosition({5, 0, 5});
        go->SetLayer(8);
        // Two units wide around (5, 0, 5), so the faces lie at z = 4 and 6 and at x = 4 and 6. A
        // ray from z = 0 therefore enters at distance 4.
        go->AddComponent<BoxCollider>()->size = {2, 2, 2};
        return go;
    }();
};

struct Case {
    const char* what;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    // One bit per layer: layer 8 is 256, layer 10 is 1024, layer 11 is 2048, and -1 has every bit
    // set.
    int mask;
    const char* hitName;  // "" for a miss
    float distance;
    // Counts through the sub-meshes in order, so the quad's second sub-mesh holds triangle 1. A
    // box has no triangles and reports -1. For a miss this and the other expected values are not
    // looked at.
    int triangle;
    Vector3 normal;
};

// The quad's diagonal runs from (-1, -1) to (1, 1), with triangle 0 above it and triangle 1 below.
// The oblique ray needs 5 / 0.8 = 6.25 to reach z = 5 and arrives at x = -3 + 0.6 * 6.25 = 0.75, y
// = 0.5, which is below the diagonal and so in triangle 1.
TEST_F(Stand, RaycastReportsTheNearestHitOnTheMaskedLayers) {
    const float inf = Physics::Infinity;
    // clang-format off
    const Case cases[] = {
        {"all layers: nearest quad", {-0.5f, 0.5f, 0}, {0, 0, 1}, inf, -1, "Near", 5, 0, {0, 0, -1}},
        {"second sub-mesh's triangle", {0.5f, -0.5f, 0}, {0, 0, 1}, inf, -1, "Near", 5, 1, {0, 0, -1}},
        {"direction need not be unit", {0.5f, -0.5f, 0}, {0, 0, 7}, inf, -1, "Near", 5, 1, {0, 0, -1}},
        {"mask 1024 sees through layer 11", {-0.5f, 0.5f, 0}, {0, 0, 1}, inf, 1024, "Far", 10, 0, {0, 0, -1}},
        {"mask 2048 | 1024", {-0.5f, 0.5f, 0}, {0, 0, 1}, inf, 2048 | 1024, "Near", 5, 0, {0, 0, -1}},
        {"mask 256: the box only", {5, 0, 0}, {0, 0, 1}, inf, 256, "Box", 4, -1, {0, 0, -1}},
        {"mask 256 misses the quads", {0, 0, 0}, {0, 0, 1}, inf, 256, "", 0, 0, {}},
        {"box from its side", {10, 0, 5}, {-1, 0, 0}, inf, -1, "Box", 4, -1, {1, 0, 0}},
        {"origin inside the box", {5, 0, 5}, {0, 0, 1}, inf, -1, "", 0, 0, {}},
        {"pointing away", {0, 0, 0}, {0, 0, -1}, inf, -1, "", 0, 0, {}},
        {"beside the quads", {1.5f, 0, 0}, {0, 0, 1}, inf, -1, "", 0, 0, {}},
        {"max distance short of the quad", {0, 0, 0}, {0, 0, 1}, 4.99f, -1, "", 0, 0, {}},
        {"max distance reaching the quad", {0.2f, 0.1f, 0}, {0, 0, 1}, 5.0f, -1, "Near", 5, 1, {0, 0, -1}},
        {"negative max distance", {0, 0, 0}, {0, 0, 1}, -1.0f, -1, "", 0, 0, {}},
        {"back faces pass through", {0.3f, 0, 20}, {0, 0, -1}, inf, -1, "", 0, 0, {}},
        {"oblique ray", {-3, 0.5f, 0}, {0.6f, 0, 0.8f}, inf, -1, "Near", 6.25f, 1, {0, 0, -1}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool got = Physics::Raycast(Ray{c.origin, c.direction}, hit, c.maxDistance, c.mask);
        ASSERT_EQ(got, *c.hitName != '\0');
        if (!got) continue;
        EXPECT_STREQ(NameOf(hit), c.hitName);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_EQ(hit.triangleIndex, c.triangle);
        EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0.0f, 1e-5f);
        // Distances are world lengths, not multiples of the direction given: with direction (0, 0,
        // 7) the quad is still 5 away, so the direction is normalised first.
        const Vector3 expectedPoint = c.origin + glm::normalize(c.direction) * c.distance;
        EXPECT_NEAR(glm::distance(hit.point, expectedPoint), 0.0f, 1e-4f);
        EXPECT_EQ(hit.transform(), hit.gameObject()->transform());
    }
}

TEST_F(Stand, BackFacesAreHitWhenAskedFacingTheRay) {
    // The setting is shared by all queries. It is put back before the first ASSERT, since a
    // failing ASSERT leaves the test at once and would let the setting leak into later tests.
    Physics::queriesHitBackfaces = true;
    RaycastHit hit;
    const bool got = Physics::Raycast(Ray{{0.3f, 0, 20}, {0, 0, -1}}, hit);
    Physics::queriesHitBackfaces = false;
    ASSERT_TRUE(got);
    // Seen from z = 20 looking back, the far quad at z = 10 comes first. Its normal is turned
    // round to +z, against the ray.
    EXPECT_STREQ(NameOf(hit), "Far");
    EXPECT_FLOAT_EQ(hit.distance, 10.0f);
    EXPECT_NEAR(glm::distance(hit.normal, Vector3(0, 0, 1)), 0.0f, 1e-6f);
}

TEST_F(Stand, DisabledCollidersAndInactiveObjectsAreIgnored) {
    GameObject* holder = GameObject::Create("Holder");
    // Placed in front of the near quad, so hiding it in whatever way uncovers "Near" and showing
    // it covers that again.
    MakeMeshObject("Nearest", test::MakeQuad(), {0, 0, 2}, 0, holder->transform());
    auto* nearestCollider = GameObject::Find("Holder/Nearest")->GetComponent<MeshCollider>();
    const struct {
        const char* what;
        std::function<void()> hide, show;
    } changes[] = {
        {"collider disabled", [&] { nearestCollider->SetEnabled(false); },
         [&] { nearestCollider->SetEnabled(true); }},
        {"object inactive", [&] { nearestCollider->gameObject()->SetActive(false); },
         [&] { nearestCollider->gameObject()->SetActive(true); }},
        {"parent inactive", [&] { holder->SetActive(false); }, [&] { holder->SetActive(true); }},
        {"collider enabled field set by name",
         [&] {
             // Writing the field through the registry has to reach the physics side just as
             // SetEnabled does.
             nearestCollider->type()->FindField("enabled")->SetFromString(*nearestCollider,
                                                                          "false");
         },
         [&] { nearestCollider->SetEnabled(true); }},
    };
    const Ray ray{{0.2f, 0.1f, 0}, {0, 0, 1}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        RaycastHit hit;
        // Casting before, while hidden and after gives each row a restored starting state, and
        // tells a change that was ignored from one that was not undone.
        ASSERT_TRUE(Physics::Raycast(ray, hit));
        EXPECT_STREQ(NameOf(hit), "Nearest");
        change.hide();
        ASSERT_TRUE(Physics::Raycast(ray, hit));
        EXPECT_STREQ(NameOf(hit), "Near");
        change.show();
        ASSERT_TRUE(Physics::Raycast(ray, hit));
        EXPECT_STREQ(NameOf(hit), "Nearest");
    }

    // Destroyed objects stop taking part at the end of the frame.
    Object::Destroy(holder);
    // Destroy on the holder takes the child quad along, but takes effect at the end of a frame, so
    // one has to run before the cast.
    Runtime::Step(0.016f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_STREQ(NameOf(hit), "Near");
}

TEST_F(Stand, CollidersOfAnotherSceneAreNotHit) {
    Scene other;  // current while it lives
    // The stand's quad at z = 5 lies on this ray, but it belongs to the scene that is no longer
    // current.
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}));
    MakeMeshObject("Other", test::MakeQuad(), {0, 0, 1}, 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_STREQ(NameOf(hit), "Other");
}

TEST_F(Stand, RaycastAllGivesOneHitPerColliderNearestFirst) {
    GameObject* copy = GameObject::Instantiate(nearQuad);
    // Between the two quads at 5 and 10, although created last, so the expected order can come
    // only from sorting by distance.
    copy->transform()->SetPosition({0, 0, 7});
    const std::vector<RaycastHit> hits = Physics::RaycastAll(Ray{{0.5f, 0.2f, 0}, {0, 0, 1}});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_STREQ(NameOf(hits[0]), "Near");
    EXPECT_STREQ(NameOf(hits[1]), "Near(Clone)");
    EXPECT_STREQ(NameOf(hits[2]), "Far");
    EXPECT_FLOAT_EQ(hits[1].distance, 7.0f);

    // Starts with five leftover entries, which the query must replace and not add to. The return
    // value is the number of hits.
    std::vector<RaycastHit> reused(5);
    // Range 8 and mask 2048 would each rule out the far quad, which is at distance 10 on layer 10;
    // the near quad and its copy pass both.
    EXPECT_EQ(Physics::RaycastAll(Ray{{0.5f, 0.2f, 0}, {0, 0, 1}}, reused, 8.0f, 2048), 2);
    EXPECT_EQ(reused.size(), 2u);
}

TEST_F(Stand, HitKeepsNamingItsColliderOnlyWhileItLives) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0.5f, 0}, {0, 0, 1}}, hit));
    // Takes effect at once, without a frame. The hit refers to its collider without keeping it
    // alive, so it has to notice the loss and answer null instead of giving out a dead pointer.
    Object::DestroyImmediate(nearQuad);
    EXPECT_FALSE(hit.collider);
    EXPECT_EQ(hit.gameObject(), nullptr);
    EXPECT_EQ(hit.transform(), nullptr);
}

// Turned, non-uniformly scaled and parented objects: the hit lies on the world-space
// triangle, at the world distance, with a normal perpendicular to the world triangle.
TEST(RaycastTransformed, WorldDistancesAndNormalsUnderRotationAndNonUniformScale) {
    Scene scene;
    GameObject* parent = GameObject::Create("Parent");
    // An uneven scale above a rotated child shears the child. Its world shape is then no longer a
    // turned box, which catches code that transforms normals like directions.
    parent->transform()->SetLocalScale({1, 3, 1});
    parent->transform()->SetLocalEulerAngles({0, 0, 20});
    GameObject* go = MakeMeshObject("Cube", test::MakeCube(), {0, 0, 0}, 0, parent->transform());
    go->transform()->SetLocalScale({2, 0.5f, 4});
    go->transform()->SetLocalEulerAngles({30, 45, 10});
    parent->transform()->SetPosition({1, 2, 12});
    const auto mesh = go->GetComponent<MeshFilter>()->sharedMesh();

    // A fixed seed repeats the same rays on each run, so a failure can be reproduced.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> spread(-0.8f, 0.8f);
    int hits = 0;
    for (int i = 0; i < 200; ++i) {
        // Origins lie in the z = 0 plane within 3.2 of the axis on x and y, and aim at points near
        // the object's centre at (1, 2, 12).
        const Vector3 origin(spread(rng) * 4, spread(rng) * 4, 0);
        const Vector3 target =
            parent->transform()->position() + Vector3(spread(rng), spread(rng), spread(rng));
        const Ray ray{origin, glm::normalize(target - origin)};
        RaycastHit hit;
        if (!Physics::Raycast(ray, hit)) continue;
        ++hits;
        EXPECT_NEAR(hit.distance, glm::distance(hit.point, origin), 1e-3f);
        const std::vector<std::uint32_t>& tris = mesh->GetTriangles(0);
        // The corners are brought to world space through the transform, independently of the
        // collider, to give something to compare the hit with.
        Vector3 w[3];
        for (int k = 0; k < 3; ++k)
            w[k] =
                go->transform()->TransformPoint(mesh->vertices()[tris[3 * hit.triangleIndex + k]]);
        // A normal perpendicular to two edges from the same corner is perpendicular to the whole
        // triangle.
        EXPECT_NEAR(glm::dot(hit.normal, glm::normalize(w[1] - w[0])), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(hit.normal, glm::normalize(w[2] - w[0])), 0.0f, 1e-4f);
        EXPECT_LT(glm::dot(hit.normal, ray.direction), 0.0f) << "faces the ray";
        // The weights x, y and z belong to the triangle's corners in index order. They hold in
        // world space too, because scaling, turning and shearing keep such proportions along a
        // triangle.
        const Vector3 b = hit.barycentricCoordinate;
        EXPECT_NEAR(glm::distance(w[0] * b.x + w[1] * b.y + w[2] * b.z, hit.point), 0.0f, 1e-3f);
        // Nothing on the cube is nearer: the entry point is on the world box's surface.
        EXPECT_TRUE(Physics::Raycast(Ray{origin, ray.direction}, hit.distance + 1e-3f));
        EXPECT_FALSE(Physics::Raycast(Ray{origin, ray.direction}, hit.distance - 1e-3f));
    }
    // Misses are skipped above, so without this the loop could pass while testing nothing.
    EXPECT_GT(hits, 150);

    // A rotated, scaled box collider: entered at its world face.
    GameObject* boxObject = GameObject::Create("Box");
    boxObject->transform()->SetPosition({0, 0, 30});
    boxObject->transform()->SetLocalEulerAngles({0, 90, 0});
    boxObject->transform()->SetLocalScale({3, 1, 1});
    auto* box = boxObject->AddComponent<BoxCollider>();
    box->center = {1, 0, 0};
    // Local x maps to world -z: the box spans z in [30 - 4.5, 30 - 1.5].
    RaycastHit hit;
    // Starts at z = 18, beyond the cube around z = 12, and meets the box at z = 25.5.
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 18}, {0, 0, 1}}, hit));
    EXPECT_STREQ(NameOf(hit), "Box");
    EXPECT_NEAR(hit.distance, 25.5f - 18.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(hit.normal, Vector3(0, 0, -1)), 0.0f, 1e-5f);
    // The center of 1 is scaled by 3 and turned to -z, so 30 - 3 = 27; the length of 3 now lies
    // along z, hence the half extent of 1.5 there.
    EXPECT_NEAR(glm::distance(box->bounds().center, Vector3(0, 0, 27)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(box->bounds().extents, Vector3(0.5f, 0.5f, 1.5f)), 0.0f, 1e-4f);
}

TEST(RaycastMesh, SmoothNormalIsInterpolatedFromTheVertexNormals) {
    Scene scene;
    auto mesh = test::MakeQuad();
    GameObject* go = MakeMeshObject("Quad", mesh, {0, 0, 5}, 0);
    go->transform()->SetLocalScale({1, 2, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{-0.5f, 0.5f, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.smoothNormal, hit.normal) << "no vertex normals: the face normal";

    // Vertex 1 (-1, 1) leans up, the others face -z; the hit weights them 0.25 / 0.5 / 0.25.
    const Vector3 up = glm::normalize(Vector3(0, 1, -1));
    mesh->SetNormals({{0, 0, -1}, up, {0, 0, -1}, {0, 0, -1}});
    ASSERT_TRUE(Physics::Raycast(Ray{{-0.5f, 1.0f, 0}, {0, 0, 1}}, hit));  // local (-0.5, 0.5)
    const Vector3 b = hit.barycentricCoordinate;
    EXPECT_NEAR(glm::distance(b, Vector3(0.25f, 0.5f, 0.25f)), 0.0f, 1e-5f);
    // Corners 0 and 2 share the normal (0, 0, -1), so their weights add up to 0.25 + 0.25 = 0.5.
    const Vector3 local = Vector3(0, 0, -1) * 0.5f + up * 0.5f;
    // Normals scale by the inverse: y is halved by the object's y scale of 2.
    const Vector3 expected = glm::normalize(Vector3(local.x, local.y / 2, local.z));
    EXPECT_NEAR(glm::distance(hit.smoothNormal, expected), 0.0f, 1e-5f);
    // Vertex normals affect smoothNormal alone; normal stays that of the flat face.
    EXPECT_NEAR(glm::distance(hit.normal, Vector3(0, 0, -1)), 0.0f, 1e-6f);
}

TEST(RaycastMesh, HierarchyFollowsMeshChanges) {
    Scene scene;
    auto mesh = test::MakeQuad();
    GameObject* go = MakeMeshObject("Quad", mesh, {0, 0, 5}, 0);
    auto* collider = go->GetComponent<MeshCollider>();
    // Passes through the quad's lower-right triangle, the one in sub-mesh 1, so emptying that
    // sub-mesh below removes exactly what this ray hits.
    const Ray ray{{0.5f, 0.2f, 0}, {0, 0, 1}};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_FLOAT_EQ(hit.distance, 5.0f);

    // Same mesh, new vertices.
    mesh->SetVertices({{-1, -1, 2}, {-1, 1, 2}, {1, 1, 2}, {1, -1, 2}});
    // The collider was told nothing: it has to notice that the mesh it already uses has changed.
    // Vertices at z = 2 on an object at z = 5 give 7.
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_FLOAT_EQ(hit.distance, 7.0f);

    // New triangles: the lower-right one dropped.
    mesh->SetTriangles({}, 1);
    EXPECT_FALSE(Physics::Raycast(ray));

    // A different mesh in the filter, then one set on the collider, which wins.
    auto moved = test::MakeQuad();
    moved->SetVertices({{-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}, {1, -1, 1}});
    // Swapping the filter's mesh must reach the collider as well: 5 + 1 = 6.
    go->GetComponent<MeshFilter>()->SetSharedMesh(moved);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_FLOAT_EQ(hit.distance, 6.0f);
    // The filter still holds the mesh at z = 1, so a distance of 5 instead of 6 shows that the
    // collider's own mesh is used.
    collider->SetSharedMesh(test::MakeQuad());
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_FLOAT_EQ(hit.distance, 5.0f);

    // No mesh at all: nothing to hit, no crash.
    collider->SetSharedMesh(nullptr);
    // Both have to be cleared, because a collider without a mesh falls back on the filter's. The
    // hierarchy must then be gone too.
    go->GetComponent<MeshFilter>()->SetSharedMesh(nullptr);
    EXPECT_FALSE(Physics::Raycast(ray));
    EXPECT_EQ(collider->bvh(), nullptr);
}

TEST(RaycastMesh, CollapsedScaleIsNeverHit) {
    Scene scene;
    GameObject* go = MakeMeshObject("Quad", test::MakeQuad(), {0, 0, 5}, 0);
    // A zero scale flattens the quad to a line and leaves no inverse to bring the ray into local
    // space. The ray runs right through that line and still must not hit.
    go->transform()->SetLocalScale({1, 0, 1});
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}));
}

TEST(RaycastRegistry, CollidersAreCreatedAndSetUpByName) {
    Scene scene;
    GameObject* go = GameObject::Create("Picked");
    go->transform()->SetPosition({0, 0, 10});
    Component* box = go->AddComponent("BoxCollider");
    ASSERT_NE(box, nullptr);
    // Set through the field table because adding by name returns a plain Component. With size z =
    // 2 and center z = 1 the box spans z from 10 to 12, and its half width of 2 lets the ray at x
    // = 1.5 hit, which the default size would not.
    ASSERT_TRUE(box->type()->FindField("size")->SetFromString(*box, "4 4 2"));
    ASSERT_TRUE(box->type()->FindField("center")->SetFromString(*box, "0 0 1"));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{1.5f, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_FLOAT_EQ(hit.distance, 10.0f);
    EXPECT_NE(go->AddComponent("MeshCollider"), nullptr);
    EXPECT_TRUE(Registry::Find("MeshCollider")->IsA(Registry::Find("Collider")));
}

// The hierarchy against a plain scan of every triangle, over meshes that stress the build.
TEST(MeshBvhTest, AgreesWithAScanOfEveryTriangle) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // Builds n unconnected triangles, each with three corners of its own around a random centre.
    // The indices are split over two sub-meshes; n must be even for the cut to fall between
    // triangles, as with 300: 900 indices, 450 in each half.
    auto soup = [&](int n, float size) {
        auto mesh = std::make_shared<Mesh>();
        std::vector<Vector3> v;
        std::vector<std::uint32_t> idx;
        for (int i = 0; i < n; ++i) {
            const Vector3 c(unit(rng), unit(rng), unit(rng));
            for (int k = 0; k < 3; ++k) {
                idx.push_back(static_cast<std::uint32_t>(v.size()));
                v.push_back(c + Vector3(unit(rng), unit(rng), unit(rng)) * size);
            }
        }
        mesh->SetVertices(std::move(v));
        mesh->SetTriangles(std::vector<std::uint32_t>(idx.begin(), idx.begin() + idx.size() / 2),
                           0);
        mesh->SetTriangles(std::vector<std::uint32_t>(idx.begin() + idx.size() / 2, idx.end()), 1);
        return mesh;
    };
    auto stacked = [&] {  // one triangle many times: nothing for the build to split
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}});
        std::vector<std::uint32_t> idx;
        for (int i = 0; i < 100; ++i) idx.insert(idx.end(), {0, 1, 2});
        mesh->SetTriangles(std::move(idx));
        return mesh;
    };
    const struct {
        const char* what;
        std::shared_ptr<Mesh> mesh;
    } meshes[] = {
        {"small scattered triangles", soup(3000, 0.05f)},
        {"large overlapping triangles", soup(300, 0.8f)},
        {"one triangle stacked", stacked()},
        {"cube", test::MakeCube()},
    };
    for (const auto& m : meshes) {
        SCOPED_TRACE(m.what);
        const MeshBvh bvh(*m.mesh);
        // The stacked mesh is the hard case here: its triangles cannot be separated by position,
        // yet the depth has to stay bounded.
        EXPECT_LE(bvh.depth(), MeshBvh::kMaxDepth);
        // Joined in sub-mesh order, the same order in which the hierarchy numbers its triangles;
        // the index comparison below depends on that.
        std::vector<std::uint32_t> all;
        for (int s = 0; s < m.mesh->subMeshCount(); ++s)
            all.insert(all.end(), m.mesh->GetTriangles(s).begin(), m.mesh->GetTriangles(s).end());
        const auto& v = m.mesh->vertices();
        int hits = 0;
        for (int r = 0; r < 400; ++r) {
            const Vector3 origin = Vector3(unit(rng), unit(rng), unit(rng)) * 3.0f;
            const Vector3 dir =
                glm::normalize(Vector3(unit(rng), unit(rng), unit(rng)) * 0.3f - origin);
            for (bool cull : {true, false}) {
                // Doubles as the limit given to the intersection test, so a later triangle
                // replaces it only when nearer. Still infinite after the scan, it means that
                // nothing was hit.
                float best = Physics::Infinity;
                for (std::size_t i = 0; i < all.size(); i += 3) {
                    const Vector3& a = v[all[i]];
                    float t, uu, vv;
                    if (IntersectRayTriangle(origin, dir, a, v[all[i + 1]] - a, v[all[i + 2]] - a,
                                             cull, best, t, uu, vv))
                        best = t;
                }
                MeshBvh::Hit hit;
                const bool got = bvh.Raycast(origin, dir, Physics::Infinity, cull, hit);
                ASSERT_EQ(got, best != Physics::Infinity) << "ray " << r;
                if (!got) continue;
                ++hits;
                // Distances are compared, not triangle numbers: in the stacked mesh many triangles
                // tie, and the two searches may settle on different ones.
                EXPECT_FLOAT_EQ(hit.t, best) << "ray " << r;
                const std::uint32_t* idx = bvh.TriangleIndices(hit.triangle);
                EXPECT_TRUE(std::equal(idx, idx + 3, all.begin() + 3 * hit.triangle));
            }
        }
        // Both culling modes add to this count; it keeps the comparison from passing on misses
        // alone.
        EXPECT_GT(hits, 50);
    }
}

TEST(MeshBvhTest, TrianglesPastTheVerticesAreLeftOut) {
    auto mesh = test::MakeQuad();
    mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}});  // vertex 3 gone
    const MeshBvh bvh(*mesh);
    // The second triangle uses the missing vertex 3. It still counts, so numbers keep matching the
    // mesh, but no ray may hit it, while triangle 0 stays reachable under its own number.
    EXPECT_EQ(bvh.triangleCount(), 2);
    MeshBvh::Hit hit;
    EXPECT_FALSE(bvh.Raycast({0.5f, -0.5f, -1}, {0, 0, 1}, 10, true, hit));
    ASSERT_TRUE(bvh.Raycast({-0.5f, 0.5f, -1}, {0, 0, 1}, 10, true, hit));
    EXPECT_EQ(hit.triangle, 0);
}

}  // namespace
