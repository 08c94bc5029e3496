// MenuManager: the screens of "UiCanvasMainMenu". It shows one screen at a time, opens
// overlays over it (they return to the screen beneath), maps each screen to where the
// back action leads, runs the back key, shows the alert and the message popup, opens and
// closes the sliding list holders and forwards advert requests to the native bridge.
//
// The screen map. Every screen is an object "UiCanvasMainMenu/<name>" built from
// content/scenes/game/<name>.xml; its buttons call ShowMenu(next) and BackButtonClicked
// (the back action below); <MenuEvents> in the same file names what opening and closing
// it calls, and ShowMenu adds the few effects that depend on where it comes from.
//
//   screen        NEXT / taps open           also does on a tap              back to
//   MainMenu      BuildMode1 (NEW DESIGN),   UndoRedo.StartFresh, ModelMenager  (asks to exit)
//                 Load (LOAD)                picks the design for the list
//   BuildMode1    BuildMode1.5               ModelMenager.SetTypeOfShoes(kind)  MainMenu
//   BuildMode1.5  BuildMode2                 ModelMenager.SetHeightOfHeels(h)   BuildMode1
//   BuildMode2    BuildMode3.5               RefreshScrollHolderForParts(cat),  BuildMode1.5
//     (the parts)                            AccessoriesMenager.SetModelFocus
//   BuildMode3.5  BuildMode3                 MenuManager.DisableMaterialButtons BuildMode2
//     (decorations)  opened: SetModelFocus(false), selection on, the rhinestone list;
//                    closed: selection off, ClearCurrentAccessory, Zoom(false)
//   BuildMode3    BuildMode4                 MaterialMenager.SetProcedularMaterial BuildMode3.5
//     (colours)                              (slot), the colour and material cards
//   BuildMode4    MainMenu (home),           SaveCurrentDesign, ExportCurrentDesign BuildMode3
//     (showcase)  TextShare (share)          opened: RotationOfModel.TurnModelTo(90)
//   Load          BuildMode2 (a design)      ScrollItem.onClickLoad / delete / export MainMenu
//
// Overlays (InAppAndroid and Options from the coin counter, DailyReward, TextShare, Alert)
// open over the screen and go back to it. ShowMenu also: stops the decorations' tint
// animation between BuildMode3, BuildMode4 and MainMenu; hides the material cards when an
// overlay opens over BuildMode3; shows the main menu's soft light only on MainMenu.
// The back column is kBackMap in MenuManager.cpp; the scene paths the C++ uses are named
// in game/catalogue/ScenePaths.h.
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
