// SubstanceCardsManager: the ring of six material cards ("SCROLLSUBSTANCE/ScrollHolder")
// that the player spins sideways with a finger. Each card shows one material of the open
// group (MaterialMenager::groupName); a card leaving the ring on one side comes back on
// the other with a number six lower or higher (SubstanceCard), so six cards serve any
// number of materials. A press on a card that does not slide is a tap (SubstanceItem).
//
// Cards and their colliders live on layer 12, drawn by the ring's own orthographic camera;
// layer 9 marks the areas over which the model must not turn.
//
// Each frame (late): the scale by the screen's shape, the press, release and drag, then
// the roll with its inertia and the stops at both ends of the list.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace game {

class ModelMenager;

class SubstanceCardsManager : public engine::Component {
public:
    engine::Ref<engine::Camera> camera;  // the cards' camera
    float aspectRatio = 1;
    float StartX = 0, EndX = 0;  // pointer x at the press and at the last scroll step
    float force = 0;             // roll velocity of the ring
    float speed = 1.6f;
    engine::Ref<engine::GameObject> clickedOn;  // what the press hit on the card layer
    bool isScrollMode = false;
    float frameCount = 120;  // units of force for one whole turn
    float sizeOfSlider = 0.55f;
    float lastScale = 0;
    std::string animationName = "ScrollTexture";
    int substanceLayer = 4096;       // layer 12
    int disableRotationLayer = 512;  // layer 9
    bool enableRotation = true;
    bool startStop = false, endStop = false;  // the ring reached an end of the list
    engine::Ref<ModelMenager> modelMenagerScript;

    void StartOpenCategory();  // runs OpenCategory at once
    void StopOpenCategory();   // nothing is left to stop
    void OpenCategory();       // the ring for the open group, rolling from a small kick
    void SetCards();
    void setStartPosition();
    void RefreshSelection();
    // The card-layer object under the pointer, or null; also says whether the model may
    // turn there.
    engine::GameObject* RaycastFunction(const engine::Vector3& pointer);
    // The ring stands still and forgets the press (the panel closed).
    void StopRolling();

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    bool Shown() const;
    void HandlePointer();
    bool Settle();
    void Roll();
};

}  // namespace game
