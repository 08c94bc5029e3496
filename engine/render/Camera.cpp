#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {
// A function-local static exists by the first call, so the order in which files initialise their
// globals does not matter.
std::vector<Camera*>& All() {
    static std::vector<Camera*> cameras;
    return cameras;
}
bool Live(const Camera* c) {
    return c->isActiveAndEnabled() && c->gameObject()->scene() == Scene::Current();
}
}  // namespace

Camera::Camera() { All().push_back(this); }
// Written out because a copy must also register itself. A new setting has to be added here too, or
// copies silently get its default.
Camera::Camera(const Camera& other) : Component(other) {
    fieldOfView = other.fieldOfView;
    orthographic = other.orthographic;
    orthographicSize = other.orthographicSize;
    nearClipPlane = other.nearClipPlane;
    farClipPlane = other.farClipPlane;
    clearFlags = other.clearFlags;
    backgroundColor = other.backgroundColor;
    cullingMask = other.cullingMask;
    depth = other.depth;
    rect = other.rect;
    targetTexture = other.targetTexture;
    aspectOverride_ = other.aspectOverride_;
    All().push_back(this);
}
Camera::~Camera() { std::erase(All(), this); }

const std::vector<Camera*>& Camera::registered() { return All(); }

// Returns one shared vector that the next call refills, so callers should not keep the reference
// or call this again while iterating.
const std::vector<Camera*>& Camera::allCameras() {
    static std::vector<Camera*> live;
    live.clear();
    for (Camera* c : All())
        if (Live(c)) live.push_back(c);
    // Insertion sort: stable, and unlike std::stable_sort it allocates nothing per frame.
    for (std::size_t i = 1; i < live.size(); ++i)
        for (std::size_t j = i; j > 0 && live[j]->depth < live[j - 1]->depth; --j)
            std::swap(live[j], live[j - 1]);
    return live;
}

// Searches in order of registration, not depth. An untagged camera is only remembered, since a
// tagged one may still follow.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : All()) {
        if (!Live(c)) continue;
        if (c->gameObject()->tag() == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

Rect Camera::pixelRect() const {
    const float w = targetTexture ? static_cast<float>(targetTexture->width())
                                  : static_cast<float>(Screen::width());
    const float h = targetTexture ? static_cast<float>(targetTexture->height())
                                  : static_cast<float>(Screen::height());
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
    const float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    // Clamping the edges rather than the size cuts off what lies outside the target: x 0.5 with
    // width 1 on 1920 pixels gives edges 0.5 and 1, so a rectangle from 960, 960 wide.
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

float Camera::aspect() const {
    if (aspectOverride_ > 0) return aspectOverride_;
    const Rect r = pixelRect();
    // An empty rectangle gives 1, which keeps the projection free of a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

// Built from position and rotation alone, so a scaled transform does not stretch the view.
Matrix4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    const Matrix4 cameraToWorld =
        glm::translate(Matrix4(1), t->position()) * glm::mat4_cast(t->rotation());
    return glm::inverse(cameraToWorld);
}

Matrix4 Camera::projectionMatrix() const {
    const float a = aspect();
    // The size is a half height: 5 at an aspect of 2 shows 10 units up and 20 across. Both
    // projections map depth to -1..1, which the unprojecting methods below depend on.
    if (orthographic)
        return glm::orthoLH_NO(-orthographicSize * a, orthographicSize * a, -orthographicSize,
                               orthographicSize, nearClipPlane, farClipPlane);
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    const Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0,
            s.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

namespace {

struct Segment {
    Vector3 nearPoint, farPoint;
};

// The points on the near and far planes under a viewport point, through `inverse`: of the
// projection for camera space, of the view-projection for the world.
Segment Unproject(const Matrix4& inverse, const Vector3& v) {
    const float x = v.x * 2 - 1, y = v.y * 2 - 1;
    const Vector4 n = inverse * Vector4(x, y, -1, 1);
    const Vector4 f = inverse * Vector4(x, y, 1, 1);
    return {Vector3(n) / n.w, Vector3(f) / f.w};
}

}  // namespace

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    const Segment s = Unproject(glm::inverse(viewProjectionMatrix()), v);
    return {s.nearPoint, glm::normalize(s.farPoint - s.nearPoint)};
}

Ray Camera::ScreenPointToRay(const Vector3& s) const {
    return ViewportPointToRay(ScreenToViewportPoint(s));
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 view = worldToCameraMatrix() * Vector4(world, 1);
    const Vector4 clip = projectionMatrix() * view;
    // In perspective w is the depth in front of the camera, so it is 0 for a point in the camera's
    // own plane. Negative values are kept, so the returned z tells whether a point lies behind.
    const float w = std::abs(clip.w) > 1e-20f ? clip.w : 1e-20f;
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    // In camera space, the point between near and far at depth z.
    const auto [n, f] = Unproject(glm::inverse(projectionMatrix()), v);
    const float t = std::abs(f.z - n.z) > 1e-20f ? (v.z - n.z) / (f.z - n.z) : 0.0f;
    const Vector3 camera = n + (f - n) * t;
    return Vector3(glm::inverse(worldToCameraMatrix()) * Vector4(camera, 1));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

ENGINE_REGISTER_COMPONENT(Camera, Component) {
    type.Field("fieldOfView", &Camera::fieldOfView);
    type.Field("orthographic", &Camera::orthographic);
    type.Field("orthographicSize", &Camera::orthographicSize);
    type.Field("nearClipPlane", &Camera::nearClipPlane);
    type.Field("farClipPlane", &Camera::farClipPlane);
    type.Field("backgroundColor", &Camera::backgroundColor);
    type.Field("cullingMask", &Camera::cullingMask);
    type.Field("depth", &Camera::depth);
    type.Field("clearFlags", &Camera::clearFlags);  // 0 colour, 1 depth only, 2 nothing
}

}  // namespace engine
