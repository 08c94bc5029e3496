// Camera: a view of the scene drawn into the screen (or a render texture) every frame,
// in order of depth. Left-handed: the camera looks along its transform's +z.
//
// Screen points are pixels with y up from the bottom-left of the camera's target; the z
// of a screen point is the distance along the camera's forward axis. Viewport points
// run 0..1 over the camera's rect.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    Camera();
    Camera(const Camera& other);
    ~Camera() override;

    // --- settings -----------------------------------------------------------------------
    float fieldOfView = 60.0f;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    int cullingMask = -1;   // bit n: draw layer n
    float depth = 0.0f;     // lower draws first
    Rect rect{0, 0, 1, 1};  // normalised part of the target
    std::shared_ptr<RenderTexture> targetTexture;

    // Width over height of the drawn rectangle, unless set.
    float aspect() const;
    void SetAspect(float aspect) { aspectOverride_ = aspect; }
    void ResetAspect() { aspectOverride_ = 0; }
    // The rectangle drawn, in pixels of the target.
    Rect pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }

    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix() const;
    Matrix4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // --- conversions --------------------------------------------------------------------
    // From the near plane through the screen point, unit direction.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ScreenPointToRay(const Vector2& screen) const {
        return ScreenPointToRay(Vector3(screen, 0));
    }
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // z: distance in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;

    // First enabled camera tagged "MainCamera" in the current scene, else the first
    // enabled camera; null when none.
    static Camera* main();
    // Every enabled camera of the current scene, in drawing order (by depth).
    static const std::vector<Camera*>& allCameras();
    static const std::vector<Camera*>& registered();

private:
    float aspectOverride_ = 0;
};

}  // namespace engine
