// MenuManager: the screens of "UiCanvasMainMenu". It shows one screen at a time, opens
// overlays over it (they return to the screen beneath), maps each screen to where the
// back action leads, runs the back key, shows the alert and the message popup, opens and
// closes the sliding list holders and forwards advert requests to the native bridge.
//
// Screens:  MainMenu → BuildMode1 → BuildMode1.5 → BuildMode2 → BuildMode3.5 → BuildMode3
//           → BuildMode4; Load beside them (back to MainMenu).
// Overlays: InAppAndroid, Options, DailyReward, TextShare, Alert.
//
// The model, material, decoration, language and social components sit above the shell;
// it reaches them by name on the stand's camera (StandComponents.h), so one that is not
// there is skipped.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace game {

class Menu;
class MessageSource;

class MenuManager : public engine::Component {
public:
    // The material slots of a shoe; the names are the slot names.
    enum class TypeOfShoe { Sole = 0, Accessory, Heel, Inside, InSole, Metal, Outline, Outside };
    static std::string_view NameOf(TypeOfShoe slot);

    engine::Ref<Menu> CurrentMenu;  // the screen or overlay shown now
    engine::Ref<engine::Animator> backgroundAnimator;
    bool READ_FROM_PROJECT_XML = true;  // read by the catalogue loader
    TypeOfShoe typeOfShoe = TypeOfShoe::Sole;
    engine::Ref<engine::Animator> popupAnimator;
    engine::Ref<engine::GameObject> popObj;
    std::vector<std::string> disabledObjects;  // paths, switched off on creation
    bool sameButton = false;
    engine::Ref<engine::Animator> sharePictureAnimator;
    engine::Ref<engine::Component> materialMenagerScript, modelMenagerScript, audioMenagerScript,
        languageManagerScript, accessoriesMenagerScript;
    engine::Ref<Menu> LastMenu;  // the screen under the open overlays
    engine::Ref<engine::Text> typeOfShoeTxt, groupNameTxt;
    std::map<std::string, engine::Ref<Menu>, std::less<>> previusMenu;  // the back map
    engine::Ref<engine::GameObject> priceFacebook;

    static bool IsOverlay(std::string_view name);

    void ShowMenu(Menu* menu);
    void BackToLastMenu();
    void BackButtonClicked() { BackToLastMenu(); }
    void ShowAlert(int messageID);
    void ShowAlert(const std::string& message, bool faceBook);
    void AlertClickOk(bool ok);
    // Asks message `messageID` in the alert; `onOk` runs only if the player answers OK.
    // Cancel, the back key or any other alert drops it.
    void Confirm(int messageID, std::function<void()> onOk);
    // The exit button and the back key on the main menu: asks before the native "Exit".
    void AskToExit();
    void ShowMessageOnPopup(int message);
    // The popup saying where an exported 3D file went (`place`, a path).
    void ShowExportedOnPopup(std::string place);
    void DisablePopUp();

    void PlayOpenAnimation(engine::Animator* animator);
    void CloseScroll(engine::Animator* animator);
    void PlayStopAnimation(engine::Animator* animator);
    void PlayStopAnimationPopupAlert(engine::Animator* animator);
    void PlayStopAnimationShare(engine::Animator* animator);

    void DisableMaterialButtons();
    void SetColorsToButtons(std::string_view matName, const std::vector<engine::Color>& colors);

    void RateApp();
    void ShowAdd();
    void ShowAdd(const std::string& what);
    void ShowBanner();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // Scene files list the objects to switch off as absolute paths separated by ';'.
    std::string DisabledObjectPaths() const;
    void SetDisabledObjectPaths(std::string paths);
    // A button passes the action's name; with none it is the ordinary "Click".
    void ShowAddFromButton(std::string what);

private:
    void RunBackKey();
    void UpdateSlotLabel();
    const MessageSource* Messages() const;
    // Message `n` of the current language, or its English text when the language has none.
    std::string MessageText(int n) const;
    void ShowAlertPanel(const std::string& message, bool showImage);

    std::function<void()> onConfirm_;  // what OK on the open alert does
    engine::Ref<Menu> waitingMenu_;    // asked for, its assets on their way
};

}  // namespace game
