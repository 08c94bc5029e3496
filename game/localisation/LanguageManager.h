// LanguageManager: every text of the interface, in the player's language.
//
// Loads the language document "XML/Language/Language" + suffix (one "xml" element per
// text, in a fixed order), puts the texts on the screen labels with a font for the
// language's script, and keeps the language and the sound switch in the preferences
// ("choosenLanguage", "sound"). Also draws the "Options" panel's sound button and
// current-language flag, and plays or stops the background music on "KorvaniCMS".
//
// Start-up, in this order: the default messages; the stored language (or
// "UnitedKingdom") is loaded and shown; the "Options" panel is drawn; the music plays
// unless "sound" is "false" (a first start stores "true").
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/shell/MessageSource.h"

namespace engine {
class Font;
class Text;
}  // namespace engine

namespace game {

class LanguageManager : public engine::Component, public MessageSource {
public:
    // The language table: button name (also the stored value) -> document suffix, and
    // the BCP 47 tag that picks the script's regional glyph forms in the shared fonts.
    struct Language {
        const char* key;
        const char* suffix;
        const char* tag;
    };
    static const std::vector<Language>& Languages();
    // The row of `key`, or null.
    static const Language* FindLanguage(std::string_view key);
    static constexpr const char* kDocumentPrefix = "XML/Language/Language";
    static constexpr int kTextCount = 71;  // "xml" elements of a complete document

    std::string enabledSound, disabledSound;  // sprite paths of the sound button's icons
    // Names in the font library (engine/text/Font.h).
    std::string regularFont = "regular", fallBackFont = "fallback", koreanFont = "korean";
    std::string chosenLanguage = "_eng";
    std::string badLanguages = "_sau_rus_zh_szh_jp_gre_pol_tur_srb";  // the fall-back font
    std::string badLanguages2 = "_kor";                               // the Korean font

    // The texts, by document position; English until a document is loaded.
    std::string newDesign = "NEW DESIGN";                                    // 0
    std::string load = "LOAD";                                               // 1
    std::string soundOn = "SOUND ON";                                        // 2
    std::string soundOff = "SOUND OFF";                                      // 3
    std::string languages = "LANGUAGES";                                     // 4
    std::string rate = "RATE";                                               // 5
    std::string logIn = "LOG IN";                                            // 6
    std::string logOut = "LOG OUT";                                          // 7
    std::string back = "BACK";                                               // 8
    std::string exit = "EXIT";                                               // 9
    std::string watchVideo = "WATCH VIDEO";                                  // 10
    std::string downloadInstall = "DOWNLOAD/INSTALL";                        // 11
    std::string share = "SHARE";                                             // 12
    std::string visitPage = "VISIT PAGE";                                    // 13
    std::string dailyReward = "DAILY REWARD";                                // 14
    std::string day1 = "DAY 1";                                              // 15
    std::string day2 = "DAY 2";                                              // 16
    std::string day3 = "DAY 3";                                              // 17
    std::string day4 = "DAY 4";                                              // 18
    std::string day5 = "DAY 5";                                              // 19
    std::string chooseType = "CHOOSE TYPE";                                  // 20
    std::string choseHeels = "CHOOSE HEELS";                                 // 21
    std::string editPartsOfTheShoe = "EDIT PARTS OF THE SHOE";               // 22
    std::string chooseColor = "CHOOSE COLOR";                                // 23
    std::string removeLat = "REMOVE LAST";                                   // 24
    std::string placeAccessories = "PLACE ACSESSORIES";                      // 25
    std::string save = "SAVE";                                               // 26
    std::string mainMenu = "MAIN MENU";                                      // 27
    std::string rotate = "ROTATE";                                           // 28
    std::string zoom = "ZOOM";                                               // 29
    std::string shareYourDesignWithFrie = "SHARE YOUR DESIGN WITH FRIENDS";  // 30
    // 31, 32: read and not used
    std::string zoomIn = "ZOOM IN";        // 33
    std::string zoomOut = "ZOOM OUT";      // 34
    std::string removeAll = "REMOVE ALL";  // 35
    // 36-42: listOfMessages 0-6
    std::string cancel = "CANCEL";                   // 43
    std::string ok = "OK";                           // 44
    std::string no = "NO";                           // 45
    std::string deleteSelected = "DELETE SELECTED";  // 46
    std::string copy = "COPY";                       // 47
    std::string buy = "BUY";                         // 48
    std::string sole = "SOLE";                       // 49
    std::string upper = "UPPER";                     // 50
    std::string insole = "INSOLE";                   // 51
    std::string metalParts = "METAL PARTS";          // 52
    std::string lining = "LINING";                   // 53
    std::string accessory = "ACCESSORY";             // 54
    std::string heel = "HEEL";                       // 55
    std::string export3D = "EXPORT 3D";              // 58
    std::string exportSavedTo = "3D FILE SAVED TO";  // 59: the popup, before the place
    std::string shareWide = "WIDE PICTURE";          // 60: the two ways to share
    std::string shareSquare = "SQUARE PICTURE";      // 61
    std::string yourDesign = "YOUR DESIGN";          // 62: the showcase's title
    std::string options = "OPTIONS";                 // 63
    std::string boots = "BOOTS";                     // 64: the kinds
    std::string pumps = "PUMPS";                     // 65
    std::string sandals = "SANDALS";                 // 66
    std::string highHeel = "HIGH HEEL";              // 67: the heel heights
    std::string mediumHeel = "MEDIUM HEEL";          // 68
    std::string kittenHeel = "KITTEN HEEL";          // 69
    // 70: the browser page's note over the game while a phone is held upright (read by
    // the page, app/web)
    std::string turnThePhone = "TURN YOUR PHONE SIDEWAYS";

    // The alert's and the popup's numbered messages; filled at start.
    std::vector<std::string> listOfMessages;

    // What the alert and the popup show.
    const std::vector<std::string>& Messages() const override { return listOfMessages; }
    std::string LogInText() const override { return logIn; }
    std::string ExportSavedText() const override { return exportSavedTo; }

    // The labels (set from the scene); each shows the text its name starts with.
    engine::Ref<engine::Text> newDesignObj, loadObj, loadObj1, soundOnObj, languagesObj, rateObj;
    engine::Ref<engine::Text> logInObj, logInObj_1, backObj, exitObj, watchVideoObj;
    engine::Ref<engine::Text> downloadInstallObj, shareObj, share1Obj, share2Obj, share3Obj;
    engine::Ref<engine::Text> share4Obj, share5Obj, visitPageObj, dailyRewardObj;
    engine::Ref<engine::Text> day1Obj, day2Obj, day3Obj, day4Obj, day5Obj;
    engine::Ref<engine::Text> chooseTypeObj, choseHeelsObj, editPartsOfTheShoeObj, chooseColorObj;
    engine::Ref<engine::Text> removeLatObj, placeAccessoriesObj, saveObj, mainMenuObj, rotateObj;
    engine::Ref<engine::Text> zoomObj, shareYourDesignWithFrieObj, removeAllObj, cancelObj;
    engine::Ref<engine::Text> okObj, noObj, deleteSelectedObj, copyObj;
    engine::Ref<engine::Text> buyObj1, buyObj2, buyObj3, buyObj4;
    engine::Ref<engine::Text> soleObj, upperObj, insoleObj, metalPartsObj, liningObj;
    engine::Ref<engine::Text> accessoryObj, heelObj, messagePopupObj, exportObj;
    engine::Ref<engine::Text> shareWideObj, shareSquareObj, yourDesignObj, optionsObj;
    engine::Ref<engine::Text> bootsObj, pumpsObj, sandalsObj;
    engine::Ref<engine::Text> highHeelObj, mediumHeelObj, kittenHeelObj;
    // Second copies of three texts on other screens ("TextShare", the share picture).
    engine::Ref<engine::Text> visitPageObj1, shareYourDesignWithFrieObj1, cancelObj1;

    std::map<std::string, std::string> dicDugmeJezik;  // key -> suffix

    // Switches to the language with table key `lan` and stores the choice.
    void ClickOnLanguage(std::string lan);
    // Draws the sound button and the current-language flag of "Options", rings the current
    // language's card and scrolls it into view.
    void RefreshOptionsMenu();
    // Turns sound off when it is on, on otherwise; the music follows.
    void EnableSound();
    // The font for a document suffix.
    std::shared_ptr<engine::Font> GetFont(std::string_view lan) const;
    void SetStringToText(const std::string& s, engine::Text* txt, std::shared_ptr<engine::Font> f);

    // On when "sound" is absent or "true" (the click sounds read it the same way).
    static bool IsSoundOn();

    void Awake() override;
    void Start() override;

private:
    static void ScrollLanguageIntoView(engine::Transform& list, engine::Transform& card);
    bool ReadDocument(const std::string& path, const std::string& xml);
    void ShowTexts(const std::shared_ptr<engine::Font>& font);
    void SetMusicPlaying(bool playing);
    void AskListsToRefresh();

    std::string languageTag_;  // of the language shown
};

}  // namespace game
