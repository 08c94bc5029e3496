// Camera maths without a GPU: projections, screen and world conversions, Camera::main.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

namespace {

using namespace engine;

// Fixes the screen at 1920 x 1080, on which the pixel values in the tests rely. A camera from Make
// belongs to its game object and is destroyed through it.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(1920, 1080); }
    Camera* Make(const Vector3& position, const Vector3& lookAt, bool ortho = false) {
        GameObject* go = GameObject::Create("Camera");
        go->transform()->SetPosition(position);
        // The turn depends on where the transform stands, so the position has to be set first.
        go->transform()->LookAt(lookAt);
        auto* c = go->AddComponent<Camera>();
        c->orthographic = ortho;
        return c;
    }
    Scene scene_;
};

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTripAndRaysPassThroughThePoint) {
    struct Case {
        Vector3 position, lookAt;
        bool ortho;
        float fov;
        Vector3 world;
    };
    const Case cases[] = {
        {{0, 0, -10}, {0, 0, 0}, false, 60, {0, 0, 0}},
        {{0, 0, -10}, {0, 0, 0}, false, 60, {2, -1.5f, 3}},
        {{3, 4, -6}, {0, 1, 0}, false, 35, {-0.5f, 0.2f, 0.7f}},
        {{-8, 2, 5}, {0, 0, 0}, false, 90, {1, 1, 1}},
        {{0, 10, 0.01f}, {0, 0, 0}, false, 45, {0.3f, 0, -0.4f}},  // looking straight down
        {{0, 0, -10}, {0, 0, 0}, true, 60, {2, -1.5f, 3}},
        {{5, 5, 5}, {0, 0, 0}, true, 60, {-1, 0.5f, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera at " << c.position.x << "," << c.position.y
                                        << "," << c.position.z << (c.ortho ? " ortho" : ""));
        Camera* camera = Make(c.position, c.lookAt, c.ortho);
        camera->fieldOfView = c.fov;
        const Vector3 screen = camera->WorldToScreenPoint(c.world);
        // The z of a screen point carries its distance along the view, so the way back needs no
        // extra depth.
        ExpectNear(camera->ScreenToWorldPoint(screen), c.world, 1e-3f);
        const Ray ray = camera->ScreenPointToRay(Vector2(screen));
        const Vector3 toPoint = c.world - ray.origin;
        // With a unit direction this is the distance along the ray to the spot nearest the point.
        // If the ray passes through the point, GetPoint returns the point itself; a positive value
        // puts it in front of the origin.
        const float along = glm::dot(toPoint, ray.direction);
        EXPECT_GT(along, 0.0f);
        ExpectNear(ray.GetPoint(along), c.world, 1e-3f);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        Object::DestroyImmediate(camera->gameObject());
    }
}

TEST_F(CameraTest, KnownPointsLandWhereAPlayerWouldSeeThem) {
    Camera* camera = Make({0, 0, -10}, {0, 0, 0});
    camera->fieldOfView = 90;  // at distance 10 the view is 20 units high
    ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {960, 540, 10}, 1e-3f);
    // 540 pixels cover 10 units here, so 10 up from the centre is 540 + 540 = 1080.
    ExpectNear(camera->WorldToScreenPoint({0, 10, 0}), {960, 1080, 10}, 1e-2f);  // top edge, y up
    ExpectNear(camera->WorldToScreenPoint({10, 0, 0}), {960 + 540, 540, 10}, 1e-2f);  // +x is right
    EXPECT_NEAR(camera->aspect(), 1920.0f / 1080.0f, 1e-6f);
    const Ray centre = camera->ScreenPointToRay(Vector2(960, 540));
    ExpectNear(centre.direction, {0, 0, 1}, 1e-5f);
    // Rays start on the near plane, not at the camera's own position.
    EXPECT_NEAR(centre.origin.z, -10 + camera->nearClipPlane, 1e-4f);
    // Viewport (1, 1) is the top right corner. At distance 10 half the height is 10, half the
    // width is 10 * 16 / 9 = 17.8, and z is -10 + 10 = 0.
    ExpectNear(camera->ViewportToWorldPoint({1, 1, 10}), {10 * 1920.0f / 1080.0f, 10, 0}, 1e-3f);
}

TEST_F(CameraTest, RectLimitsThePixelsAndTheAspect) {
    Camera* camera = Make({0, 0, -10}, {0, 0, 0});
    // Fractions of the screen: 0.5 * 1920 gives both x 960 and width 960, so the view's centre
    // moves to 960 + 480 = 1440.
    camera->rect = {0.5f, 0, 0.5f, 1};
    EXPECT_EQ(camera->pixelRect(), (Rect{960, 0, 960, 1080}));
    EXPECT_NEAR(camera->aspect(), 960.0f / 1080.0f, 1e-6f);
    ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {1440, 540, 10}, 1e-3f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraElseTheFirstEnabledOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = Make({0, 0, -1}, {0, 0, 0});
    Camera* b = Make({0, 0, -1}, {0, 0, 0});
    // Without a tag the camera made first wins. A tag outranks that order, but a disabled camera
    // drops out even when tagged, as does one on an inactive object.
    EXPECT_EQ(Camera::main(), a);
    b->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), a);
    a->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
