#include "game/materials/SubstanceCardsManager.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/ScenePaths.h"
#include "game/materials/SubstanceCard.h"
#include "game/materials/SubstanceItem.h"
#include "game/model/ModelMenager.h"
#include "game/shell/AnimationExtensions.h"
#include "game/shell/Input.h"

namespace game {

namespace {

constexpr int kCards = 6;
constexpr float kRayLength = 500;
constexpr float kStill = 0.00001f;
constexpr float kDampHeld = 0.92f, kDampFree = 0.98f;
constexpr float kTapSlide = 0.2f;    // of the card's width: more is a scroll
constexpr float kSettle = 0.6f;      // a roll slower than this eases on to a place
constexpr float kSettlePull = 0.2f;  // of the way left to the place, each frame

engine::Transform* Card(const engine::Transform& ring, int k) {
    return ring.Find("CARD_" + std::to_string(k));
}

// Null when the card, its "ThumbTexture" or the animation is absent, so callers skip that card.
engine::Animation* CardAnimation(const engine::Transform& ring, int k) {
    engine::Transform* card = Card(ring, k);
    engine::Transform* thumb = card ? card->Find("ThumbTexture") : nullptr;
    return thumb ? thumb->gameObject()->GetComponent<engine::Animation>() : nullptr;
}

}  // namespace

void SubstanceCardsManager::Awake() {
    enableRotation = true;
    sizeOfSlider = 0.55f;
    lastScale = 0;
    if (auto* go = engine::GameObject::FindIncludingInactive(scene::kSceneCamera))
        modelMenagerScript = go->GetComponent<ModelMenager>();
}

void SubstanceCardsManager::StartOpenCategory() { OpenCategory(); }

void SubstanceCardsManager::StopOpenCategory() {}

void SubstanceCardsManager::OpenCategory() {
    const auto& all = GlobalVariables::listOfAllMaterials;
    if (!all || all->empty()) return;
    force = -1.5f;
    // The stops were the last group's: left set, they would hold this kick where the
    // first card still waits unseen at the seam.
    startStop = endStop = false;
    SetCards();
    for (int k = 0; k < kCards; ++k)
        if (engine::Transform* card = Card(*transform(), k))
            if (auto* c = card->gameObject()->GetComponent<SubstanceCard>()) c->SetStartNum(0);
    setStartPosition();
}

void SubstanceCardsManager::SetCards() {
    for (int k = 0; k < kCards; ++k)
        if (engine::Transform* card = Card(*transform(), k))
            if (auto* c = card->gameObject()->GetComponent<SubstanceCard>()) c->SetSubstance();
}

void SubstanceCardsManager::setStartPosition() {
    for (int k = 0; k < kCards; ++k) {
        engine::Animation* animation = CardAnimation(*transform(), k);
        engine::AnimationState* state = animation ? animation->GetState(animationName) : nullptr;
        if (!state) continue;
        // Spaces the cards evenly over the animation: card 0 at 0, card 3 at 3 / 6 = 0.5, card 5
        // at about 0.83.
        state->SetNormalizedTime(static_cast<float>(k) / kCards);
        // Speed 0 keeps the clip from running by itself, since Roll moves the cards. Sample then
        // puts the card into its pose at once.
        state->speed = 0;
        animation->Play(animationName);
        animation->Sample();
    }
}

void SubstanceCardsManager::RefreshSelection() {
    for (engine::Transform* child : transform()->children()) {
        if (child->gameObject()->name() == "COLLIDER") continue;
        if (auto* card = child->gameObject()->GetComponent<SubstanceCard>())
            card->RefreshSelection();
    }
}

// Casts two rays with separate tasks. The first, on disableRotationLayer, settles the model's
// rotation as a side effect; the second, on substanceLayer, finds the object to return. Null means
// no camera or no hit.
engine::GameObject* SubstanceCardsManager::RaycastFunction(const engine::Vector3& pointer) {
    if (!camera) return nullptr;
    const engine::Ray ray = camera->ScreenPointToRay(pointer);
    engine::RaycastHit hit;
    if (enableRotation && modelMenagerScript)
        modelMenagerScript->DisableRotationOfModel(
            !engine::Physics::Raycast(ray, hit, kRayLength, disableRotationLayer));
    if (!engine::Physics::Raycast(ray, hit, kRayLength, substanceLayer)) return nullptr;
    return hit.gameObject();
}

// Dropping clickedOn as well ends a drag in progress: while the button stays down, HandlePointer
// adds no more force until the next press.
void SubstanceCardsManager::StopRolling() {
    force = 0;
    clickedOn = nullptr;
    isScrollMode = false;
}

// The ring takes the pointer only while its cards are out: elsewhere the model's turn is
// the other screens' business.
bool SubstanceCardsManager::Shown() const {
    engine::Transform* first = Card(*transform(), 0);
    return first && first->gameObject()->activeSelf();
}

// The press is seen before the model's turn looks at it (that runs late in the frame
// too): a press on the ring's area must not start a turn.
void SubstanceCardsManager::Update() {
    if (!Shown() || !camera || !enableRotation || !modelMenagerScript) return;
    if (!Input::GetMouseButtonDown(0)) return;
    engine::RaycastHit hit;
    modelMenagerScript->DisableRotationOfModel(!engine::Physics::Raycast(
        camera->ScreenPointToRay(Input::mousePosition()), hit, kRayLength, disableRotationLayer));
}

void SubstanceCardsManager::LateUpdate() {
    const float W = static_cast<float>(engine::Screen::width());
    const float H = static_cast<float>(std::max(1, engine::Screen::height()));
    aspectRatio = W / H;
    // The scale is written just when sizeOfSlider has changed. For a 1920 x 1080 screen and 0.55
    // it is 1.78 * 0.55, about 0.98, on all three axes.
    if (lastScale != sizeOfSlider) {
        aspectRatio = W / H * sizeOfSlider;
        transform()->SetLocalScale({aspectRatio, aspectRatio, aspectRatio});
        lastScale = sizeOfSlider;
    }
    // The pointer comes before Roll, so a drag moves the cards in the same frame. Roll runs for a
    // hidden ring too, which lets a leftover force die away.
    if (Shown()) HandlePointer();
    Roll();
}

void SubstanceCardsManager::HandlePointer() {
    const engine::Vector3 pointer = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        clickedOn = RaycastFunction(pointer);
        // A finger on the row catches it. What was left of a settle would otherwise count
        // as a roll away from a stop and let the row past the end of the list.
        if (clickedOn) force = 0;
        isScrollMode = true;
        if (clickedOn) {
            const std::string& name = clickedOn->name();
            if (name == "COLLIDER" || name == "ThumbTexture") {
                isScrollMode = name == "COLLIDER";
                if (modelMenagerScript) modelMenagerScript->DisableRotationOfModel(false);
            } else if (modelMenagerScript) {
                modelMenagerScript->DisableRotationOfModel(true);
            }
        }
        StartX = EndX = pointer.x;
    } else if (Input::GetMouseButtonUp(0)) {
        engine::GameObject* hit = RaycastFunction(pointer);
        if (!isScrollMode && hit && hit == clickedOn.get() && hit->name() == "ThumbTexture")
            if (auto* item = hit->GetComponent<SubstanceItem>()) item->ClikOnMe();
        clickedOn = nullptr;
    } else if (Input::GetMouseButton(0) && clickedOn && camera) {
        const float c = camera->ScreenToWorldPoint({0, 0, 0}).x;
        if (isScrollMode) {
            EndX = pointer.x;
            // The row goes the way the finger goes: the card camera looks back at the
            // holder, so its world x runs against the screen's.
            const float g = camera->ScreenToWorldPoint({pointer.x - StartX, 0, 0}).x;
            force += speed * (engine::Time::deltaTime() * (g - c));
            StartX = EndX;
        } else {
            const float g = camera->ScreenToWorldPoint({pointer.x - StartX, 0, 0}).x;
            auto* collider = clickedOn->GetComponent<engine::Collider>();
            const float width = collider ? collider->bounds().size().x : 0;
            if (std::abs(g - c) > kTapSlide * width) isScrollMode = true;
        }
    }
}

// A roll that runs out between two places eases on to the nearer one, so the row comes to
// rest with five whole cards in it; never against a stop at an end of the list. Says
// whether it has the roll.
bool SubstanceCardsManager::Settle() {
    if (!Shown() || Input::GetMouseButton(0) || std::abs(force) > kSettle) return false;
    engine::Animation* animation = CardAnimation(*transform(), 0);
    engine::AnimationState* state = animation ? animation->GetState(animationName) : nullptr;
    if (!state) return false;
    const float places = state->normalizedTime() * kCards;
    const float off = (places - std::round(places)) / kCards;  // of a turn
    const float pull = off * frameCount * kSettlePull;         // a roll of -force a frame
    // Against a stop it rests where it is: what is left of the roll is held there anyway.
    const bool held = (pull < 0 && startStop) || (pull > 0 && endStop);
    force = held ? 0 : pull;
    return true;
}

void SubstanceCardsManager::Roll() {
    // Easing on to the place next to a stop keeps the stop: the next roll towards it is
    // still held.
    const bool settling = Settle();
    if (std::abs(force) <= kStill) {
        force = 0;
        return;
    }
    const float damp = Input::GetMouseButton(0) ? kDampHeld : kDampFree;
    bool blocked = false;
    if (startStop && force > 0) {
        startStop = settling;
        blocked = endStop;
    } else {
        if (endStop && force < 0 && !settling) endStop = false;
        blocked = startStop || endStop;
    }
    if (!blocked)
        for (int k = 0; k < kCards; ++k) {
            engine::Transform* card = Card(*transform(), k);
            engine::Animation* animation = CardAnimation(*transform(), k);
            auto* numbered = card ? card->gameObject()->GetComponent<SubstanceCard>() : nullptr;
            if (animation)
                StartCoroutine(AnimationExtensions::PlayFrame(*animation, animationName, -force,
                                                              frameCount, numbered));
        }
    force *= damp;
}

ENGINE_REGISTER_COMPONENT(SubstanceCardsManager, engine::Component) {
    type.Field("camera", &SubstanceCardsManager::camera);
    type.Field("force", &SubstanceCardsManager::force);
    type.Field("speed", &SubstanceCardsManager::speed);
    type.Field("isScrollMode", &SubstanceCardsManager::isScrollMode);
    type.Field("frameCount", &SubstanceCardsManager::frameCount);
    type.Field("sizeOfSlider", &SubstanceCardsManager::sizeOfSlider);
    type.Field("animationName", &SubstanceCardsManager::animationName);
    type.Field("substanceLayer", &SubstanceCardsManager::substanceLayer);
    type.Field("disableRotationLayer", &SubstanceCardsManager::disableRotationLayer);
    type.Field("enableRotation", &SubstanceCardsManager::enableRotation);
    type.Field("startStop", &SubstanceCardsManager::startStop);
    type.Field("endStop", &SubstanceCardsManager::endStop);
    type.Method("StartOpenCategory", &SubstanceCardsManager::StartOpenCategory);
    type.Method("StopOpenCategory", &SubstanceCardsManager::StopOpenCategory);
    type.Method("OpenCategory", &SubstanceCardsManager::OpenCategory);
    type.Method("RefreshSelection", &SubstanceCardsManager::RefreshSelection);
    type.Method("StopRolling", &SubstanceCardsManager::StopRolling);
}

}  // namespace game
