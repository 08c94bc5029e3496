// The screens of the game canvas as a player moves between them: the back map and the back
// key, overlays over a screen, the alert and the message popup. The canvas is a small one
// with every screen and overlay, animated by the game's own panel controllers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/automation/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/InputState.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/catalogue/GlobalVariables.h"
#include "game/shell/Input.h"
#include "game/shell/Menu.h"
#include "game/shell/MenuManager.h"
#include "game/shell/MessageSource.h"
#include "support/TempDataFolder.h"

using namespace engine;
using game::Menu;
using game::MenuManager;

namespace {

// The texts of a language whose document stopped after four messages.
class ShortLanguage : public Component, public game::MessageSource {
public:
    const std::vector<std::string>& Messages() const override { return messages; }
    std::string LogInText() const override { return "PRIJAVA"; }
    // The index is the message number: 3 gives "UKLONI SVE?", while 5 lies past the end and makes
    // the manager use its English text.
    std::vector<std::string> messages{"A", "B", "C", "UKLONI SVE?"};
};

// Builds the XML of eight screens and four overlays, all inactive at load. The two groups differ
// in their animator controller, Screen or Overlay, and each object's name is what MenuOf searches
// for.
std::string Screens() {
    std::string xml;
    for (const char* name : {"MainMenu", "Load", "BuildMode1", "BuildMode1.5", "BuildMode2",
                             "BuildMode3.5", "BuildMode3", "BuildMode4"})
        xml += std::string("<object name=\"") + name +
               "\" active=\"false\"><RectTransform stretch=\"all\"/><CanvasGroup/>"
               "<Animator controller=\"Screen\"/><Menu/></object>";
    for (const char* name : {"InAppAndroid", "Options", "DailyReward", "TextShare"})
        xml += std::string("<object name=\"") + name +
               "\" active=\"false\"><RectTransform stretch=\"all\"/><CanvasGroup/>"
               "<Animator controller=\"Overlay\"/><Menu/></object>";
    return xml;
}

// Names and nesting matter here, because the tests reach objects by path, such as
// Alert/Panel/Panel/Message. The include supplies the animation controllers named by the
// animators. Unlike the screens and the alert, Popup is active from the start, and whether it is
// open is told by its animator's IsOpen flag.
const std::string kScene = std::string(R"(<scene name="Menus">
  <include file=")") + HEELCRAFT_ASSETS_DIR +
                           R"(/scenes/game/Animations.xml"/>
  <object name="EventSystem"><EventSystem/></object>
  <object name="KorvaniCMS"><KorvaniCMS/></object>
  <object name="ShoeStandScene"><object name="HolderCamera"><object name="SceneCamera"/></object></object>
  <object name="UiCanvasMainMenu" layer="5">
    <RectTransform/><Canvas referenceResolution="1920 1080"/><GraphicRaycaster/>
    <MenuManager CurrentMenu="MainMenu" popupAnimator="Popup" popObj="Popup"/>
)" + Screens() + R"(
    <object name="Alert" active="false">
      <RectTransform stretch="all"/><CanvasGroup/><Animator controller="Overlay"/><Menu/>
      <object name="Panel"><RectTransform stretch="all"/><object name="Panel"><RectTransform stretch="all"/>
        <object name="Image"><RectTransform/><Image/></object>
        <object name="Message"><RectTransform/><Text text=""/></object>
      </object></object>
    </object>
    <object name="Popup">
      <RectTransform/><CanvasGroup/><Animator controller="Popup"/>
      <object name="Panel"><RectTransform/><object name="Message"><RectTransform/><Text text=""/></object></object>
    </object>
  </object>
</scene>)";

// Loads the canvas afresh for each test and moves through it with the driver. The log capture
// exists before SetUp, so it also holds lines from loading; a test that cares about one action has
// to clear it first.
class Menus : public ::testing::Test {
protected:
    void SetUp() override {
        // Clock, input and game globals are static and may hold values from an earlier test, so
        // they are reset before the scene's components can read them.
        Runtime::ResetClock();
        InputState::Reset();
        game::Input::Reset();
        game::GlobalVariables::Reset();
        ASSERT_TRUE(SceneLoader::LoadText(kScene, &scene));
        manager = GameObject::Find("UiCanvasMainMenu")->GetComponent<MenuManager>();
        ASSERT_NE(manager, nullptr);
        // Gives the manager its first frames, so that MainMenu is already current when a test
        // begins.
        driver.Step(2);
    }
    void TearDown() override { InputState::Reset(); }

    // Looks among inactive objects too, since a closed screen is switched off and a plain Find
    // would miss it. Gives null when the object or its Menu is absent.
    Menu* MenuOf(const std::string& name) const {
        GameObject* go = GameObject::FindIncludingInactive("UiCanvasMainMenu/" + name);
        return go ? go->GetComponent<Menu>() : nullptr;
    }
    std::string Current() const {
        return manager->CurrentMenu ? manager->CurrentMenu->gameObject()->name() : "";
    }
    // The empty string stands for no remembered screen, the state expected after the back key has
    // returned to a screen.
    std::string Last() const {
        return manager->LastMenu ? manager->LastMenu->gameObject()->name() : "";
    }
    // Shows the screens in order, as the buttons would, and lets the panels settle.
    void Walk(const std::vector<std::string>& screens) {
        // No frame passes between the calls, so the screens replace one another at once and the
        // half second below serves to settle them all together.
        for (const std::string& s : screens) manager->ShowMenu(MenuOf(s));
        driver.StepSeconds(0.5f);
    }
    std::string AlertText() const {
        return GameObject::FindIncludingInactive("UiCanvasMainMenu/Alert/Panel/Panel/Message")
            ->GetComponent<Text>()
            ->text();
    }
    bool AlertImageShown() const {
        return GameObject::FindIncludingInactive("UiCanvasMainMenu/Alert/Panel/Panel/Image")
            ->GetComponent<Image>()
            ->enabled();
    }
    // Reads the animator's flag, not the object's active state, because the popup object stays
    // active while closed.
    bool PopupOpen() const {
        return GameObject::Find("UiCanvasMainMenu/Popup")
            ->GetComponent<Animator>()
            ->GetBool("IsOpen");
    }

    // Members are built in this order and destroyed in reverse, so the temporary data folder is in
    // place before the scene loads and is removed after the scene is gone.
    testing_support::TempDataFolder data;
    LogCapture log;
    Scene scene{"Menus"};
    Driver driver;
    MenuManager* manager = nullptr;
};

TEST_F(Menus, TheFirstScreenOpensAloneAndTakesTouchesOnceOpen) {
    EXPECT_EQ(Current(), "MainMenu");
    EXPECT_TRUE(GameObject::Find("UiCanvasMainMenu/MainMenu"));
    EXPECT_FALSE(GameObject::Find("UiCanvasMainMenu/BuildMode1")) << "closed screens are off";
    Walk({"BuildMode1"});
    EXPECT_FALSE(GameObject::Find("UiCanvasMainMenu/MainMenu"))
        << "a closed screen switches itself off at the end of its close";
    // Read after Walk's half second, because a panel accepts touches once its opening has
    // finished, not when it is first shown.
    EXPECT_TRUE(
        GameObject::Find("UiCanvasMainMenu/BuildMode1")->GetComponent<CanvasGroup>()->interactable);
}

// The back key from each screen, with what it asks of the native side on the way.
TEST_F(Menus, TheBackKeyFollowsTheBackMap) {
    struct Case {
        std::vector<std::string> walk;
        std::string after;
        std::string log;   // a line the back key must have caused, or empty
        std::string last;  // the screen under the overlay it opened, or empty
    };
    const std::vector<Case> cases = {
        {{"BuildMode1"}, "MainMenu", "", ""},
        {{"Load"}, "MainMenu", "", ""},
        {{"BuildMode1", "BuildMode1.5"}, "BuildMode1", "Kliknut je StartCMSAction za Click", ""},
        {{"BuildMode2"}, "BuildMode1.5", "", ""},
        {{"BuildMode3.5"}, "BuildMode2", "", ""},
        {{"BuildMode3"}, "BuildMode3.5", "", ""},
        {{"BuildMode4"}, "BuildMode3", "", ""},
        {{"MainMenu"}, "Alert", "", "MainMenu"},  // asks first; only its OK exits
        {{"BuildMode2", "Options"}, "BuildMode2", "", ""},
        {{"BuildMode4", "Options", "DailyReward"}, "BuildMode4", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.walk.back() + " after " + c.walk.front());
        Walk(c.walk);
        log.Clear();
        driver.Key(KeyCode::Escape);
        driver.StepSeconds(0.5f);
        EXPECT_EQ(Current(), c.after);
        EXPECT_EQ(Last(), c.last) << "back on a screen leaves no overlay under it";
        if (!c.log.empty()) {
            EXPECT_TRUE(log.Contains(c.log)) << c.log;
        }
        EXPECT_FALSE(log.Contains("StartCMSAction za Exit")) << "the back key alone never exits";
        Walk({"MainMenu"});
    }
}

TEST_F(Menus, OverlaysRememberTheScreenUnderTheFirstOne) {
    Walk({"BuildMode4", "Options"});
    // Showing an overlay moves CurrentMenu to Options and stores the screen it covers in LastMenu.
    EXPECT_EQ(Last(), "BuildMode4");
    EXPECT_TRUE(log.Contains("LAST MENU BuildMode4"));
    // A second overlay on top of Options. If it stored the menu it covers, LastMenu would become
    // Options and the alert's OK would return there.
    manager->ShowAlert(0);
    driver.StepSeconds(0.5f);
    EXPECT_EQ(Current(), "Alert");
    EXPECT_EQ(Last(), "BuildMode4") << "an overlay over an overlay keeps the screen beneath";
    manager->AlertClickOk(false);
    driver.StepSeconds(0.5f);
    EXPECT_EQ(Current(), "BuildMode4") << "the alert returns to the screen, not to Options";
    EXPECT_FALSE(GameObject::Find("UiCanvasMainMenu/Options")) << "the overlay closed too";
}

TEST_F(Menus, TheInputSwitchOffSilencesTheBackKey) {
    Walk({"BuildMode2"});
    game::Input::TurnOffUserInteraction();
    driver.Key(KeyCode::Escape);
    // Read without waiting for the panels, since CurrentMenu changes when a screen is asked for,
    // not when its animation ends.
    EXPECT_EQ(Current(), "BuildMode2");
    game::Input::TurnOnUserInteraction();
    // A fresh press moves one screen, from BuildMode2 to BuildMode1.5. Had the silenced press been
    // kept for later, the two together would have ended on BuildMode1.
    driver.Key(KeyCode::Escape);
    EXPECT_EQ(Current(), "BuildMode1.5");
}

TEST_F(Menus, AlertsShowTheirMessageAndOnlyNumberedOnesAct) {
    struct Case {
        int id;         // -100: the text alert
        bool language;  // with the short language on the stand
        std::string text;
        bool image;
        int messageIdAfter;
    };
    // Number 3 reads from the language when one is present and from the built-in English texts
    // when not. Number 5 with the four-message language falls back to English. Number -1 takes its
    // text from LogInText, not from the list, and shows the image; a text alert shows the given
    // words and follows its image argument.
    const std::vector<Case> cases = {
        {3, false, "REMOVE ALL?", false, 3},
        {3, true, "UKLONI SVE?", false, 3},
        {5, true, "NO SPACE AROUND CURRENT ACCESSORY", false, 5},  // past the short list
        {-1, false, "LOG IN", true, -1},
        {-1, true, "PRIJAVA", true, -1},
        {-100, false, "Posted!", true, -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GameObject* camera = GameObject::Find("ShoeStandScene/HolderCamera/SceneCamera");
        // The scene camera is where the manager looks for a message source, so adding the
        // component there switches the language for this case.
        if (c.language) camera->AddComponent<ShortLanguage>();
        Walk({"BuildMode3.5"});
        // Starts from 3, the number of "REMOVE ALL?", so a text alert that left the old number
        // standing would be seen as 3 instead of -100.
        game::GlobalVariables::currentMessageID = 3;
        if (c.id == -100) manager->ShowAlert("Posted!", true);
        else manager->ShowAlert(c.id);
        driver.StepSeconds(0.5f);
        EXPECT_EQ(Current(), "Alert");
        EXPECT_EQ(AlertText(), c.text);
        EXPECT_EQ(AlertImageShown(), c.image);
        EXPECT_EQ(game::GlobalVariables::currentMessageID, c.messageIdAfter)
            << "a text alert takes a neutral number, so its OK removes nothing";
        manager->AlertClickOk(true);
        driver.StepSeconds(0.5f);
        EXPECT_EQ(Current(), "BuildMode3.5");
        // Destroyed at once, not at the end of a frame, so the next case doesn't find this
        // language still on the camera.
        if (auto* l = camera->GetComponent<ShortLanguage>()) Object::DestroyImmediate(l);
    }
    // The log isn't cleared between cases, so one check at the end is enough; the line comes from
    // message 5 with the short list.
    EXPECT_TRUE(log.Contains("message 5 is missing in the current language"));
}

TEST_F(Menus, ThePopupClosesThreeSecondsAfterTheLastMessage) {
    manager->ShowMessageOnPopup(5);
    driver.Step();
    EXPECT_TRUE(PopupOpen());
    driver.StepSeconds(2.0f);
    // Shown about 2 seconds after the first message, and it must restart the three-second count.
    // The popup is still open 2.5 seconds later, about 4.5 after the first message, and closed at
    // 3.1 seconds after this one.
    manager->ShowMessageOnPopup(0);
    EXPECT_EQ(
        GameObject::Find("UiCanvasMainMenu/Popup/Panel/Message")->GetComponent<Text>()->text(),
        "SUCCESSFULLY LOGING");
    driver.StepSeconds(2.5f);
    EXPECT_TRUE(PopupOpen()) << "the second message keeps it open";
    driver.StepSeconds(0.6f);
    EXPECT_FALSE(PopupOpen());
}

TEST_F(Menus, SlotButtonsTakeTheirTwoColoursAndTheLogInBadgeHides) {
    GameObject* screen = GameObject::FindIncludingInactive("UiCanvasMainMenu/BuildMode3");
    // Makes a holder, a button in it and the button's two swatches under BuildMode3. Both names
    // are needed, because SetColorsToButtons is given just "Heel" or "Sole" and has to find the
    // matching button in the scene.
    auto button = [&](const char* holder, const char* name) {
        GameObject* g = GameObject::Create(holder, screen->transform());
        GameObject* b = GameObject::Create(name, g->transform());
        for (const char* swatch : {"Color_1", "Color_2"})
            GameObject::Create(swatch, b->transform())->AddComponent<Image>();
        return b;
    };
    GameObject* heel = button("HolderColorButtons1", "HeelButton");
    GameObject* sole = button("HolderColorButtons2", "SoleButton");
    const Color a{1, 0, 0, 1}, b{0, 0, 1, 1};
    auto swatch = [](GameObject* go, const char* n) {
        return go->transform()->Find(n)->gameObject()->GetComponent<Image>()->color;
    };
    // The list is applied crosswise: its first colour goes to Color_2 and its second to Color_1,
    // so {a, b} gives a red Color_2 and a blue Color_1.
    manager->SetColorsToButtons("Heel", {a, b});
    EXPECT_EQ(swatch(heel, "Color_2"), a);
    EXPECT_EQ(swatch(heel, "Color_1"), b);
    manager->SetColorsToButtons("Sole", {b, a});
    EXPECT_EQ(swatch(sole, "Color_2"), b);
    manager->SetColorsToButtons("Outline", {a, a});
    // Sole's Color_2 is blue from the call with {b, a}. Painting from this one-colour list would
    // turn it red, so a blue swatch afterwards shows that the list was ignored.
    manager->SetColorsToButtons("Sole", {a});
    EXPECT_EQ(swatch(sole, "Color_2"), b) << "Outline and a one-colour list paint nothing";

    GameObject* badge = GameObject::Create(
        "Price", GameObject::FindIncludingInactive("UiCanvasMainMenu/Options")->transform());
    // The small canvas has no badge of its own, so one is made and assigned by hand.
    manager->priceFacebook = badge;
    // The login state is stored as the text "true" and is set before Options is shown, since the
    // badge is checked after that screen opens.
    PlayerPrefs::SetString("FacebookLoged", "true");
    Walk({"Options"});
    EXPECT_FALSE(badge->activeSelf());
}

}  // namespace
