#include "game/decorations/AccessoriesMenager.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/model/ModelMenager.h"
#include "game/model/Shoe.h"
#include "game/shell/Menu.h"
#include "game/shell/MenuManager.h"

namespace game {

namespace {

constexpr const char* kCameraIdle = "CameraIdle";
constexpr float kNotLargeBootZoomOut = 40;

engine::Vector3 Lerp(const engine::Vector3& a, const engine::Vector3& b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

bool IsBoots() {
    const auto& shoe = GlobalVariables::currentShoe;
    return shoe && shoe->typeOfShoes == "boots";
}

const FrontShoe* CurrentFrontShoe() {
    const auto& shoe = GlobalVariables::currentShoe;
    return shoe ? shoe->frontShoe.get() : nullptr;
}

}  // namespace

void AccessoriesMenager::Awake() {
    // Found at creation, so the model assembly can place them before anything's first frame.
    if (engine::GameObject* centers =
            engine::GameObject::FindIncludingInactive("ShoeStandScene/RotationHolder/Centers")) {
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
    animatedTint = true;
    zoomed = zooming = zoomIN = false;
    idOfAccessories = -1;
    FOV = static_cast<float>(zoomOUTShoe);
    if (auto* canvas = engine::GameObject::Find("UiCanvasMainMenu"))
        menuManagerScript = canvas->GetComponent<MenuManager>();
    previusType.clear();
    rotationHolder = engine::GameObject::FindIncludingInactive("ShoeStandScene/RotationHolder");
    startFocusAccesPosition = startFocusModelPosition = endFocusModelPosition = CenterPosition();
    LookAt(CenterPosition());
    if (GlobalVariables::currentShoe) GlobalVariables::currentShoe->accessories.clear();
    lastSelectedAccess = nullptr;
}

engine::Vector3 AccessoriesMenager::CenterPosition() const {
    return center ? center->transform()->position() : engine::Vector3(0);
}

void AccessoriesMenager::LookAt(const engine::Vector3& point) {
    if (camera) camera->transform()->LookAt(point);
}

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

void AccessoriesMenager::Zoom(bool zoom) {
    const std::string screen = CurrentScreen();
    const FrontShoe* front = CurrentFrontShoe();
    const bool largeBoot = IsBoots() && front && front->large;
    zoomINAccessory = screen != "BuildMode4" ? 7 : largeBoot ? 30 : 17;
    if (modelFocus) {
        if (zoom) FOV = static_cast<float>(IsBoots() ? zoomINBoot : zoomINShoe);
        else if (!IsBoots()) FOV = static_cast<float>(zoomOUTShoe);
        else FOV = largeBoot ? static_cast<float>(zoomOUTBoot) : kNotLargeBootZoomOut;
        return;
    }
    if (screen == "BuildMode4") endFocusModelPosition = CenterPosition();
    if (zoom) {
        FOV = static_cast<float>(zoomINAccessory);
        return;
    }
    if (IsBoots() && front)
        FOV = front->large ? static_cast<float>(zoomOUTBoot) : kNotLargeBootZoomOut;
    else FOV = static_cast<float>(zoomOUTAccessory);
    if (screen == "BuildMode2" && !lastSelectedAccess) endFocusModelPosition = CenterPosition();
}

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
    if (!zoomed && !zooming) startFocusModelPosition = CenterPosition();
}

void AccessoriesMenager::ResetPostionsOfCeneters() {
    startFocusModelPosition = endFocusModelPosition = CenterPosition();
}

void AccessoriesMenager::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    FieldOfViewStep(dt);
    ZoomOutBookkeeping();
    CameraAimStep(dt);
}

void AccessoriesMenager::FieldOfViewStep(float dt) {
    if (!camera) return;
    auto* idle = camera->gameObject()->GetComponent<engine::Animation>();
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
        zooming = false;
        zoomed = zoomIN;
        if (!zoomIN) keepIdle();
    }
}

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
    } else if (modelFocus) {
        startFocusModelPosition = Lerp(startFocusModelPosition, endFocusModelPosition, 2 * dt);
        LookAt(startFocusModelPosition);
        SetFocus(modelMenagerScript ? modelMenagerScript->partOfShoe : std::string());
    } else if (zoomingOut || (IsBoots() && previusType == "frontShoes")) {
        startFocusModelPosition = Lerp(startFocusModelPosition, CenterPosition(), 4 * dt);
        LookAt(startFocusModelPosition);
    }
}

ENGINE_REGISTER_COMPONENT(AccessoriesMenager, engine::Component) {
    type.Field("animatedTint", &AccessoriesMenager::animatedTint);
    type.Field("typeOfAccessories", &AccessoriesMenager::typeOfAccessories);
    type.Field("idOfAccessories", &AccessoriesMenager::idOfAccessories);
    type.Field("lastSelectedAccess", &AccessoriesMenager::lastSelectedAccess);
    type.Field("center", &AccessoriesMenager::center);
    type.Field("centarOfBackShoe", &AccessoriesMenager::centarOfBackShoe);
    type.Field("centarOfBackSole", &AccessoriesMenager::centarOfBackSole);
    type.Field("centarOfFrontShoe", &AccessoriesMenager::centarOfFrontShoe);
    type.Field("centarOfFrontSole", &AccessoriesMenager::centarOfFrontSole);
    type.Field("startFocusAccesPosition", &AccessoriesMenager::startFocusAccesPosition);
    type.Field("startFocusModelPosition", &AccessoriesMenager::startFocusModelPosition);
    type.Field("endFocusModelPosition", &AccessoriesMenager::endFocusModelPosition);
    type.Field("previusType", &AccessoriesMenager::previusType);
    type.Field("modelFocus", &AccessoriesMenager::modelFocus);
    type.Field("FOV", &AccessoriesMenager::FOV);
    type.Field("zoomed", &AccessoriesMenager::zoomed);
    type.Field("zooming", &AccessoriesMenager::zooming);
    type.Field("zoomIN", &AccessoriesMenager::zoomIN);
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
    type.Method("ClearAllAccesories", &AccessoriesMenager::ClearAllAccesories);
    type.Method("ClearAccessoriesOffModel", &AccessoriesMenager::ClearAccessoriesOffModel);
}

}  // namespace game
