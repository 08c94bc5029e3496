// Sticking decorations on the shoe with a finger: a press on free heel, upper or accessory
// surface makes one there, a press on a decoration picks it, a drag slides the one held
// over the surfaces that take it, and the model turns a new or stepped-to decoration
// toward the camera.
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Slider.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/ScenePaths.h"
#include "game/decorations/AccessoriesDescription.h"
#include "game/decorations/AccessoriesMenager.h"
#include "game/model/DesignHistory.h"
#include "game/model/RotationOfModel.h"
#include "game/model/Shoe.h"
#include "game/shell/Input.h"

namespace game {

namespace {

constexpr float kAboveSurface = 0.005f;
constexpr float kTurnSpeed = 100;  // degrees a second
constexpr float kTurnRest = 2;     // degrees left when the turn stops
constexpr const char* kShowClip = "AccessoriesShow";
constexpr const char* kDecorations = scene::kDecorations;

// The slot materials a decoration may sit on, by their short and long names.
constexpr std::array<std::string_view, 6> kAccepting = {"Heel",
                                                        "Outside",
                                                        "Accessory",
                                                        "ShoeHeelMaterial",
                                                        "ShoeOutsideMaterial",
                                                        "ShoeAccessoryMaterial"};

// A null list and null entries count as no match, and the first match wins. The pointer is
// borrowed from the list, so it is good only while the list keeps that record.
const Accessories* FirstWithId(const ListPtr<Accessories>& list, int id) {
    if (!list) return nullptr;
    for (const auto& record : *list)
        if (record && record->id == id) return record.get();
    return nullptr;
}

// The number after the first "_" of a placed decoration's name, when the part before it
// is `base`; none for other names and for a name with no number there.
bool CounterOf(std::string_view name, std::string_view base, int& out) {
    // With base "Bow", "Bow_12" gives 12 and so does "Bow_12a", because text after the digits is
    // accepted. "Bow_x" and plain "Bow" give false.
    const std::size_t cut = name.find('_');
    if (cut == std::string_view::npos || name.substr(0, cut) != base) return false;
    const std::string_view rest = name.substr(cut + 1);
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), out);
    return error == std::errc() && end != rest.data();
}

// Templates and their clones keep the mesh, with its renderer and animation, in the first child. A
// decoration without children gives null, which callers must check.
engine::GameObject* FirstChild(const engine::GameObject& go) {
    engine::Transform* t = go.transform()->childCount() > 0 ? go.transform()->GetChild(0) : nullptr;
    return t ? t->gameObject() : nullptr;
}

}  // namespace

// The result lands in the member hit, which each later cast may overwrite, so read it straight
// after a true return. Without a camera nothing is cast.
bool AccessoriesMenager::CastModel(const engine::Vector3& screen) {
    if (!camera) return false;
    return engine::Physics::Raycast(camera->ScreenPointToRay(screen), hit,
                                    engine::Physics::Infinity, modelLayer);
}

// Each call takes one path: a press with an id chosen, a drag, or a release. The press path
// returns early, so a decoration made or picked in this frame is not also dragged in it.
void AccessoriesMenager::TouchStep() {
    const engine::Vector3 pointer = Input::mousePosition();
    const bool pressed = Input::GetMouseButtonDown(0);
    // Remembering where the press fell means a decoration that was picked stays put until the
    // pointer really moves.
    if (pressed && FindAccessories()) lastPosition = pointer;
    // Picking also sets idOfAccessories through Select, so a press on a decoration usually comes
    // in here too. The FindAccessories test below then keeps a second one from being made on top
    // of it.
    if (pressed && idOfAccessories != -1) {
        // The order matters: CanSetAccessories reads the hit that CastModel has just filled, and
        // FindAccessories comes last because it changes the selection when it succeeds.
        if (CastModel(pointer) && CanSetAccessories(hit) && !FindAccessories() &&
            idOfAccessories != -1) {
            Shoe* shoe = GlobalVariables::currentShoe.get();
            // The focus centre is taken only while the shoe has no decorations yet, so later ones
            // do not move it.
            if (shoe && shoe->accessories.empty()) startFocusAccesPosition = CenterPosition();
            // A copy, so the placing below works from this press whatever a later cast writes into
            // hit.
            const engine::RaycastHit at = hit;
            currentAccessories = CreateAccessories(idOfAccessories);
            if (currentAccessories) {
                // This works on currentAccessories, so the clone has to be stored there first.
                ChangeAccesoriesPosition(at);
                if (engine::GameObject* mesh = FirstChild(*currentAccessories))
                    if (auto* r = mesh->GetComponent<engine::Renderer>()) r->SetEnabled(true);
                // The angle is measured from the decoration's position, so it can only be worked
                // out after the placing.
                GetAngleOfRotation(currentAccessories.get());
                lastSelectedAccess = currentAccessories;
                SetTurnSlider(0.5f);
                SetSizeSlider(1);
                FOV = static_cast<float>(zoomINAccessory);
                lastPosition = pointer;
            }
        }
        // The shoe holds still under a finger that holds a decoration, from the press on.
        if (currentAccessories) DisableRotation(false);
        return;
    }
    // Each move takes a history step, so a finger resting on the glass must not come in here frame
    // after frame. lastPosition advances only on a successful move.
    if (Input::GetMouseButton(0) && currentAccessories && pointer != lastPosition) {
        if (CastModel(pointer) && CanSetAccessories(hit)) {
            ChangeAccesoriesPosition(hit);
            lastPosition = pointer;
        }
        // The call with a point only tests whether the pointer is over the model; the call with a
        // bool is the switch.
        if (DisableRotation(pointer)) DisableRotation(false);
        return;
    }
    // Only the hold ends here. lastSelectedAccess is left as it is, so the decoration stays
    // selected after the finger lifts.
    if (Input::GetMouseButtonUp(0) && currentAccessories) {
        DisableRotation(true);
        currentAccessories = nullptr;
    }
}

// Tests the accessories layer under the pointer. Success has side effects: the decoration becomes
// both held and selected, the size slider follows it and the view zooms in. A miss leaves the
// present selection as it was.
bool AccessoriesMenager::FindAccessories() {
    if (!camera) return false;
    engine::RaycastHit on;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(Input::mousePosition()), on,
                                  engine::Physics::Infinity, accessoriesLayer))
        return false;
    // The ray strikes the mesh, whose parent is the decoration, whose parent in turn must be the
    // object named "Created".
    engine::Transform* parent = on.transform() ? on.transform()->parent() : nullptr;
    // Only placed decorations are picked: the parked templates stay where they are.
    engine::Transform* created = parent ? parent->parent() : nullptr;
    if (!parent || !created || created->gameObject()->name() != "Created") return false;
    engine::GameObject* decoration = parent->gameObject();
    currentAccessories = decoration;
    Select(decoration);
    // The slider starts from the x scale the decoration already has.
    SetSizeSlider(decoration->transform()->localScale().x);
    Zoom(true);
    return true;
}

// Taking over the decoration's id means that the next press on a free surface makes another one
// with that id.
void AccessoriesMenager::Select(engine::GameObject* decoration) {
    lastSelectedAccess = decoration;
    idOfAccessories = IdOf(*decoration);
    RefreshScrollHolder(KindOf(*decoration));
    RefreshSelect();
}

// Works out which sub-mesh the struck triangle belongs to and accepts it by the name of that
// sub-mesh's material. A collider that is not a mesh collider, or a hit without a triangle, is
// refused.
bool AccessoriesMenager::CanSetAccessories(const engine::RaycastHit& at) const {
    const auto* collider = dynamic_cast<const engine::MeshCollider*>(at.collider.get());
    const auto mesh = collider ? collider->sharedMesh() : nullptr;
    if (!mesh || at.triangleIndex < 0) return false;
    // The hit's vertex indices, counting the triangle across the sub-meshes in order.
    int t = at.triangleIndex;
    const std::uint32_t* abc = nullptr;
    // With sub-meshes of 10 and 20 triangles, index 12 passes the first and becomes 2, so abc
    // points at entry 6 of the second list.
    for (int s = 0; s < mesh->subMeshCount() && !abc; ++s) {
        const auto& list = mesh->GetTriangles(s);
        const int count = static_cast<int>(list.size() / 3);
        if (t < count) abc = &list[static_cast<std::size_t>(3 * t)];
        else t -= count;
    }
    if (!abc) return false;
    int found = -1;
    // The break leaves only the inner loop, so when several sub-meshes list the same three indices
    // in the same order, the last of them decides the material.
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        const auto& list = mesh->GetTriangles(s);
        for (std::size_t i = 0; i + 2 < list.size(); i += 3)
            if (list[i] == abc[0] && list[i + 1] == abc[1] && list[i + 2] == abc[2]) {
                found = s;
                break;
            }
    }
    const auto* renderer = collider->gameObject()->GetComponent<engine::Renderer>();
    if (found < 0 || !renderer) return false;
    const auto& materials = renderer->sharedMaterials();
    // A sub-mesh the renderer has no material for draws nothing to stick to.
    if (static_cast<std::size_t>(found) >= materials.size() || !materials[found]) return false;
    // Names must match exactly, so a slot material that gets renamed stops taking decorations
    // until it is listed in kAccepting.
    for (std::string_view name : kAccepting)
        if (materials[found]->name() == name) return true;
    return false;
}

// With no kind set, both lists are searched and the kind found is kept in typeOfAccessories for
// later calls; an id present in both counts as a rhinestone. With a kind set, only one list is
// searched, and anything but "ribbons" means rhinestones.
const Accessories* AccessoriesMenager::FindRecord(int id) {
    if (typeOfAccessories.empty()) {
        const Accessories* record = nullptr;
        if (const Accessories* r = FirstWithId(GlobalVariables::listOfRibbons, id)) {
            typeOfAccessories = "ribbons";
            record = r;
        }
        if (const Accessories* r = FirstWithId(GlobalVariables::listOfRhinestones, id)) {
            typeOfAccessories = "rhinestones";
            record = r;
        }
        return record;
    }
    if (typeOfAccessories == "ribbons") return FirstWithId(GlobalVariables::listOfRibbons, id);
    return FirstWithId(GlobalVariables::listOfRhinestones, id);
}

// Clones the template named by the record and files it under Created with a fresh number. It
// neither places the clone nor enters it in the shoe's accessories; ChangeAccesoriesPosition does
// both. A missing record, template or Created gives null before anything is cloned.
engine::GameObject* AccessoriesMenager::CreateAccessories(int id) {
    Shoe* shoe = GlobalVariables::currentShoe.get();
    if (shoe) shoe->DeleteRefToRightLeft();
    const Accessories* record = FindRecord(id);
    if (!record || !record->name) return nullptr;
    const std::string& name = *record->name;
    engine::GameObject* tmpl =
        engine::GameObject::FindIncludingInactive(std::string(kDecorations) + "/" + name);
    engine::GameObject* created =
        engine::GameObject::FindIncludingInactive(std::string(kDecorations) + "/Created");
    if (!tmpl || !created) {
        engine::Log::Error("AccessoriesMenager: no decoration template " + name + " or no Created");
        return nullptr;
    }
    engine::GameObject* clone = engine::GameObject::Instantiate(tmpl);
    auto* description = clone->GetComponent<AccessoriesDescription>();
    if (!description) description = clone->AddComponent<AccessoriesDescription>();
    description->idOfAccessoires = id;
    description->typeOfAccessories = typeOfAccessories;
    if (typeOfAccessories == "ribbons") {
        if (shoe) shoe->hasAccessoryMat = true;
    } else {
        // White stands when the colour list is missing or has no entry for the record's colour.
        engine::Color color{1, 1, 1, 1};
        if (const auto& colors = GlobalVariables::listOfColors)
            for (const auto& c : *colors)
                if (c && c->id == record->idOfColor) {
                    color = c->color;
                    break;
                }
        engine::GameObject* mesh = FirstChild(*clone);
        auto* renderer = mesh ? mesh->GetComponent<engine::Renderer>() : nullptr;
        if (renderer && diamondMaterial) {
            // Each rhinestone gets its own copy of the material. Colouring the shared one would
            // recolour every decoration that uses it.
            auto own = std::make_shared<engine::Material>(*diamondMaterial);
            own->SetColor("_BaseColor", color);
            renderer->SetSharedMaterial(std::move(own));
        }
    }
    // Starting from -1 gives the first decoration the number 0. With "Bow_0" and "Bow_2" present
    // the next is "Bow_3": gaps are not refilled, so a new name never repeats that of a sibling
    // still counted.
    int n = -1;
    for (engine::Transform* child : created->transform()->children()) {
        int counter = 0;
        // A stray child named like a decoration but without its number does not count.
        if (!child->gameObject()->destroyRequested() &&
            CounterOf(child->gameObject()->name(), name, counter))
            n = std::max(n, counter);
    }
    clone->SetName(name + "_" + std::to_string(n + 1));
    clone->transform()->SetParent(created->transform(), true);
    if (engine::GameObject* mesh = FirstChild(*clone))
        if (auto* show = mesh->GetComponent<engine::Animation>()) {
            show->Rewind(kShowClip);
            show->Play(kShowClip);
        }
    return clone;
}

// Moves the held decoration to the hit and records which object it sits on. The history step and
// the dropping of the old entry come first; if the hit has no object, the decoration is left
// without an entry.
void AccessoriesMenager::ChangeAccesoriesPosition(const engine::RaycastHit& at) {
    DesignHistory::Step();
    Shoe* shoe = GlobalVariables::currentShoe.get();
    if (!shoe) return;
    shoe->DeleteRefToRightLeft();
    if (!shoe->accessories.empty() && currentAccessories)
        shoe->accessories.erase(currentAccessories);
    if (!currentAccessories || !at.gameObject()) return;
    engine::Transform* t = currentAccessories->transform();
    t->SetPosition(at.point + kAboveSurface * at.normal);
    // The forward axis points into the surface, against the normal, so the decoration's back axis
    // faces outward.
    t->SetRotation(engine::LookRotation(-at.normal));
    shoe->accessories[currentAccessories] = at.gameObject()->name();
}

// Measures, in the horizontal plane round the shoe's centre, how far the decoration is from facing
// the camera. The signed result is also stored in angle, which TurnStep then works off frame by
// frame; 0 means no turn.
float AccessoriesMenager::GetAngleOfRotation(const engine::GameObject* decoration) {
    if (!decoration || !camera) return angle = 0;
    const engine::Vector3 c0 = CenterPosition();
    const engine::Vector3 d = decoration->transform()->position() - c0;
    const engine::Vector3 c = camera->transform()->position() - c0;
    const engine::Vector3 dFlat(d.x, 0, d.z), cFlat(c.x, 0, c.z);
    // A decoration or camera straight above or below the centre has no horizontal direction, and
    // normalizing it would divide by zero.
    if (glm::length(dFlat) < 1e-6f || glm::length(cFlat) < 1e-6f) return angle = 0;
    const float cosine = glm::dot(glm::normalize(dFlat), glm::normalize(cFlat));
    // Rounding can push the cosine just past 1, where acos returns NaN, hence the clamp.
    angle = glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
    // The sign that swings the decoration toward the camera when the turntable turns by it
    // about its own up axis, whichever way the camera stands.
    const engine::Vector3 up =
        rotationHolder ? rotationHolder->transform()->up() : engine::Vector3(0, 1, 0);
    const engine::Vector3 turned = glm::angleAxis(glm::radians(angle), up) * dFlat;
    const engine::Vector3 back = glm::angleAxis(glm::radians(-angle), up) * dFlat;
    // With the decoration toward +x, the camera toward +z and up along +y, the angle is 90.
    // Turning by +90 ends at -z and by -90 at +z, so the angle becomes -90.
    if (glm::dot(back, cFlat) > glm::dot(turned, cFlat)) angle = -angle;
    return angle;
}

// Turns the holder by at most one frame's share and takes the same amount off angle. The max and
// min stop at zero, so a long frame ends the turn instead of flipping the sign and starting one
// back.
void AccessoriesMenager::TurnStep(float dt) {
    if (!(angle > kTurnRest || angle < -kTurnRest) || !rotationHolder) return;
    const float s = kTurnSpeed * dt;
    if (angle > 0) {
        rotationHolder->transform()->Rotate({0, s, 0});
        angle = std::max(0.0f, angle - s);
    } else {
        rotationHolder->transform()->Rotate({0, -s, 0});
        angle = std::min(0.0f, angle + s);
    }
}

// Switches nothing: it only reports whether the point is over the model, and refreshes hit on the
// way.
bool AccessoriesMenager::DisableRotation(const engine::Vector3& point) { return CastModel(point); }

void AccessoriesMenager::SetTurnSlider(float value) {
    // The slider's binding turns the selection by the change since the last turn; a value
    // set from code is a new start, never a turn.
    lastRotateSliderValue = value;
    if (rotateSlider) rotateSlider->SetValueWithoutNotify(value);
}

// Unlike SetTurnSlider, this goes through the plain SetValue and not the variant that skips
// notification.
void AccessoriesMenager::SetSizeSlider(float value) {
    if (scaleSlider) scaleSlider->SetValue(value);
}

}  // namespace game
