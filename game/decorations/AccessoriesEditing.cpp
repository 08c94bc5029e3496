// Editing the placed decorations from the "Controls" panel of "BuildMode3.5" (step through
// them, remove, copy, turn, resize), the ring round the selected one, and the decorations
// list with its two kind tabs.
#include <algorithm>
#include <charconv>
#include <string_view>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Check.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/catalogue/ScenePaths.h"
#include "game/decorations/AccessoriesMenager.h"
#include "game/lists/ScrollItem.h"
#include "game/model/DesignHistory.h"
#include "game/model/Shoe.h"
#include "game/shell/Input.h"
#include "game/shell/MenuManager.h"
#include "game/shell/MessageSource.h"
#include "game/shell/Palette.h"

namespace game {

namespace {

constexpr const char* kListPath = scene::kDecorationsList;
constexpr const char* kTemplate = "AccessoriesButton";
constexpr const char* kShowClip = "AccessoriesShow";
constexpr int kNoSpaceMessage = 5;

Shoe* Design() { return GlobalVariables::currentShoe.get(); }

// Returns a copy, so callers may erase from accessories while walking it. The order is the map's
// key order, which is also the order MoveLeft steps through.
std::vector<Shoe::ObjectRef> Keys() {
    std::vector<Shoe::ObjectRef> keys;
    if (const Shoe* shoe = Design())
        for (const auto& entry : shoe->accessories) keys.push_back(entry.first);
    return keys;
}

engine::Transform* DecorationsList() {
    engine::GameObject* go = engine::GameObject::FindIncludingInactive(kListPath);
    return go ? go->transform() : nullptr;
}

// Accepts a null root and returns null for a missing child or image, so it can be chained directly
// with Tab.
engine::Image* ImageAt(engine::Transform* root, std::string_view path) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<engine::Image>() : nullptr;
}

engine::Transform* Tab(const char* name) {
    engine::GameObject* go = engine::GameObject::FindIncludingInactive(
        std::string("UiCanvasMainMenu/BuildMode3.5/") + name);
    return go ? go->transform() : nullptr;
}

// A tab shows its own icon, or the chosen decoration's in its "Selected" image.
void ShowTabStart(const char* tab, bool start) {
    engine::Transform* t = Tab(tab);
    CHECK(t) return;
    if (engine::Transform* s = t->Find("StartImage")) s->gameObject()->SetActive(start);
    if (engine::Image* selected = ImageAt(t, "Selected")) selected->SetEnabled(!start);
}

// The tab of the list on show reads as chosen: an accent pill with a white icon.
void MarkShownTab(const std::string& kind) {
    const struct {
        const char* tab;
        const char* kind;
    } tabs[] = {{"ModulsButton1", "rhinestones"}, {"ModulsButton2", "ribbons"}};
    for (const auto& entry : tabs) {
        engine::Transform* t = Tab(entry.tab);
        CHECK(t) continue;
        const bool shown = kind == entry.kind;
        if (auto* pill = t->gameObject()->GetComponent<engine::Image>())
            pill->color = shown ? Palette::accent : Palette::panel;
        if (engine::Image* icon = ImageAt(t, "StartImage"))
            icon->color = shown ? engine::Color(1, 1, 1, 1) : Palette::ink;
    }
}

// A card's stone in its own colour, lifted where the colour is so dark that the tint would
// flatten the facets into a disc: a jet stone still shows its cut.
engine::Color CardTint(const engine::Color& c) {
    const float light = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    const float lift = std::max(0.0f, 0.45f - light);
    return {c.r + (1 - c.r) * lift, c.g + (1 - c.g) * lift, c.b + (1 - c.b) * lift, c.a};
}

// "Ribbons_12" gives "Ribbons". Without an underscore, find returns npos and the whole name comes
// back.
std::string KindOfButton(const std::string& name) { return name.substr(0, name.find('_')); }

bool IsAdvert(const std::string& name) { return name.find("NATIVE") != std::string::npos; }

// Decorations keep their mesh in the first child; PlayShow and CopyCurrentAccessory rely on that.
engine::GameObject* FirstChild(const engine::GameObject& go) {
    engine::Transform* t = go.transform()->childCount() > 0 ? go.transform()->GetChild(0) : nullptr;
    return t ? t->gameObject() : nullptr;
}

void PlayShow(const engine::GameObject& decoration) {
    if (engine::GameObject* mesh = FirstChild(decoration))
        if (auto* show = mesh->GetComponent<engine::Animation>()) {
            // Rewinding first makes the clip start from its beginning even if it is already
            // playing.
            show->Rewind(kShowClip);
            show->Play(kShowClip);
        }
}

// "Bow_12" gives 12. A name without an underscore, or without a digit right after the first one,
// gives -1, which makes the next number 0 in CopyCurrentAccessory.
int NumberAfterUnderscore(const std::string& name) {
    const std::size_t cut = name.find('_');
    int n = -1;
    if (cut == std::string::npos) return n;
    std::from_chars(name.data() + cut + 1, name.data() + name.size(), n);
    return n;
}

}  // namespace

// --- Selection ring and controls ------------------------------------------------------------

bool AccessoriesMenager::ControlsScreenActive() const {
    if (!menuForControls) return false;
    const engine::Transform* screen = menuForControls->transform()->parent();
    // The panel's parent is tested with activeInHierarchy, so a hidden ancestor counts as a closed
    // screen too.
    return screen && screen->gameObject()->activeInHierarchy();
}

// The panel and the ring receive the same parameter, which keeps their animations in step. Either
// may be missing.
void AccessoriesMenager::SetPanelBool(const char* name, bool value) {
    if (menuForControls) menuForControls->SetBool(name, value);
    if (selectRing) selectRing->SetBool(name, value);
}

// Brings the ring and the controls panel in line with the selection and the zoom. While zoomed
// with a decoration selected, the ring is placed afresh on each call, so it follows the decoration
// as it is moved or resized.
void AccessoriesMenager::SelectionRingStep() {
    const bool screen = ControlsScreenActive();
    if (lastSelectedAccess) {
        if (zoomed || zooming) {
            if (camera)
                if (auto* idle = camera->gameObject()->GetComponent<engine::Animation>())
                    idle->Stop("CameraIdle");
            // The flag is read first, so an open panel is not told to open again on each step.
            if (screen && menuForControls && !menuForControls->GetBool("IsOpen"))
                SetPanelBool("IsOpen", true);
            if (selectedHolder && camera) {
                engine::Transform* ring = selectedHolder->transform();
                // The order matters: LookAt aims from the position just set, the half turn about X
                // is applied to that aim, and the 0.5 shift comes after the ring has been turned.
                ring->SetPosition(lastSelectedAccess->transform()->position());
                ring->LookAt(camera->transform()->position());
                ring->Rotate({180, 0, 0});
                ring->Translate({0, 0, -0.5f});
                // Adding 0.1 per axis keeps the ring slightly larger than the decoration: a scale
                // of 1 gives a ring of 1.1.
                ring->SetLocalScale(lastSelectedAccess->transform()->localScale() +
                                    engine::Vector3(0.1f));
            }
        }
        if (!GlobalVariables::disableGUI) {
            // A press at lastPosition does not set the flag, but a release clears it wherever it
            // happens.
            if (Input::GetMouseButtonDown(0) && Input::mousePosition() != lastPosition)
                SetPanelBool("Selected", true);
            if (Input::GetMouseButtonUp(0)) SetPanelBool("Selected", false);
        }
    } else if (screen) {
        SetPanelBool("IsOpen", false);
    }
    // Also closes the panel when a decoration is still selected but the camera is no longer zoomed
    // or zooming.
    if (!zoomed && !zooming && screen) SetPanelBool("IsOpen", false);
}

// --- Editing ---------------------------------------------------------------------------------

void AccessoriesMenager::MoveLeft(bool left) {
    const std::vector<Shoe::ObjectRef> keys = Keys();
    if (keys.empty()) return;
    const int count = static_cast<int>(keys.size());
    // Starting at count covers a selection that is not in the list: left then gives count - 1, the
    // last entry, and right gives count + 1, which wraps to the first.
    int p = count;
    for (int i = 0; i < count; ++i)
        if (lastSelectedAccess && keys[i] == lastSelectedAccess) p = i;
    // Wraps at both ends. With three entries, left from 0 gives -1 and then 2; right from 2 gives
    // 3 and then 0.
    int target = left ? p - 1 : p + 1;
    if (left && target < 0) target = count - 1;
    if (!left && target > count - 1) target = 0;
    engine::GameObject* next = keys[target].get();
    if (!next) return;
    Select(next);
    // The sliders must describe the newly selected decoration. Turning works on differences, so
    // that slider returns to the middle; size is absolute, so its slider takes the decoration's
    // own scale. X stands for all axes, since ScaleCurrentAccess sets them equal.
    SetTurnSlider(0.5f);
    SetSizeSlider(next->transform()->localScale().x);
    GetAngleOfRotation(next);
}

void AccessoriesMenager::RemoveLastAccessory() {
    DesignHistory::Step();
    Shoe* shoe = Design();
    if (!shoe || shoe->accessories.empty() || !lastSelectedAccess) return;
    if (shoe->accessories.size() == 1) {
        modelFocus = false;
        Zoom(false);
    }
    engine::GameObject* selected = lastSelectedAccess.get();
    shoe->accessories.erase(lastSelectedAccess);
    if (engine::GameObject* created =
            engine::GameObject::FindIncludingInactive(scene::kCreatedDecorations))
        if (engine::Transform* same = created->transform()->Find(selected->name())) {
            startFocusModelPosition = same->position();
            engine::Object::Destroy(same->gameObject());
        }
    shoe->DeleteRefToRightLeft();
    if (!shoe->accessories.empty()) {
        engine::GameObject* last = shoe->accessories.rbegin()->first.get();
        if (last) Select(last);
    } else {
        ClearNameOfAccessories();
        shoe->hasAccessoryMat = false;
    }
}

// Removes nothing itself: it shows the alert when there is something to remove.
// RemoveAllAccessFromModel does the removal.
void AccessoriesMenager::RemoveAllAccess() {
    const Shoe* shoe = Design();
    if (shoe && !shoe->accessories.empty() && menuManagerScript)
        menuManagerScript->ShowAlert(kRemoveAllMessage);
}

void AccessoriesMenager::RemoveAllAccessFromModel() {
    // Walks the copy from Keys, since each call erases an entry from the map.
    for (const auto& key : Keys()) DeleteAccessoriesFromModelAndList(key.get());
    modelFocus = false;
    Zoom(false);
    ClearNameOfAccessories();
    if (Shoe* shoe = Design()) {
        shoe->DeleteRefToRightLeft();
        shoe->hasAccessoryMat = false;
    }
}

void AccessoriesMenager::DeleteAccessoriesFromModelAndList(const engine::GameObject* decoration) {
    DesignHistory::Step();
    Shoe* shoe = Design();
    if (!decoration || !shoe || shoe->accessories.empty()) return;
    const std::string name = decoration->name();
    shoe->accessories.erase(const_cast<engine::GameObject*>(decoration));
    if (engine::GameObject* created =
            engine::GameObject::FindIncludingInactive(scene::kCreatedDecorations))
        if (engine::Transform* same = created->transform()->Find(name))
            engine::Object::Destroy(same->gameObject());
}

// Looks for a free spot beside the selected decoration, then clones it there and selects the
// clone. The original keeps its place, and nothing is created unless a spot is found.
void AccessoriesMenager::CopyCurrentAccessory() {
    if (!lastSelectedAccess || !camera) return;
    engine::GameObject* source = lastSelectedAccess.get();
    engine::GameObject* mesh = FirstChild(*source);
    const auto* renderer = mesh ? mesh->GetComponent<engine::Renderer>() : nullptr;
    if (!renderer) return;
    const engine::Bounds b = renderer->bounds();
    // Stepping by the full size of the bounds puts the copy's box edge to edge with the source's.
    // For a centre x of 2 and a width of 0.5, the tries are at 2.5 and 1.5; the same is then done
    // along Y.
    const engine::Vector3 c = b.center, s = b.size();
    const engine::Vector3 tries[] = {
        {c.x + s.x, c.y, c.z}, {c.x - s.x, c.y, c.z}, {c.x, c.y + s.y, c.z}, {c.x, c.y - s.y, c.z}};
    bool free = false;
    for (const engine::Vector3& point : tries) {
        // A point beside the decoration may float off a curved surface. Going through its screen
        // position gives a ray from the camera that finds the shoe behind or in front of it.
        const engine::Ray ray = camera->ScreenPointToRay(camera->WorldToScreenPoint(point));
        // The ray's result goes into the member hit. The loop ends at the first free spot, so hit
        // still describes that spot when ChangeAccesoriesPosition uses it below.
        if (!engine::Physics::Raycast(ray, hit, engine::Physics::Infinity, modelLayer) ||
            !CanSetAccessories(hit))
            continue;
        // A second cast looks for decorations along the same ray. It is not given hit, so the
        // point found on the shoe is kept.
        if (engine::Physics::Raycast(ray, engine::Physics::Infinity, accessoriesLayer)) continue;
        free = true;
        break;
    }
    // Leaves before the clone is made, so a failed copy has nothing to undo and the selection
    // stays.
    if (!free) {
        if (menuManagerScript) menuManagerScript->ShowMessageOnPopup(kNoSpaceMessage);
        return;
    }
    engine::GameObject* clone = engine::GameObject::Instantiate(source);
    currentAccessories = clone;
    const std::string base = source->name().substr(0, source->name().find('_'));
    // Takes the highest number in use plus one: "Bow_0" and "Bow_2" lead to "Bow_3", so gaps are
    // not refilled. A name that merely contains the base counts too, which can raise the number
    // but not cause a clash.
    int n = -1;
    for (const auto& key : Keys())
        if (key && key->name().find(base) != std::string::npos)
            n = std::max(n, NumberAfterUnderscore(key->name()));
    clone->SetName(base + "_" + std::to_string(n + 1));
    clone->transform()->SetParent(source->transform()->parent(), true);
    ChangeAccesoriesPosition(hit);
    clone->transform()->SetLocalScale(source->transform()->localScale());
    engine::Vector3 euler = clone->transform()->localEulerAngles();
    // The turn about Z comes from the source, while X and Y stay as they are after placing.
    euler.z = source->transform()->eulerAngles().z;
    clone->transform()->SetLocalEulerAngles(euler);
    lastSelectedAccess = clone;
    PlayShow(*clone);
    // The copy is not being dragged: a release must not find it held.
    currentAccessories = nullptr;
}

void AccessoriesMenager::RotateCurrentAccess() {
    DesignHistory::Step();
    if (Shoe* shoe = Design()) shoe->DeleteRefToRightLeft();
    if (!lastSelectedAccess || !rotateSlider) return;
    const float value = rotateSlider->value();
    // The turn is the slider's change since the last call, not its value: from 0.5 to 0.75 is 0.25
    // * 360 = 90 degrees. The value is stored afterwards, or the next call would apply the same
    // change again.
    lastSelectedAccess->transform()->Rotate({0, 0, (value - lastRotateSliderValue) * 360.0f});
    lastRotateSliderValue = value;
}

void AccessoriesMenager::ScaleCurrentAccess() {
    DesignHistory::Step();
    if (Shoe* shoe = Design()) shoe->DeleteRefToRightLeft();
    if (!lastSelectedAccess || !scaleSlider) return;
    // Unlike the turn, the slider's value is the scale itself and replaces the previous one on all
    // three axes.
    const float v = scaleSlider->value();
    lastSelectedAccess->transform()->SetLocalScale({v, v, v});
}

// --- The list --------------------------------------------------------------------------------

void AccessoriesMenager::RefreshScrollHolder(const std::string& kind) {
    MarkShownTab(kind);
    if (!refresh && kind == typeOfAccessories) return;
    typeOfAccessories = kind;
    engine::Transform* list = DecorationsList();
    CHECK(list) return;
    engine::Transform* tmpl = nullptr;
    for (engine::Transform* child : std::vector<engine::Transform*>(list->children())) {
        if (child->gameObject()->name() == kTemplate) tmpl = child;
        else engine::Object::Destroy(child->gameObject());
    }
    if (!tmpl) return;
    const bool ribbons = kind == "ribbons";
    const auto& records =
        ribbons ? GlobalVariables::listOfRibbons : GlobalVariables::listOfRhinestones;
    if (records)
        for (const auto& record : *records) {
            if (!record) continue;
            const std::string name = record->name.value_or("");
            engine::GameObject* button = engine::GameObject::Instantiate(tmpl->gameObject());
            engine::Color color{1, 1, 1, 1};
            if (!ribbons && GlobalVariables::listOfColors)
                for (const auto& c : *GlobalVariables::listOfColors)
                    if (c && c->id == record->idOfColor) {
                        color = c->color;
                        break;
                    }
            const SpriteMap& sprites = ribbons ? ribboneSprites : rhineStonesSprites;
            if (auto it = sprites.find(name); it != sprites.end())
                if (engine::Image* icon = ImageAt(button->transform(), "Access")) {
                    icon->sprite = it->second;
                    icon->color = CardTint(color);
                }
            button->SetActive(true);
            button->SetName((ribbons ? "Ribbons_" : "RhineStones_") + std::to_string(record->id));
            if (auto* item = button->GetComponent<ScrollItem>()) item->SetAccessories(record);
            button->transform()->SetParent(list, false);
            button->transform()->SetLocalScale({1, 1, 1});
        }
    refresh = false;
}

void AccessoriesMenager::RefreshSelect() {
    engine::Transform* list = DecorationsList();
    CHECK(list) return;
    for (engine::Transform* child : list->children()) {
        const std::string& name = child->gameObject()->name();
        if (name == kTemplate || IsAdvert(name) || child->gameObject()->destroyRequested())
            continue;
        const auto* item = child->gameObject()->GetComponent<ScrollItem>();
        engine::Image* mark = ImageAt(child, "Selected");
        const bool chosen =
            item && item->currentAccessories && item->currentAccessories->id == idOfAccessories;
        if (mark) mark->SetEnabled(chosen);
        if (!chosen) continue;
        engine::Image* icon = ImageAt(child, "Access");
        const std::string kind = KindOfButton(name);
        engine::Image* stones = ImageAt(Tab("ModulsButton1"), "Selected");
        if (kind == "RhineStones" && stones && icon) {
            stones->sprite = icon->sprite;
            stones->color = icon->color;
        }
        ShowTabStart("ModulsButton1", kind != "RhineStones");
        engine::Image* ribbons = ImageAt(Tab("ModulsButton2"), "Selected");
        if (kind == "Ribbons" && ribbons && icon) ribbons->sprite = icon->sprite;
        ShowTabStart("ModulsButton2", kind != "Ribbons");
    }
}

void AccessoriesMenager::ClearNameOfAccessories() {
    // Set first, because RefreshSelect compares the buttons with this id. The tabs are reset by
    // hand, since RefreshSelect leaves them alone when no button matches.
    idOfAccessories = -1;
    ShowTabStart("ModulsButton1", true);
    ShowTabStart("ModulsButton2", true);
    RefreshSelect();
}

}  // namespace game
