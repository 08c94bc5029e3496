// Studio: the set the shoe is shown in — a seamless backdrop that runs from the floor
// up into a back wall (no horizon line behind the shoe) and a three-point light rig: a
// warm key from above left, a soft fill from the right, a cool rim from behind.
//
// The camera looks along +z at the stand, so the wall stands at +z and faces -z.
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {
struct ModelNode;
}

namespace content::decor {

inline constexpr const char* kBackdropMaterial = "StudioBackdropMaterial";

struct StudioOptions {
    float floorY = 0;        // where the sole stands
    float frontReach = 20;   // floor towards the camera (-z)
    float wallDistance = 6;  // from the stand to where the floor starts to curve up
    float curveRadius = 5;
    float height = 18;  // top of the wall
    float halfWidth = 25;
    engine::Color colour{0.6f, 0.59f, 0.6f, 1};     // lit to a soft light grey, never clipped
    engine::Color ambient{0.32f, 0.31f, 0.33f, 1};  // for RenderSettings
};

struct StudioLight {
    const char* name;
    engine::Vector3 direction;  // the way the light travels
    engine::Color color;
    float intensity;
};
inline constexpr StudioLight kStudioLights[] = {
    {"KeyLight", {0.45f, -0.7f, 0.55f}, {1.0f, 0.97f, 0.92f, 1}, 1.0f},
    {"FillLight", {-0.75f, -0.25f, 0.6f}, {0.9f, 0.94f, 1.0f, 1}, 0.4f},
    {"RimLight", {-0.15f, -0.45f, -0.88f}, {0.85f, 0.9f, 1.0f, 1}, 0.55f},
};

// The backdrop: floor, quarter-round cove and wall, smooth, facing the stand.
std::shared_ptr<engine::Mesh> BuildBackdropMesh(const StudioOptions& options = {});

// "Studio" with "Backdrop" and the three lights, under `parent` in the generator's tree.
void AddStudio(ModelNode& parent, const StudioOptions& options = {});
// The same as live objects; the backdrop is drawn with the "Backdrop" shader in its colour,
// and the scene's ambient light is set.
engine::GameObject* BuildStudio(engine::Transform* parent, const StudioOptions& options = {});

}  // namespace content::decor
