#include "game/decorations/AccessoriesMenager.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationXml.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/ScenePaths.h"
#include "game/decorations/AccessoriesDescription.h"
#include "game/decorations/CameraFraming.h"
#include "game/model/ModelMenager.h"
#include "game/model/RotationOfModel.h"
#include "game/model/Shoe.h"
#include "game/shell/Input.h"
#include "game/shell/Menu.h"
#include "game/shell/MenuManager.h"

namespace game {

namespace {

constexpr const char* kCameraIdle = "CameraIdle";
constexpr float kNotLargeBootZoomOut = 40;
constexpr const char* kDecorations = scene::kDecorations;
constexpr const char* kPartsList = scene::kPartsScrollHolder;

engine::Vector3 Lerp(const engine::Vector3& a, const engine::Vector3& b, float t) {
    // The clamp keeps a long frame from overshooting: a rate of 4 * dt with dt = 0.3 gives 1.2,
    // which becomes 1 and lands exactly on b.
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// False when no shoe is loaded, so callers then fall into the ordinary shoe branch.
bool IsBoots() {
    const auto& shoe = GlobalVariables::currentShoe;
    return shoe && shoe->typeOfShoes == "boots";
}

const FrontShoe* CurrentFrontShoe() {
    const auto& shoe = GlobalVariables::currentShoe;
    return shoe ? shoe->frontShoe.get() : nullptr;
}

engine::GameObject* Find(std::string_view path) {
    return engine::GameObject::FindIncludingInactive(path);
}

// Null both when nothing exists at the path and when the object lacks the component, so the two
// cases look alike to callers.
template <class T>
T* ComponentAt(std::string_view path) {
    engine::GameObject* go = Find(path);
    return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace

// --- Life cycle ----------------------------------------------------------------------------

void AccessoriesMenager::Awake() {
    // Found at creation, so the model assembly can place them before anything's first frame.
    if (engine::GameObject* centers = Find(scene::kCenters)) {
        auto child = [&](const char* name) -> engine::GameObject* {
            engine::Transform* t = centers->transform()->Find(name);
            return t ? t->gameObject() : nullptr;
        };
        center = child("Center");
        centarOfBackShoe = child("CentarOfBackShoe");
        centarOfBackSole = child("CentarOfBackSole");
        centarOfFrontShoe = child("CentarOfFrontShoe");
        centarOfFrontSole = child("CentarOfFrontSole");
    }
    camera = gameObject()->GetComponent<engine::Camera>();
    modelMenagerScript = gameObject()->GetComponent<ModelMenager>();
}

void AccessoriesMenager::Start() {
    glitter = ComponentAt<engine::ParticleSystem>(scene::kGlitter);
    if (glitter) glitter->Stop();
    animatedTint = true;
    FindTintMaterials();
    materialsForTintStartValues.clear();
    for (const MaterialAndColors& entry : materialsForTint) {
        const engine::Material& m = *entry.material;
        const engine::Color none{0, 0, 0, 0};
        materialsForTintStartValues.push_back(
            {m.name(), m.HasProperty("_Color") ? m.GetColor("_Color") : none,
             m.HasProperty("_SpecColor") ? m.GetColor("_SpecColor") : none});
    }
    LoadSprites();
    playedTutorial = zoomed = zooming = zoomIN = false;
    idOfAccessories = -1;
    refresh = true;
    FOV = static_cast<float>(zoomOUTShoe);
    selectedHolder = Find(std::string(kDecorations) + "/SelectedHolder");
    menuForControls = ComponentAt<engine::Animator>("UiCanvasMainMenu/BuildMode3.5/Controls");
    selectRing =
        ComponentAt<engine::Animator>(std::string(kDecorations) + "/SelectedHolder/Selected");
    menuManagerScript = ComponentAt<MenuManager>("UiCanvasMainMenu");
    if (rotateSlider) lastRotateSliderValue = rotateSlider->value();
    camera = gameObject()->GetComponent<engine::Camera>();
    previusType.clear();
    LookAt(CenterPosition());
    rotationHolder = Find(scene::kRotationHolder);
    startFocusAccesPosition = startFocusModelPosition = endFocusModelPosition = CenterPosition();
    hit = {};
    disableSelection = true;
    if (GlobalVariables::currentShoe) GlobalVariables::currentShoe->accessories.clear();
    modelLayer = 2048;
    accessoriesLayer = 1024;
    rotationOfModelScript = ComponentAt<RotationOfModel>(scene::kRotationHolder);
    modelMenagerScript = gameObject()->GetComponent<ModelMenager>();
    lastSelectedAccess = nullptr;
    // The rhinestone look every placed stone copies: the stand's own, dressed with its shader.
    if (!diamondMaterial)
        if (engine::GameObject* decorations = Find(kDecorations))
            for (engine::Renderer* r : decorations->GetComponentsInChildren<engine::Renderer>(true))
                if (auto m = r->sharedMaterial(); m && m->name() == diamondMaterialName_) {
                    diamondMaterial = m;
                    break;
                }
}

// Indexes both sprite folders by sprite name, skipping null entries. If two sprites in a folder
// share a name, the one loaded last replaces the other. Clearing first keeps a repeated load from
// leaving stale names behind.
void AccessoriesMenager::LoadSprites() {
    rhineStonesSprites.clear();
    ribboneSprites.clear();
    for (auto& s : engine::Resources::LoadAllSprites("Textures/RhineStones"))
        if (s) rhineStonesSprites[s->name()] = s;
    for (auto& s : engine::Resources::LoadAllSprites("Textures/Ribbons"))
        if (s) ribboneSprites[s->name()] = s;
}

void AccessoriesMenager::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    TutorialStep();
    TintStep(dt);
    PinchStep();
    FieldOfViewStep(dt);
    SelectionRingStep();
    ZoomOutBookkeeping();
    CameraAimStep(dt);
    TurnStep(dt);
    // A finger that lands with a second one starts a pinch, not a decoration.
    if (!disableSelection && !GlobalVariables::disableGUI && !Input::pinching()) TouchStep();
}

void AccessoriesMenager::OnApplicationQuit() {
    // Depends on the start colours recorded in Start and on menuManagerScript: without a current
    // menu the screen name is empty and nothing is reset.
    if (CurrentScreen() == "BuildMode4") ResetTint();
}

void AccessoriesMenager::TutorialStep() {
    if (idOfAccessories == -1 || playedTutorial) return;
    if (auto* tutorial = ComponentAt<engine::Animator>("RhineStoneTutorial")) {
        PointTutorialAtUpper(*tutorial->gameObject());
        tutorial->SetBool("PlayTutorial", true);
    }
    playedTutorial = true;
}

// The hint's finger goes where a tap places a decoration: the surface of the front upper
// nearest its focus point on screen, so following the hint always works.
void AccessoriesMenager::PointTutorialAtUpper(engine::GameObject& tutorial) {
    auto* rect = dynamic_cast<engine::RectTransform*>(tutorial.transform());
    auto* parent = rect ? dynamic_cast<engine::RectTransform*>(rect->parent()) : nullptr;
    if (!camera || !parent || !centarOfFrontShoe) return;
    const engine::Vector3 focus =
        camera->WorldToScreenPoint(centarOfFrontShoe->transform()->position());
    const engine::Rect screen = camera->pixelRect();
    engine::Vector2 best(-1, -1);
    float bestDistance = 1e9f;
    constexpr float kStep = 16, kReach = 400;
    for (float dy = -kReach; dy <= kReach; dy += kStep)
        for (float dx = -kReach; dx <= kReach; dx += kStep) {
            const float d = dx * dx + dy * dy;
            const engine::Vector2 p(focus.x + dx, focus.y + dy);
            if (d >= bestDistance || !screen.Contains(p)) continue;
            if (!CastModel(engine::Vector3(p, 0)) || !CanSetAccessories(hit)) continue;
            best = p;
            bestDistance = d;
        }
    hit = {};
    if (best.x < 0) return;
    const engine::Rect area = parent->worldRect();
    const engine::Rect local = parent->rect();
    if (area.width <= 0 || local.width <= 0) return;
    const float scale = area.width / local.width;
    rect->SetAnchoredPosition((best - area.center()) / scale);
}

// --- Helpers -------------------------------------------------------------------------------

engine::Vector3 AccessoriesMenager::CenterPosition() const {
    // Read afresh on each call, since the anchor hangs under the rotation holder and can move with
    // it. Without an anchor the world origin is used.
    return center ? center->transform()->position() : engine::Vector3(0);
}

void AccessoriesMenager::LookAt(const engine::Vector3& point) {
    if (camera) camera->transform()->LookAt(point);
}

// Returns an empty string when there is no menu manager or no current menu, so each comparison
// with a screen name fails and callers take their default branch.
std::string AccessoriesMenager::CurrentScreen() const {
    if (!menuManagerScript || !menuManagerScript->CurrentMenu) return "";
    return menuManagerScript->CurrentMenu->gameObject()->name();
}

engine::GameObject* AccessoriesMenager::FocusObjectOf(const std::string& nameOfPart) const {
    if (nameOfPart == "backShoes") return centarOfBackShoe.get();
    if (nameOfPart == "frontShoes") return centarOfFrontShoe.get();
    if (nameOfPart == "backSoles") return centarOfBackSole.get();
    if (nameOfPart == "frontSoles") return centarOfFrontSole.get();
    return nullptr;
}

int AccessoriesMenager::IdOf(const engine::GameObject& decoration) {
    const auto* d = decoration.GetComponent<AccessoriesDescription>();
    return d ? d->idOfAccessoires : -1;
}

std::string AccessoriesMenager::KindOf(const engine::GameObject& decoration) {
    const auto* d = decoration.GetComponent<AccessoriesDescription>();
    return d ? d->typeOfAccessories : std::string("<none>");
}

// --- Camera --------------------------------------------------------------------------------

float AccessoriesMenager::ZoomTarget(bool zoom) const {
    const FrontShoe* front = CurrentFrontShoe();
    const bool largeBoot = IsBoots() && front && front->large;
    if (modelFocus) {
        if (zoom) return static_cast<float>(IsBoots() ? zoomINBoot : zoomINShoe);
        if (!IsBoots()) return static_cast<float>(zoomOUTShoe);
        return largeBoot ? static_cast<float>(zoomOUTBoot) : kNotLargeBootZoomOut;
    }
    if (zoom) return static_cast<float>(zoomINAccessory);
    if (IsBoots() && front)
        return front->large ? static_cast<float>(zoomOUTBoot) : kNotLargeBootZoomOut;
    return static_cast<float>(zoomOUTAccessory);
}

void AccessoriesMenager::Zoom(bool zoom) {
    const std::string screen = CurrentScreen();
    const FrontShoe* front = CurrentFrontShoe();
    const bool largeBoot = IsBoots() && front && front->large;
    zoomINAccessory = screen != "BuildMode4" ? 7 : largeBoot ? 30 : 17;
    FOV = ZoomTarget(zoom);
    if (modelFocus) return;
    if (screen == "BuildMode4") endFocusModelPosition = CenterPosition();
    if (!zoom && screen == "BuildMode2" && !lastSelectedAccess)
        endFocusModelPosition = CenterPosition();
}

// Two fingers on a build screen move the target field of view between where the zoom
// buttons would take it, in and out; the field-of-view step then eases the camera there.
void AccessoriesMenager::PinchStep() {
    const float scale = Input::pinchScale();
    if (scale == 1.0f || GlobalVariables::disableGUI || !CurrentScreen().starts_with("BuildMode"))
        return;
    const float in = ZoomTarget(true), out = ZoomTarget(false);
    FOV = std::clamp(FOV / scale, std::min(in, out), std::max(in, out));
}

// Moves the aim goal to the named part's anchor and chooses where the glide starts. CameraAimStep
// calls this every frame under model focus, so a repeated name must not restart the glide: only a
// changed name moves the start to the previous part's anchor. A name without an anchor leaves the
// goal as it was but is still remembered.
void AccessoriesMenager::SetFocus(const std::string& nameOfPart) {
    if (previusType.empty()) {
        startFocusAccesPosition = endFocusModelPosition;
        startFocusModelPosition = CenterPosition();
    } else if (nameOfPart != previusType) {
        if (engine::GameObject* from = FocusObjectOf(previusType))
            startFocusModelPosition = from->transform()->position();
    }
    if (engine::GameObject* to = FocusObjectOf(nameOfPart))
        endFocusModelPosition = to->transform()->position();
    previusType = nameOfPart;
    // While the view is settled and zoomed out the start is pinned to the centre, so the glide
    // toward a part only makes headway once a zoom is under way.
    if (!zoomed && !zooming) startFocusModelPosition = CenterPosition();
}

void AccessoriesMenager::ResetPostionsOfCeneters() {
    startFocusModelPosition = endFocusModelPosition = CenterPosition();
}

// Covers a share of the remaining gap each frame, so the zoom slows as it nears the target. From
// 28 toward 7 with dt = 0.02 the share is 0.08, so the next value is 28 - 21 * 0.08 = 26.32. A
// shrinking value counts as zooming in.
void AccessoriesMenager::FieldOfViewStep(float dt) {
    if (!camera) return;
    auto* idle = camera->gameObject()->GetComponent<engine::Animation>();
    // Restarts the idle clip only if it exists and is not already playing. It is called while
    // widening and while settled wide, never during or after a zoom in.
    auto keepIdle = [&] {
        if (idle && idle->GetClip(kCameraIdle) && !idle->IsPlaying(kCameraIdle))
            idle->Play(kCameraIdle);
    };
    const float f = camera->fieldOfView;
    if (std::abs(f - FOV) > 0.1f) {
        const float next = f + (FOV - f) * std::clamp(4 * dt, 0.0f, 1.0f);
        camera->fieldOfView = next;
        zoomIN = next < f;
        zooming = true;
        if (next >= f) keepIdle();
    } else {
        // Within 0.1 of the target the move counts as finished. zoomIN still holds the direction
        // of the last move, so zoomed becomes true after a zoom in and false after a zoom out.
        zooming = false;
        zoomed = zoomIN;
        if (!zoomIN) keepIdle();
    }
}

// zoomed keeps its old value until a move settles. A zoom out from a settled close-up therefore
// shows zoomed true with zoomIN false, and its first frame drops the selection. A widening that
// starts without a settled close-up keeps the selection and sends the model goal back to the
// centre instead.
void AccessoriesMenager::ZoomOutBookkeeping() {
    if (zooming && !zoomIN && !zoomed) endFocusModelPosition = CenterPosition();
    if (zoomed && !zoomIN) lastSelectedAccess = nullptr;
}

void AccessoriesMenager::CameraAimStep(float dt) {
    const bool zoomingOut = zooming && !zoomIN;
    if (lastSelectedAccess) {
        const engine::Vector3 at = lastSelectedAccess->transform()->position();
        startFocusModelPosition = at;
        if (zoomingOut) {
            if (glm::distance(startFocusAccesPosition, CenterPosition()) > 0.01f)
                startFocusAccesPosition = Lerp(startFocusAccesPosition, CenterPosition(), dt);
        } else if ((zoomed || zooming) && glm::distance(startFocusAccesPosition, at) > 0.01f) {
            startFocusAccesPosition = Lerp(startFocusAccesPosition, at, 2 * dt);
        }
        LookAt(startFocusAccesPosition);
        FrameInFreeArea(startFocusAccesPosition);
    } else if (modelFocus) {
        startFocusModelPosition = Lerp(startFocusModelPosition, endFocusModelPosition, 2 * dt);
        LookAt(startFocusModelPosition);
        FrameInFreeArea(startFocusModelPosition);
        SetFocus(modelMenagerScript ? modelMenagerScript->partOfShoe : std::string());
    } else if (zoomingOut || (IsBoots() && previusType == "frontShoes")) {
        startFocusModelPosition = Lerp(startFocusModelPosition, CenterPosition(), 4 * dt);
        LookAt(startFocusModelPosition);
        FrameInFreeArea(startFocusModelPosition);
    }
}

// The middle of the shoe's outline on screen, from the bounds of what the model shows;
// the bounds are gathered again a few times a second, as parts change.
engine::Vector2 AccessoriesMenager::ShoeOnScreen() {
    const double now = engine::Time::time();
    if (!shoeBoundsValid_ || now - shoeBoundsTime_ > 0.25f || now < shoeBoundsTime_) {
        shoeBoundsValid_ = false;
        shoeBoundsTime_ = now;
        if (engine::GameObject* shoes = Find(scene::kShoes))
            for (engine::Renderer* r : shoes->GetComponentsInChildren<engine::Renderer>()) {
                if (!r->enabled()) continue;
                if (!shoeBoundsValid_) shoeBounds_ = r->bounds();
                else shoeBounds_.Encapsulate(r->bounds());
                shoeBoundsValid_ = true;
            }
    }
    if (!shoeBoundsValid_) {
        const engine::Vector3 c = camera->WorldToScreenPoint(CenterPosition());
        return {c.x, c.y};
    }
    engine::Vector2 lo(1e9f), hi(-1e9f);
    const engine::Vector3 mn = shoeBounds_.min(), mx = shoeBounds_.max();
    for (int corner = 0; corner < 8; ++corner) {
        const engine::Vector3 p(corner & 1 ? mx.x : mn.x, corner & 2 ? mx.y : mn.y,
                                corner & 4 ? mx.z : mn.z);
        const engine::Vector3 s = camera->WorldToScreenPoint(p);
        lo = glm::min(lo, engine::Vector2(s.x, s.y));
        hi = glm::max(hi, engine::Vector2(s.x, s.y));
    }
    return (lo + hi) * 0.5f;
}

void AccessoriesMenager::FrameInFreeArea(const engine::Vector3& aim) {
    if (!camera) return;
    const std::string& screen = CurrentScreen();
    const bool decorations = screen == "BuildMode3.5";
    if (!decorations && screen != "BuildMode2") return;
    // How far the subject has moved into the free area: with the zoom on the decorations
    // screen, so it moves back to the middle as the camera pulls out; on the parts screen,
    // which aims without zooming, it eases over while a parts list is open.
    float weight = 0;
    if (decorations) {
        const float in = static_cast<float>(zoomINAccessory);
        const float out = static_cast<float>(zoomOUTAccessory);
        weight = out > in ? std::clamp((out - camera->fieldOfView) / (out - in), 0.0f, 1.0f) : 1;
    } else {
        const bool listOpen = engine::GameObject::Find(kPartsList) != nullptr;
        partsFraming_ += ((listOpen ? 1.0f : 0.0f) - partsFraming_) *
                         std::clamp(4 * engine::Time::deltaTime(), 0.0f, 1.0f);
        weight = partsFraming_;
    }
    if (weight <= 0.001f) return;
    // The subject: the selected decoration itself, or the whole shoe round the aim point.
    const engine::Rect screenRect = camera->pixelRect();
    const engine::Vector2 middle = screenRect.center();
    engine::Vector2 wanted = FreeScreenArea(*camera, screen).center();
    if (!decorations) {
        const engine::Vector2 shoe = ShoeOnScreen();
        wanted += middle - shoe;
    }
    ShiftAim(*camera, aim, middle + (wanted - middle) * weight);
}

// --- Scene values ----------------------------------------------------------------------------

engine::AnimationCurve AccessoriesMenager::DefaultTintCurve() {
    return engine::AnimationCurve::Easing({{0.0f, 0.0f}, {1.0f, 1.0f}});
}

void AccessoriesMenager::SetStartAnimationCurveText(std::string keys) {
    // The text is stored before parsing and kept even if that fails, so the getter returns what
    // was set while the curve falls back to the default. The parser must read the member, because
    // keys has been moved from.
    startAnimationCurveText_ = std::move(keys);
    try {
        startAnimationCurve =
            engine::AnimationCurve::Easing(engine::ParseKeyframes(startAnimationCurveText_));
    } catch (const std::exception& e) {
        engine::Log::Error("AccessoriesMenager: startAnimationCurve '" + startAnimationCurveText_ +
                           "': " + e.what());
        startAnimationCurve = DefaultTintCurve();
    }
}

void AccessoriesMenager::DisableRotation(bool allow) {
    // The value goes into the flag unchanged although the names suggest the opposite: callers pass
    // true to let the player turn the shoe.
    if (rotationOfModelScript) rotationOfModelScript->disableRotationOfModel = allow;
}

void AccessoriesMenager::DisableAccessoriesSelection(bool disable) {
    disableSelection = disable;
    // The release of a drag cut short by a screen change is never seen: end it here, so
    // the shoe does not stay locked against turning.
    if (disable && currentAccessories) {
        // Ends only the drag. lastSelectedAccess is untouched, so the decoration stays selected,
        // and passing false to this method just clears the flag.
        currentAccessories = nullptr;
        DisableRotation(true);
    }
}

// Binds string names to members; the strings are separate from the C++ identifiers, so renaming a
// member does not rename its entry. Some references, such as camera, menuManagerScript and
// glitter, are not registered because Awake or Start finds them.
ENGINE_REGISTER_COMPONENT(AccessoriesMenager, engine::Component) {
    type.Field("animatedTint", &AccessoriesMenager::animatedTint);
    // Registered through a getter and setter instead of as a field, so that assigning the text
    // also rebuilds the curve.
    type.Property("startAnimationCurve", &AccessoriesMenager::StartAnimationCurveText,
                  &AccessoriesMenager::SetStartAnimationCurveText);
    type.Property("materialsForTint", &AccessoriesMenager::MaterialsForTintText,
                  &AccessoriesMenager::SetMaterialsForTintText);
    type.Field("timer", &AccessoriesMenager::timer);
    type.Field("durationOfAnimation", &AccessoriesMenager::durationOfAnimation);
    type.Property("diamondMaterial", &AccessoriesMenager::DiamondMaterialName,
                  &AccessoriesMenager::SetDiamondMaterialName);
    type.Field("refresh", &AccessoriesMenager::refresh);
    type.Field("typeOfAccessories", &AccessoriesMenager::typeOfAccessories);
    type.Field("idOfAccessories", &AccessoriesMenager::idOfAccessories);
    type.Field("playedTutorial", &AccessoriesMenager::playedTutorial);
    type.Field("lastPosition", &AccessoriesMenager::lastPosition);
    type.Field("currentAccessories", &AccessoriesMenager::currentAccessories);
    type.Field("lastSelectedAccess", &AccessoriesMenager::lastSelectedAccess);
    type.Field("selectedHolder", &AccessoriesMenager::selectedHolder);
    // The shown set-up code never looks the sliders up, so they rely on being assigned from
    // outside, and Start allows for a missing rotateSlider.
    type.Field("rotateSlider", &AccessoriesMenager::rotateSlider);
    type.Field("scaleSlider", &AccessoriesMenager::scaleSlider);
    type.Field("lastRotateSliderValue", &AccessoriesMenager::lastRotateSliderValue);
    type.Field("center", &AccessoriesMenager::center);
    type.Field("centarOfBackShoe", &AccessoriesMenager::centarOfBackShoe);
    type.Field("centarOfBackSole", &AccessoriesMenager::centarOfBackSole);
    type.Field("centarOfFrontShoe", &AccessoriesMenager::centarOfFrontShoe);
    type.Field("centarOfFrontSole", &AccessoriesMenager::centarOfFrontSole);
    type.Field("modelLayer", &AccessoriesMenager::modelLayer);
    type.Field("accessoriesLayer", &AccessoriesMenager::accessoriesLayer);
    type.Field("disableSelection", &AccessoriesMenager::disableSelection);
    type.Field("startFocusAccesPosition", &AccessoriesMenager::startFocusAccesPosition);
    type.Field("startFocusModelPosition", &AccessoriesMenager::startFocusModelPosition);
    type.Field("endFocusModelPosition", &AccessoriesMenager::endFocusModelPosition);
    type.Field("previusType", &AccessoriesMenager::previusType);
    type.Field("modelFocus", &AccessoriesMenager::modelFocus);
    type.Field("angle", &AccessoriesMenager::angle);
    type.Field("FOV", &AccessoriesMenager::FOV);
    type.Field("zoomed", &AccessoriesMenager::zoomed);
    type.Field("zooming", &AccessoriesMenager::zooming);
    type.Field("zoomIN", &AccessoriesMenager::zoomIN);
    type.Field("rotationHolder", &AccessoriesMenager::rotationHolder);
    type.Field("zoomINBoot", &AccessoriesMenager::zoomINBoot);
    type.Field("zoomOUTBoot", &AccessoriesMenager::zoomOUTBoot);
    type.Field("zoomINShoe", &AccessoriesMenager::zoomINShoe);
    type.Field("zoomOUTShoe", &AccessoriesMenager::zoomOUTShoe);
    type.Field("zoomINAccessory", &AccessoriesMenager::zoomINAccessory);
    type.Field("zoomOUTAccessory", &AccessoriesMenager::zoomOUTAccessory);
    type.Method("Zoom", &AccessoriesMenager::Zoom);
    type.Method("SetModelFocus", &AccessoriesMenager::SetModelFocus);
    type.Method("SetFocus", &AccessoriesMenager::SetFocus);
    type.Method("ResetPostionsOfCeneters", &AccessoriesMenager::ResetPostionsOfCeneters);
    type.Method("AnimateTint", &AccessoriesMenager::AnimateTint);
    type.Method("ResetTint", &AccessoriesMenager::ResetTint);
    type.Method("ClearAllAccesories", &AccessoriesMenager::ClearAllAccesories);
    type.Method("ClearAccessoriesOffModel", &AccessoriesMenager::ClearAccessoriesOffModel);
    // DisableRotation has two overloads, one taking a screen point and one taking a bool. The cast
    // selects the bool version, since the bare member address would be ambiguous.
    type.Method("DisableRotation", static_cast<void (AccessoriesMenager::*)(bool)>(
                                       &AccessoriesMenager::DisableRotation));
    type.Method("DisableAccessoriesSelection", &AccessoriesMenager::DisableAccessoriesSelection);
    type.Method("MoveLeft", &AccessoriesMenager::MoveLeft);
    type.Method("RemoveLastAccessory", &AccessoriesMenager::RemoveLastAccessory);
    type.Method("RemoveAllAccess", &AccessoriesMenager::RemoveAllAccess);
    type.Method("RemoveAllAccessFromModel", &AccessoriesMenager::RemoveAllAccessFromModel);
    type.Method("CopyCurrentAccessory", &AccessoriesMenager::CopyCurrentAccessory);
    type.Method("RotateCurrentAccess", &AccessoriesMenager::RotateCurrentAccess);
    type.Method("ScaleCurrentAccess", &AccessoriesMenager::ScaleCurrentAccess);
    type.Method("ClearCurrentAccessory", &AccessoriesMenager::ClearCurrentAccessory);
    type.Method("RefreshScrollHolder", &AccessoriesMenager::RefreshScrollHolder);
    type.Method("RefreshSelect", &AccessoriesMenager::RefreshSelect);
    type.Method("ClearNameOfAccessories", &AccessoriesMenager::ClearNameOfAccessories);
}

}  // namespace game
