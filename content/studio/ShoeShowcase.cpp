#include "content/studio/ShoeShowcase.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneLoader.h"
#include "game/materials/SlotLooks.h"

namespace studio {

using namespace engine;

namespace {

const Color kBackdrop{0.90f, 0.84f, 0.85f, 1};       // soft grey-pink
const Color kStudioAmbient{0.32f, 0.31f, 0.33f, 1};  // what the stand's studio is lit for
// The far floor of the studio as lit, so no horizon shows where the backdrop ends.
const Color kStudioDistance{0.79f, 0.77f, 0.79f, 1};

void AddLight(const char* name, const Vector3& euler, const Color& color, float intensity) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetEulerAngles(euler);
    Light* light = go->AddComponent<Light>();
    light->color = color;
    light->intensity = intensity;
}

// Joins the boxes of the enabled renderers below `root`, so hidden parts of other designs don't
// push the camera back.
Bounds ShownBounds(GameObject& root) {
    Bounds b;
    bool any = false;
    for (Renderer* r : root.GetComponentsInChildren<Renderer>(true)) {
        if (!r->enabled()) continue;
        // The first box replaces the default one; encapsulating into the default would mix its own
        // extent into the result.
        if (!any) b = r->bounds();
        else b.Encapsulate(r->bounds());
        any = true;
    }
    if (!any) throw std::runtime_error("the default design shows nothing");
    return b;
}

// The contact shadow the game picks for this toe and height.
void ShowShadow(GameObject& stand, const game::DesignObjects& design) {
    // The shadow is optional: without its object, renderer, material or texture the function
    // returns and leaves the renderer's state as it was.
    Transform* shadow = stand.transform()->Find("RotationHolder/Shadow");
    Renderer* r = shadow ? shadow->gameObject()->GetComponent<Renderer>() : nullptr;
    if (!r || !r->sharedMaterial()) return;
    const auto texture = Resources::LoadTexture(std::string("Shadows/") + design.shadow);
    if (!texture) return;
    r->sharedMaterial()->SetMainTexture(texture);
    r->SetEnabled(true);
}

}  // namespace

// The toe points to -x and the outer side to +z, so yaw 0 looks at the outer side with
// the toe to the right.
Vector3 ViewFrom(float yawDegrees, float pitchDegrees) {
    const float yaw = glm::radians(yawDegrees), pitch = glm::radians(pitchDegrees);
    // Yaw turns around the vertical axis and pitch shortens the horizontal part by its cosine,
    // which keeps the length at 1. Yaw 90 and pitch 12 give about (-0.98, 0.21, 0), in front of
    // the toe and slightly above.
    return Vector3(-std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                   std::cos(yaw) * std::cos(pitch));
}

// Each call creates four new light objects, so a second call in the same scene adds to the first
// set, while the ambient colour is simply replaced.
void AddStudioLights() {
    // Key from the front left above, a cooler fill from the other side, a rim from behind.
    AddLight("KeyLight", {40, 150, 0}, {1.0f, 0.96f, 0.9f, 1}, 0.85f);
    AddLight("FillLight", {15, -135, 0}, {0.85f, 0.9f, 1.0f, 1}, 0.35f);
    AddLight("RimLight", {25, 0, 0}, {1.0f, 1.0f, 1.0f, 1}, 0.3f);
    AddLight("TopLight", {85, 0, 0}, {1.0f, 0.98f, 0.96f, 1}, 0.2f);
    RenderSettings::SetAmbientLight({0.32f, 0.30f, 0.31f, 1});
}

// Finds the smallest distance from the centre at which all eight corners fit. The field of view
// and aspect are read here once, so set them first. `towardsCamera` must be neither zero nor
// vertical, because `right` comes from its cross product with the y axis.
void FrameBounds(Camera& camera, const Bounds& b, const Vector3& towardsCamera, float fill) {
    const Vector3 back = glm::normalize(towardsCamera);
    const Vector3 right = glm::normalize(glm::cross(Vector3(0, 1, 0), back));
    const Vector3 up = glm::cross(back, right);
    const float tanY = std::tan(glm::radians(camera.fieldOfView * 0.5f)) * fill;
    const float tanX = tanY * camera.aspect();
    float distance = 0;
    // The three low bits of `i` pick the sign on each axis: 5 gives (+, -, +).
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner = b.extents * Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        const float depth = glm::dot(corner, back);
        // A corner `depth` nearer the camera is seen from `distance - depth`, so its sideways
        // offset must stay within that times the tangent. At 30 degrees and fill 0.9, tanY is
        // about 0.241; a corner 1 up and 0.5 forward needs 0.5 + 1 / 0.241, about 4.65.
        distance = std::max({distance, depth + std::abs(glm::dot(corner, right)) / tanX,
                             depth + std::abs(glm::dot(corner, up)) / tanY});
    }
    camera.transform()->SetPosition(b.center + back * distance);
    camera.transform()->LookAt(b.center);
}

std::optional<ShoeView> ParseShoeView(const std::string& text) {
    if (text == "side") return ShoeView::Side;
    if (text == "three-quarter") return ShoeView::ThreeQuarter;
    if (text == "front") return ShoeView::Front;
    if (text == "top") return ShoeView::Top;
    int degrees = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, degrees);
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
    return TurnedFromToe(degrees);
}

ShoeView TurnedFromToe(int degrees, int pitch) {
    // Yaw runs from the outer side towards the toe, the other way round.
    return {((ShoeView::Front.yaw - degrees % 360) % 360 + 360) % 360, pitch};
}

void TurnToView(GameObject& stand, Camera& camera, ShoeView view) {
    Transform* holder = stand.transform()->Find("RotationHolder");
    if (!holder) throw std::invalid_argument("'" + stand.name() + "' has no RotationHolder");
    // Turning the shoe rather than the camera keeps the studio's wall and lights where the
    // game has them: the side that shows is the one turned towards the camera.
    holder->SetLocalRotation(
        glm::angleAxis(glm::radians(static_cast<float>(view.yaw)), Vector3(0, 1, 0)));
    Transform* shoes = holder->Find("Shoes");
    if (!shoes) throw std::invalid_argument("'" + stand.name() + "' has no RotationHolder/Shoes");
    FrameBounds(camera, ShownBounds(*shoes->gameObject()),
                ViewFrom(0, static_cast<float>(view.pitch)));
}

std::string ShowcaseScenePath() { return Resources::assetsPath() + "/scenes/ShoeStand.xml"; }

void BuildShoeShowcase(const std::string& kindAndHeight, ShoeView view) {
    const std::size_t slash = kindAndHeight.find('/');
    if (slash == std::string::npos)
        throw std::invalid_argument("--shoe needs KIND/HEIGHT, not '" + kindAndHeight + "'");
    const game::DesignObjects design =
        game::FormDefaultDesign(kindAndHeight.substr(0, slash), kindAndHeight.substr(slash + 1));
    // Through the stand's scene file, which defines the clips the model's objects name.
    const std::string file = ShowcaseScenePath();
    if (!SceneLoader::LoadFile(file)) throw std::runtime_error("cannot load " + file);
    GameObject* stand = GameObject::FindIncludingInactive("ShoeStandScene");
    if (!stand) throw std::runtime_error(file + " holds no ShoeStandScene");
    ShowDesign(*stand, design);
    game::SlotLooks::DressModel(*stand);
    ShowShadow(*stand, design);
    // The stand brings its studio (backdrop and lights); a model without one gets ours.
    const bool studio = stand->transform()->Find("Studio") != nullptr;
    if (studio) RenderSettings::SetAmbientLight(kStudioAmbient);
    else AddStudioLights();

    // Close up on everything that shows, from the model's own scene camera, else one of ours.
    Transform* sceneCamera = stand->transform()->Find("HolderCamera/SceneCamera");
    GameObject* go = sceneCamera ? sceneCamera->gameObject() : GameObject::Create("ShowcaseCamera");
    go->SetTag("MainCamera");
    Camera* camera = go->GetComponent<Camera>();
    if (!camera) camera = go->AddComponent<Camera>();
    camera->fieldOfView = 30;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 100;
    camera->backgroundColor = studio ? kStudioDistance : kBackdrop;
    TurnToView(*stand, *camera, view);
}

int ShowDesign(engine::GameObject& stand, const game::DesignObjects& design) {
    Transform* shoes = stand.transform()->Find("RotationHolder/Shoes");
    if (!shoes) throw std::invalid_argument("'" + stand.name() + "' has no RotationHolder/Shoes");
    // Everything goes dark first, so parts left on by the scene or an earlier design can't show
    // beside this one.
    for (auto* r : shoes->gameObject()->GetComponentsInChildren<Renderer>(true))
        r->SetEnabled(false);
    int missing = 0;
    for (const game::DesignObject& object : design.objects) {
        Transform* t = shoes->Find(object.path);
        Renderer* r = t ? t->gameObject()->GetComponent<Renderer>() : nullptr;
        // A path that finds no object and an object without a renderer count alike; the remaining
        // parts are still shown.
        if (!r) {
            Log::Warning("studio: no part object Shoes/" + object.path);
            ++missing;
            continue;
        }
        r->SetEnabled(true);
    }
    shoes->SetLocalPosition(design.shoesPosition);
    return missing;
}

}  // namespace studio
