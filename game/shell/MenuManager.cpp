#include "game/shell/MenuManager.h"

#include <array>
#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/AssetPacks.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/model/Shoe.h"
#include "game/shell/AudioMenager.h"
#include "game/shell/DisableObject.h"
#include "game/shell/Input.h"
#include "game/shell/Menu.h"
#include "game/shell/MenuAssets.h"
#include "game/shell/MessageSource.h"
#include "game/shell/StandComponents.h"
#include "game/store/SaveMenager.h"

namespace game {

namespace {

// Indexed by the numeric value of TypeOfShoe, so the order here must match the enum.
constexpr std::array<std::string_view, 8> kSlotNames = {
    "Sole", "Accessory", "Heel", "Inside", "InSole", "Metal", "Outline", "Outside"};

// Showing one of these keeps LastMenu and leaves the background animator alone; every other name
// is treated as a full screen.
constexpr std::array<std::string_view, 5> kOverlays = {"InAppAndroid", "Options", "DailyReward",
                                                       "TextShare", "Alert"};

// Screen → where its back action leads.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kBackMap = {{
    {"BuildMode1", "MainMenu"},
    {"Load", "MainMenu"},
    {"BuildMode1.5", "BuildMode1"},
    {"BuildMode2", "BuildMode1.5"},
    {"BuildMode3", "BuildMode3.5"},
    {"BuildMode3.5", "BuildMode2"},
    {"BuildMode4", "BuildMode3"},
}};

// The native bridge sits above the shell: reached by name on its object.
void StartCMSAction(const std::string& action) {
    // Both lookups may fail, and then the action is dropped silently.
    engine::GameObject* cms = engine::GameObject::FindIncludingInactive("KorvaniCMS");
    engine::Component* bridge = cms ? cms->GetComponent("KorvaniCMS") : nullptr;
    if (bridge) engine::Registry::Call(*bridge, "StartCMSAction", engine::Value(action));
}

// Empty for null, so callers can compare names without a null check. Members write game::NameOf,
// because MenuManager::NameOf would hide this one.
std::string_view NameOf(const Menu* menu) {
    return menu ? std::string_view(menu->gameObject()->name()) : std::string_view();
}

engine::Transform* Child(engine::Transform* root, std::string_view path) {
    return root ? root->Find(path) : nullptr;
}

void SetText(engine::Transform* t, const std::string& text) {
    if (auto* label = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr)
        label->SetText(text);
}

void ToggleIsOpen(engine::Animator* animator) {
    if (animator) animator->SetBool("IsOpen", !animator->GetBool("IsOpen"));
}

}  // namespace

// A value outside the list gives an empty name. That includes a negative one, which the cast to
// size_t turns into a huge index.
std::string_view MenuManager::NameOf(TypeOfShoe slot) {
    const auto i = static_cast<std::size_t>(slot);
    return i < kSlotNames.size() ? kSlotNames[i] : std::string_view();
}

bool MenuManager::IsOverlay(std::string_view name) {
    for (std::string_view o : kOverlays)
        if (o == name) return true;
    return false;
}

void MenuManager::Awake() {
    sameButton = false;
    sharePictureAnimator.reset();
    // Done before Start shows the first menu, so a menu that is itself on this list is switched on
    // again. Paths that find nothing are skipped.
    for (const std::string& path : disabledObjects)
        if (engine::GameObject* go = engine::GameObject::FindIncludingInactive(path))
            go->SetActive(false);
    previusMenu.clear();
    for (const auto& [screen, back] : kBackMap) {
        engine::Transform* target = transform()->Find(back);
        engine::Transform* from = transform()->Find(screen);
        // A pair is kept only when both screens exist below this object. A target without a Menu
        // is stored as null, and BackToLastMenu then falls back to LastMenu.
        if (!target || !from) continue;
        previusMenu[std::string(screen)] = target->gameObject()->GetComponent<Menu>();
    }
}

void MenuManager::Start() {
    // The screen waiting for a pack opens as the pack lands, between frames, so a play's
    // next command finds it open as it would have at once on the desktop.
    engine::AssetPacks::OnLanded([self = engine::Ref<MenuManager>(this)] {
        if (MenuManager* m = self.get()) m->Update();
    });
    accessoriesMenagerScript = StandComponent("AccessoriesMenager");
    materialMenagerScript = StandComponent("MaterialMenager");
    audioMenagerScript = StandComponent("AudioMenager");
    languageManagerScript = StandComponent("LanguageManager");
    modelMenagerScript = StandComponent("ModelMenager");
    ShowMenu(CurrentMenu.get());
    if (engine::Transform* money = transform()->Find("Panel/Panel1/HolderMoneyAndroid"))
        money->gameObject()->SetActive(true);
    if (engine::Transform* ios = transform()->Find("Panel/Panel1/HolderMoneyIOS"))
        ios->gameObject()->SetActive(false);
    SaveMenager::ShowBalanceLabel();
}

void MenuManager::ShowMenu(Menu* menu) {
    const std::string_view from = game::NameOf(CurrentMenu.get());
    const std::string_view to = game::NameOf(menu);
    // A screen whose pictures are still on their way opens once they land (Update); the
    // screen before stays until then, and any other screen asked for meanwhile wins.
    if (menu && !AssetsReadyFor(to)) {
        waitingMenu_ = menu;
        return;
    }
    waitingMenu_.reset();
    if ((from == "BuildMode4" && to == "MainMenu") ||
        (from == "BuildMode3" && to == "BuildMode4") ||
        (from == "BuildMode4" && to == "BuildMode3"))
        SetStandField("AccessoriesMenager", "animatedTint", "false");
    if (!menu) return;
    // Whatever closes the alert, a question left unanswered must not be answered later.
    if (from == "Alert" && to != "Alert") onConfirm_ = nullptr;
    if (CurrentMenu) CurrentMenu->SetIsOpen(false);
    // The main menu's soft light goes with it, so the build screens show the shoe clear.
    if (backgroundAnimator && !IsOverlay(to))
        backgroundAnimator->SetBool("IsOpen", to == "MainMenu");
    if (IsOverlay(to)) {
        if (!LastMenu) {
            LastMenu = CurrentMenu;
            engine::Log::Info("LAST MENU " + std::string(game::NameOf(LastMenu.get())));
        }
        if (game::NameOf(LastMenu.get()) == "BuildMode3")
            CallStandComponent("MaterialMenager", "ActivateSCROLLSUBSTANCE", engine::Value(false));
    } else {
        LastMenu.reset();
    }
    CurrentMenu = menu;
    menu->gameObject()->SetActive(true);
    menu->SetIsOpen(true);
    if (to == "Options" && engine::PlayerPrefs::HasKey("FacebookLoged") && priceFacebook)
        priceFacebook->SetActive(false);
    for (const std::string& folder : AssetsAheadOf(to)) engine::AssetPacks::Ahead(folder);
}

void MenuManager::Update() {
    if (waitingMenu_ && !engine::AssetPacks::waiting()) ShowMenu(waitingMenu_.get());
}

void MenuManager::BackToLastMenu() {
    const std::string_view current = game::NameOf(CurrentMenu.get());
    // The map comes before LastMenu: "BuildMode3.5" leads to "BuildMode2". Overlays have no entry,
    // so they return to LastMenu. The main menu has no entry either and showing it clears
    // LastMenu, so there the call does nothing.
    if (auto it = previusMenu.find(current); it != previusMenu.end() && it->second) {
        ShowMenu(it->second.get());
    } else if (LastMenu) {
        ShowMenu(LastMenu.get());
    }
}

// The language component, or whichever component on the stand's camera gives the texts.
const MessageSource* MenuManager::Messages() const {
    // A cast of null gives null, so a missing language component falls through to the camera,
    // where the first match in component order wins.
    if (auto* source = dynamic_cast<const MessageSource*>(languageManagerScript.get()))
        return source;
    if (engine::GameObject* camera = SceneCameraObject())
        for (const auto& c : camera->components())
            if (auto* source = dynamic_cast<const MessageSource*>(c.get())) return source;
    return nullptr;
}

std::string MenuManager::MessageText(int n) const {
    const MessageSource* source = Messages();
    if (source && n >= 0 && static_cast<std::size_t>(n) < source->Messages().size())
        return source->Messages()[static_cast<std::size_t>(n)];
    // The fallback works per number: with 5 texts in the language, n = 5 fails the test above and
    // takes English entry 5 if there is one. A number outside both lists gives an empty string.
    const bool known = n >= 0 && static_cast<std::size_t>(n) < kEnglishMessages.size();
    // A language document shorter than the message list must not leave the alert blank.
    if (source)
        engine::Log::Warning("message " + std::to_string(n) +
                             " is missing in the current language; showing the English text");
    return known ? std::string(kEnglishMessages[static_cast<std::size_t>(n)]) : std::string();
}

void MenuManager::ShowAlertPanel(const std::string& message, bool showImage) {
    engine::Transform* alert = transform()->Find("Alert");
    CHECK(alert) return;
    ShowMenu(alert->gameObject()->GetComponent<Menu>());
    SetText(Child(alert, "Panel/Panel/Message"), message);
    if (engine::Transform* image = Child(alert, "Panel/Panel/Image"))
        if (auto* img = image->gameObject()->GetComponent<engine::Image>())
            img->SetEnabled(showImage);
}

void MenuManager::ShowAlert(int messageID) {
    onConfirm_ = nullptr;
    GlobalVariables::currentMessageID = messageID;
    if (messageID < 0) {
        const MessageSource* source = Messages();
        ShowAlertPanel(source ? source->LogInText() : std::string(kEnglishLogIn), true);
    } else {
        ShowAlertPanel(MessageText(messageID), false);
    }
}

void MenuManager::ShowAlert(const std::string& message, bool faceBook) {
    // A neutral number: OK on this alert must not act on an earlier numbered one.
    GlobalVariables::currentMessageID = -100;
    onConfirm_ = nullptr;
    ShowAlertPanel(message, faceBook);
}

void MenuManager::Confirm(int messageID, std::function<void()> onOk) {
    ShowAlert(messageID);
    onConfirm_ = std::move(onOk);
}

void MenuManager::AskToExit() {
    Confirm(kExitMessage, [] { StartCMSAction("Exit"); });
}

void MenuManager::AlertClickOk(bool ok) {
    const std::function<void()> confirmed = std::move(onConfirm_);
    onConfirm_ = nullptr;
    if (ok) {
        if (confirmed) confirmed();
        else if (GlobalVariables::currentMessageID == kRemoveAllMessage)
            CallStandComponent("AccessoriesMenager", "RemoveAllAccessFromModel");
        else if (GlobalVariables::currentMessageID == -1)
            CallStandComponent("FacebookManager", "UserLogin");
    }
    BackToLastMenu();
}

void MenuManager::ShowMessageOnPopup(int message) {
    // The popup is opened by a toggle, so it must be closed first: otherwise a second message
    // arriving while it is open would close it.
    DisablePopUp();
    if (popObj) SetText(popObj->transform()->Find("Panel/Message"), MessageText(message));
    PlayStopAnimationPopupAlert(popupAnimator.get());
    // Drops the close still pending from an earlier message. With messages at 0 s and 2 s, the
    // first timer would otherwise hide the second text at 3 s, after one second instead of three.
    CancelInvoke("DisablePopUp");
    Invoke("DisablePopUp", 3.0f);
}

void MenuManager::ShowExportedOnPopup(std::string place) {
    const MessageSource* source = Messages();
    const std::string text = source ? source->ExportSavedText() : std::string(kEnglishExportSaved);
    engine::Log::Info("Popup: " + text + " " + place);
    DisablePopUp();
    if (popObj) SetText(popObj->transform()->Find("Panel/Message"), text + "\n" + place);
    PlayStopAnimationPopupAlert(popupAnimator.get());
    CancelInvoke("DisablePopUp");
    // A path takes longer to read than a word.
    Invoke("DisablePopUp", 6.0f);
}

void MenuManager::DisablePopUp() {
    // Toggles only when open, so a repeated call cannot bring the popup back.
    if (popupAnimator && popupAnimator->GetBool("IsOpen")) ToggleIsOpen(popupAnimator.get());
}

void MenuManager::PlayOpenAnimation(engine::Animator* animator) {
    engine::Transform* holder = transform()->Find("BuildMode2/SCROLLholder");
    auto* guard = holder ? holder->gameObject()->GetComponent<DisableObject>() : nullptr;
    // The list opens only if the holder carries a DisableObject whose blockAnimation is off;
    // without that component nothing plays.
    if (!guard || guard->blockAnimation || !animator) return;
    if (!animator->gameObject()->activeSelf()) animator->gameObject()->SetActive(true);
    // A closed list opens. One already open replays through the trigger when sameButton is set,
    // and otherwise just stays open.
    if (!animator->GetBool("IsOpen")) animator->SetBool("IsOpen", true);
    else if (sameButton) animator->SetTrigger("CloseOpenTriger");
    animator->SetBool("CloseScroll", false);
}

void MenuManager::CloseScroll(engine::Animator* animator) {
    if (animator) {
        animator->SetBool("CloseScroll", true);
        animator->SetBool("IsOpen", false);
    }
    // Runs even without an animator, so the camera goes back in either case.
    CallStandComponent("ModelMenager", "ResetCameraPosition");
}

void MenuManager::PlayStopAnimation(engine::Animator* animator) {
    // Copies "CloseScroll" into "IsOpen": after PlayOpenAnimation that is false, which closes the
    // list; after CloseScroll it is true, which opens it again.
    if (animator) animator->SetBool("IsOpen", animator->GetBool("CloseScroll"));
}

void MenuManager::PlayStopAnimationPopupAlert(engine::Animator* animator) {
    ToggleIsOpen(animator);
}

void MenuManager::PlayStopAnimationShare(engine::Animator* animator) {
    sharePictureAnimator = animator;
    ToggleIsOpen(animator);
}

void MenuManager::DisableMaterialButtons() {
    const auto& shoe = GlobalVariables::currentShoe;
    if (!shoe) return;
    const std::array<const PartOfShoe*, 4> parts = {shoe->frontShoe.get(), shoe->backShoe.get(),
                                                    shoe->frontSole.get(), shoe->backSole.get()};
    // One part with the flag is enough. The accessory flag starts from the shoe's own value, while
    // metal comes from the parts alone; missing parts are skipped.
    bool metal = false, accessory = shoe->hasAccessoryMat;
    for (const PartOfShoe* p : parts) {
        if (!p) continue;
        metal = metal || p->hasMetal;
        accessory = accessory || p->hasAccessory;
    }
    // Sets the button both ways, so a shoe with accessories brings back what an earlier shoe had
    // hidden. Without a current shoe both buttons keep their state.
    if (engine::Transform* b = transform()->Find("BuildMode3/HolderColorButtons1/AccessoryButton"))
        b->gameObject()->SetActive(accessory);
    if (engine::Transform* b = transform()->Find("BuildMode3/HolderColorButtons2/MetalButton"))
        b->gameObject()->SetActive(metal);
}

void MenuManager::SetColorsToButtons(std::string_view matName,
                                     const std::vector<engine::Color>& colors) {
    if (matName == "Outline") return;
    // The button's path follows from the material name: "Heel" gives
    // "BuildMode3/HolderColorButtons1/HeelButton", "Metal" gives
    // "BuildMode3/HolderColorButtons2/MetalButton". A name without such a button is ignored below.
    const bool first = matName == "Accessory" || matName == "Heel" || matName == "Inside";
    const std::string path = std::string("BuildMode3/") +
                             (first ? "HolderColorButtons1/" : "HolderColorButtons2/") +
                             std::string(matName) + "Button";
    engine::Transform* button = transform()->Find(path);
    if (!button || colors.size() != 2) return;
    const auto paint = [&](std::string_view child, const engine::Color& c) {
        if (engine::Transform* t = button->Find(child))
            if (auto* img = t->gameObject()->GetComponent<engine::Image>()) img->color = c;
    };
    // The order is crossed: the first colour goes to "Color_2" and the second to "Color_1". A list
    // of any other length than two has already been turned away.
    paint("Color_2", colors[0]);
    paint("Color_1", colors[1]);
}

void MenuManager::RateApp() {
    engine::GameObject* camera = engine::GameObject::FindIncludingInactive("SceneCamera");
    engine::Component* gifts = camera ? camera->GetComponent("GiftLogic") : nullptr;
    if (gifts) engine::Registry::Call(*gifts, "VisitPage", engine::Value(false));
}

// Without a text the action sent is "Click".
void MenuManager::ShowAdd() { StartCMSAction("Click"); }

void MenuManager::ShowAdd(const std::string& what) { StartCMSAction(what); }

void MenuManager::ShowBanner() {
    engine::GameObject* cms = engine::GameObject::FindIncludingInactive("KorvaniCMS");
    engine::Component* bridge = cms ? cms->GetComponent("KorvaniCMS") : nullptr;
    if (bridge) engine::Registry::Call(*bridge, "ShowBanner", engine::Value("banner"));
}

void MenuManager::UpdateSlotLabel() {
    if (!typeOfShoeTxt) return;
    const std::string name(NameOf(typeOfShoe));
    // This runs each frame, so the comparison keeps both labels from being set again until the
    // slot changes. The group label is therefore updated only together with the slot label: "Heel"
    // shows as "Heel" and "OtherParts".
    if (typeOfShoeTxt->text() == name) return;
    typeOfShoeTxt->SetText(name);
    if (groupNameTxt)
        groupNameTxt->SetText(name == "Metal" ? "Metal" : name == "Sole" ? "Sole" : "OtherParts");
}

void MenuManager::RunBackKey() {
    if (!Input::GetKeyDown(engine::KeyCode::Escape)) return;
    const std::string_view current = game::NameOf(CurrentMenu.get());
    if (current == "BuildMode1.5") ShowAdd();
    if (CurrentMenu && current != "MainMenu") {
        if (auto* audio = dynamic_cast<AudioMenager*>(audioMenagerScript.get()))
            audio->PlayAudioClip("Button");
        if (current == "BuildMode3")
            CallStandComponent("MaterialMenager", "ActivateSCROLLSUBSTANCE", engine::Value(false));
        BackToLastMenu();
    } else {
        AskToExit();
    }
}

void MenuManager::LateUpdate() {
    UpdateSlotLabel();
    RunBackKey();
}

std::string MenuManager::DisabledObjectPaths() const {
    std::string out;
    // The separator goes before each path but the first: two paths give "A;B". A path must not
    // contain a semicolon itself, or reading it back would split it.
    for (const std::string& p : disabledObjects) out += (out.empty() ? "" : ";") + p;
    return out;
}

void MenuManager::SetDisabledObjectPaths(std::string paths) {
    disabledObjects.clear();
    std::stringstream in(paths);
    // Replaces the whole list. Empty pieces are dropped, so "A;;B" gives two paths and an empty
    // text gives none.
    for (std::string p; std::getline(in, p, ';');)
        if (!p.empty()) disabledObjects.push_back(p);
}

void MenuManager::ShowAddFromButton(std::string what) {
    // Joins both ShowAdd overloads in one method with a text argument; an empty text selects the
    // one without.
    if (what.empty()) ShowAdd();
    else ShowAdd(what);
}

ENGINE_REGISTER_COMPONENT(MenuManager, engine::Component) {
    type.Field("CurrentMenu", &MenuManager::CurrentMenu);
    type.Field("backgroundAnimator", &MenuManager::backgroundAnimator);
    type.Field("READ_FROM_PROJECT_XML", &MenuManager::READ_FROM_PROJECT_XML);
    type.Field("typeOfShoe", &MenuManager::typeOfShoe);
    type.Field("popupAnimator", &MenuManager::popupAnimator);
    type.Field("popObj", &MenuManager::popObj);
    type.Property("disabledObjects", &MenuManager::DisabledObjectPaths,
                  &MenuManager::SetDisabledObjectPaths);
    type.Field("sameButton", &MenuManager::sameButton);
    type.Field("LastMenu", &MenuManager::LastMenu);
    type.Field("typeOfShoeTxt", &MenuManager::typeOfShoeTxt);
    type.Field("groupNameTxt", &MenuManager::groupNameTxt);
    type.Field("priceFacebook", &MenuManager::priceFacebook);
    type.Method("ShowMenu", &MenuManager::ShowMenu);
    type.Method("BackToLastMenu", &MenuManager::BackToLastMenu);
    type.Method("BackButtonClicked", &MenuManager::BackButtonClicked);
    type.Method("ShowAlert", static_cast<void (MenuManager::*)(int)>(&MenuManager::ShowAlert));
    type.Method("AlertClickOk", &MenuManager::AlertClickOk);
    type.Method("AskToExit", &MenuManager::AskToExit);
    type.Method("ShowMessageOnPopup", &MenuManager::ShowMessageOnPopup);
    type.Method("ShowExportedOnPopup", &MenuManager::ShowExportedOnPopup);
    type.Method("DisablePopUp", &MenuManager::DisablePopUp);
    type.Method("PlayOpenAnimation", &MenuManager::PlayOpenAnimation);
    type.Method("CloseScroll", &MenuManager::CloseScroll);
    type.Method("PlayStopAnimation", &MenuManager::PlayStopAnimation);
    type.Method("PlayStopAnimationPopupAlert", &MenuManager::PlayStopAnimationPopupAlert);
    type.Method("PlayStopAnimationShare", &MenuManager::PlayStopAnimationShare);
    type.Method("DisableMaterialButtons", &MenuManager::DisableMaterialButtons);
    type.Method("RateApp", &MenuManager::RateApp);
    type.Method("ShowAdd", &MenuManager::ShowAddFromButton);
    type.Method("ShowBanner", &MenuManager::ShowBanner);
}

}  // namespace game
